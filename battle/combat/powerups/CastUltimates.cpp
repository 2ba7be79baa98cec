/*
 * Two ultimates that hang their work on the phases of a cast: preparation, cast, recover and
 * break. Preparation fixes the direction and turns the hero, the cast steps move it or fire discs,
 * and the recover or the end of the cast undoes what preparation set. Each keeps a countdown of
 * its own beside the base class's cast timer, and folds it into the state hash because it decides
 * when damage or discs appear. Stopon(true) in preparation is paired with Stopon(false) when the
 * recover ends.
 */
#include "battle/combat/powerups/CastUltimates.h"

#include "battle/combat/CombatMath.h"
#include "battle/combat/CombatServices.h"
#include "battle/combat/powerups/PowerupFamilies.h"
#include "battle/combat/powerups/SkillEffect.h"
#include "battle/combat/powerups/SkillWorld.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/IHeroCombat.h"

namespace GamePlay::Powerup
{

using Fixed = Powerup::Fixed;

using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector3;

namespace
{

// The eased fraction in floats, as the flight is defined: the quotient to a float and back.
Fixed Ease(Fixed share, bool cubicIn)
{
    // Cubic in is t³, cubic out is (t − 1)³ + 1. For a share of 0.5 the first gives 0.125 and the
    // second 0.875; both give 0 at 0 and 1 at 1.
    const float t = share.ToFloat();
    const float u = t - 1.0f;
    return Fixed::FromFloat(cubicIn ? t * t * t : u * u * u + 1.0f);
}

ICombatPresentation& View()
{
    return CombatServices::Current().View();
}

// A point at the given distance along the hero's facing, with z kept as it is.
FloatVector3 Ahead(const Actor& hero, float distance)
{
    const auto up = CombatMath::TS_Up(hero).ToFloat();
    const FloatVector3 p = hero.position();
    return {p.x + up.x * distance, p.y + up.y * distance, p.z};
}

}  // namespace

void Ultimate_JumpSmash::Initialize(Actor& player, Skill& owner)
{
    Ultimate::Initialize(player, owner);
    shape = PowerupAimShape::Circle;
}

void Ultimate_JumpSmash::RecordProperty()
{
    Ultimate::RecordProperty();
    jumpHeight = Field(0);
    stunDuration = Field(1);
    radius = Field(2);
    damage_rate = Field(3);
    damageDelay = Field(4);
    // Rows with fewer than six fields leave the angle out and get 60.
    attack_angle = FieldCount() >= 6 ? Field(5) : Fixed::FromInt(60);
}

// A jump under way blocks the cast even if something else started it, since the start height is
// taken from where the hero stands.
void Ultimate_JumpSmash::Trigger(EEventData* data)
{
    if (m_player->IsJumping() || IsCasting())
    {
        return;
    }
    TriggerCast(data);
}

// Sets up everything the flight reads: direction, speed, start height and peak. The base call
// comes first, and the flags are reset here so that each cast begins with the rising half.
void Ultimate_JumpSmash::OnPreparationStart()
{
    Ultimate::OnPreparationStart();
    // A strike left from an earlier cast never reaches this one.
    _damageTimer = Fixed::Zero();
    const FixedVector2 p = TargetPoint();
    jump_direction = p - m_player->TS_Position();
    // The length must be read before the vector is normalised below. Distance is spread over the
    // cast and then over the fixed step; a cast of zero gives speed zero instead of a division by
    // zero.
    jump_speed =
        cast > Fixed::Zero() ? jump_direction.Magnitude() / cast / CombatMath::FixedTime() : Fixed::Zero();
    jump_direction = jump_direction.Normalized();
    m_player->RotateSnapTo(jump_direction);
    View().PlayPFX(PFXType::JumpCharge, nullptr, JointDefine::None, m_player->position(), 1.0f);
    m_player->IsJumping(true);
    Stopon(true);
    const Fixed z = Fixed::FromFloat(m_player->position().z);
    // With z at 0 and a height of 1, the start height is 1 and the peak 6.5. The peak is negated
    // when handed to SetHight, and the start height is what the landing restores.
    _start_height = z + m_player->height;
    jump_height = Fixed::FromFloat(7.5f) - (z + _start_height);
    _isJumpDown = false;
    BattleExtension::SetAnimBool(*m_player, "JumpUp", true);
    m_player->Send("AbilityTriggerType.OnJump");
}

Fixed Ultimate_JumpSmash::FallShare() const
{
    const Fixed rise = cast * Fixed::FromFloat(1.0f - _dropTiming);
    return Ease((_castTimer - rise) / Fixed::FromFloat(_dropTiming), false);
}

FixedVector2 Ultimate_JumpSmash::CalculateJump()
{
    const Fixed T = _castTimer;
    const Fixed rise = cast * Fixed::FromFloat(1.0f - _dropTiming);
    speedScale = !_isJumpDown ? CombatMath::Lerp(Fixed::Zero(), speedScaleB, Ease(T / rise, true))
                              : CombatMath::Lerp(speedScaleA, Fixed::Zero(), FallShare());
    const Fixed s = jump_speed * speedScale;
    // The turn from rising to falling happens once per cast, guarded by the flag. With a cast of 2
    // it comes when the timer is at 0.75 or less. The speed scale above was already chosen, so
    // this step still uses the rising one.
    if (T <= cast * Fixed::FromFloat(_dropTiming) && !_isJumpDown)
    {
        _isJumpDown = true;
        BattleExtension::SetAnimBool(*m_player, "JumpUp", false);
        BattleExtension::ResetAnimTrigger(*m_player, "JumpDown");
        BattleExtension::SetAnimTrigger(*m_player, "JumpDown");
    }
    return jump_direction * s;
}

void Ultimate_JumpSmash::OnCasting(Fixed /*dt*/)
{
    // CalculateJump must run before the height is set: it may flip _isJumpDown, which selects the
    // branch below in the same step.
    const FixedVector2 f = CalculateJump();
    m_player->velocity += CombatMath::Force(f);
    const Fixed rise = cast * Fixed::FromFloat(1.0f - _dropTiming);
    if (!_isJumpDown)
    {
        m_player->SetHight(CombatMath::Lerp(Fixed::Zero(), -jump_height, Ease(_castTimer / rise, false)));
    }
    else
    {
        m_player->SetHight(CombatMath::Lerp(-jump_height, Fixed::Zero(), FallShare()));
    }
}

// The landing: height, movement and animation flags are restored first, then the stun goes out at
// once, while the sector strike waits for the timer.
void Ultimate_JumpSmash::OnRecoverStart()
{
    Ultimate::OnRecoverStart();
    // With no recover the cast is over already, and a strike after it never comes.
    _damageTimer = IsCasting() ? damageDelay : Fixed::Zero();
    m_player->SetHight(_start_height);
    _isJumpDown = false;
    m_player->IsJumping(false);
    m_player->canWalk(true);
    m_player->canRotate(true);
    // Clears the speed built up by the flight force, so that the hero does not slide on from the
    // landing point.
    m_player->velocity = FixedVector2::Zero();
    BattleExtension::SetAnimBool(*m_player, "JumpUp", false);
    BattleExtension::ResetAnimTrigger(*m_player, "JumpDown");
    const auto up = CombatMath::TS_Up(*m_player).ToFloat();
    SkillEffect::PlayHitGround(m_player->position(), radius.ToFloat(),
                               {up.x * _hitGround_PFX_Offset.y, up.y * _hitGround_PFX_Offset.y, 0.0f});
    OnMakeStun();
    // The swing starts now and its damage follows when the timer runs out. With a damageDelay of
    // zero there is neither swing nor strike.
    if (_damageTimer > Fixed::Zero())
    {
        BattleExtension::ResetAnimTrigger(*m_player, "StrongAttackRight");
        BattleExtension::SetAnimTrigger(*m_player, "StrongAttackRight");
    }
}

void Ultimate_JumpSmash::OnMakeStun()
{
    SkillEffect::CircleAddBuff(*m_player, radius, BuffType::Stun, stunDuration);
}

void Ultimate_JumpSmash::OnSimulate(Fixed dt)
{
    Ultimate::OnSimulate(dt);
    // The timer counts only within the cast. With a delay of 0.5 and steps of 0.25 the strike
    // comes on the second step; the timer then rests at zero, which keeps it to one strike per
    // landing.
    if (IsCasting() && _damageTimer > Fixed::Zero())
    {
        _damageTimer = Max(Fixed::Zero(), _damageTimer - dt);
        if (_damageTimer <= Fixed::Zero())
        {
            OnMakeDamage();
        }
    }
}

void Ultimate_JumpSmash::OnMakeDamage()
{
    View().PlayPFX(PFXType::JumpMelee, nullptr, JointDefine::None, Ahead(*m_player, _melee_PFX_Offset.y),
                   1.0f);
    const Fixed damage = damage_rate * Stat(&Property::meleeDamage);
    IHeroCombat* hero = Hero();
    // The callback holds copies of the hero pointer and the damage, and credits the same computed
    // amount whichever actor it is called for, not what that actor actually lost.
    SkillEffect::SectorDamage(*m_player, radius, attack_angle, damage, DamageType::CounterDamage,
                              DamegeSource::counterdamage,
                              [hero, damage](Actor&)
                              {
                                  if (hero != nullptr)
                                  {
                                      hero->AddUltimateDamage(damage.ToFloat());
                                  }
                              });
}

void Ultimate_JumpSmash::OnRecoverEnd()
{
    Ultimate::OnRecoverEnd();
    Stopon(false);
    // A delay longer than the recover is cut off here, and its strike is dropped.
    _damageTimer = Fixed::Zero();
}

void Ultimate_JumpSmash::Dispose()
{
    // Disposed mid-flight: the hero comes down where it is.
    if (IsCasting() && m_player != nullptr && m_player->IsJumping())
    {
        m_player->IsJumping(false);
        m_player->SetHight(_start_height);
    }
    _damageTimer = Fixed::Zero();
    Ultimate::Dispose();
}

void Ultimate_Potshoot::Initialize(Actor& player, Skill& owner)
{
    Ultimate::Initialize(player, owner);
    shape = PowerupAimShape::Rectangle;
}

void Ultimate_Potshoot::RecordProperty()
{
    Ultimate::RecordProperty();
    interval = Field(0);
    frequency = Field(1);
    disc_speed = Field(2);
    disc_duration = Field(3);
    disc_scale = Field(4);
    disc_damage_rate = FieldCount() >= 6 ? Field(5) : Fixed::One();
    // Must follow the base call, as it replaces the cast length with one that fits the volley: an
    // interval of 0.25 and a frequency of 4 make a cast of 1.
    cast = interval * frequency;
}

void Ultimate_Potshoot::Trigger(EEventData* data)
{
    if (IsCasting())
    {
        return;
    }
    TriggerCast(data);
}

// A broken cast skips the normal end, so the stop and the looping effect are released here as
// well.
void Ultimate_Potshoot::OnBreak()
{
    Ultimate::OnBreak();
    OnEndCall();
}

void Ultimate_Potshoot::OnPreparationStart()
{
    Ultimate::OnPreparationStart();
    FixedVector2 d = ultimate_vector;
    // A zero vector means no direction was given. The fallbacks are tried in order: the hero's aim
    // point, the last movement input, then the present facing. The aim is a position, so the
    // hero's own is subtracted: an aim of (3, 4) from the origin gives (0.6, 0.8).
    if (d == FixedVector2{})
    {
        const IHeroCombat* hero = Hero();
        const FixedVector2 aim = hero != nullptr ? hero->CurrentAim() : FixedVector2{};
        if (aim != FixedVector2{})
        {
            d = (aim - m_player->TS_Position()).Normalized();
        }
        else if (m_player->last_inputMove.Magnitude() > Fixed::Zero())
        {
            d = m_player->last_inputMove.Normalized();
        }
        else
        {
            d = CombatMath::TS_Up(*m_player);
        }
    }
    m_player->RotateSnapTo(d);
    Stopon(true);
    BattleExtension::ResetAnimTrigger(*m_player, "StrongAttackRight");
    BattleExtension::SetAnimTrigger(*m_player, "StrongAttackRight");
    View().PlayPFX(PFXType::RenZu_Skill_XuLi, m_player, JointDefine::None, {}, 1.0f);
    // Only this effect's handle is kept, because it has to be stopped at the end of the cast; one
    // still held is stopped before the handle is overwritten.
    View().StopPFXAndRecycle(pfx_guan);
    pfx_guan = View().PlayPFX(PFXType::RenZu_Skill_GongQuan, m_player, JointDefine::None, {}, 1.0f);
}

void Ultimate_Potshoot::OnCastStart()
{
    Ultimate::OnCastStart();
    // Every cast counts its intervals from its own start.
    _interval = Fixed::Zero();
    NoMove_ = false;
    // The first disc leaves at once, without waiting for an interval.
    OnIntervalCall();
}

void Ultimate_Potshoot::OnCasting(Fixed dt)
{
    // The countdown is reloaded and reduced in the same step, so no step is lost between shots: an
    // interval of 0.5 with steps of 0.25 fires on every second step. With an interval of zero the
    // reload stays at zero, and only the disc from the cast start is fired.
    if (_interval <= Fixed::Zero())
    {
        _interval = interval;
    }
    if (_interval > Fixed::Zero())
    {
        _interval = Max(Fixed::Zero(), _interval - dt);
        if (_interval <= Fixed::Zero())
        {
            OnIntervalCall();
        }
    }
}

// Position, rotation and stats are read anew for each disc, so the volley follows the hero as it
// walks. Without a hero interface the equipment is 0, and without a world only the muzzle effect
// plays.
void Ultimate_Potshoot::OnIntervalCall()
{
    View().PlayPFX(PFXType::RenZu_Skill_Kaihuo, m_player, JointDefine::None, {}, 1.0f);
    const IHeroCombat* hero = Hero();
    SimpleDiscSpawn shot;
    shot.owner = m_player;
    shot.position = Ahead(*m_player, 0.75f);
    shot.rotation = m_player->TS_Rotation();
    shot.radius = Stat(&Property::discColliderRadius);
    shot.scale = disc_scale;
    shot.equipmentID = hero != nullptr ? hero->EquipmentID() : 0;
    shot.direction = CombatMath::TS_Up(*m_player);
    shot.speed = disc_speed;
    shot.duration = disc_duration;
    shot.speedLimit = Stat(&Property::discSpeedLimit);
    shot.damageRate = disc_damage_rate;
    if (ISkillWorld* world = SkillWorldSlot::Current())
    {
        world->SpawnSimpleDisc(shot);
    }
}

void Ultimate_Potshoot::OnRecoverEnd()
{
    Ultimate::OnRecoverEnd();
    OnEndCall();
}

// Reached from the break, the recover end and Dispose, possibly more than once for one cast.
// Clearing the handle keeps a later call from stopping an effect that is no longer this powerup's.
void Ultimate_Potshoot::OnEndCall()
{
    Stopon(false);
    View().StopPFXAndRecycle(pfx_guan);
    pfx_guan = 0;
}

void Ultimate_Potshoot::Dispose()
{
    OnEndCall();
    Ultimate::Dispose();
}

}  // namespace GamePlay::Powerup

namespace GamePlay
{

void AddCastUltimates(std::vector<PowerupClass>& into)
{
    using namespace Powerup;
    // The 5 matches the fields each class reads unconditionally; both treat a sixth as optional
    // and have a default for it.
    into.push_back(MakeClass<Ultimate_JumpSmash>("Ultimate_JumpSmash", {5, {1, 2, 4, 5}, true}));
    into.push_back(MakeClass<Ultimate_Potshoot>("Ultimate_Potshoot", {5, {0, 1, 3, 4}, true}));
}

}  // namespace GamePlay
