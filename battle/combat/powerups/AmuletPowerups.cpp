/*
 * Four amulet-style powerups, each turning the fields of its level into members that later events
 * and steps read. RecordProperty must therefore run before OnGain, which starts timers and rings
 * from those members. Toxic poisons from hit events and also copies its numbers onto the hero,
 * where the static AddBuff finds them; the fire aura strikes from its own countdown. The ball
 * powerups share one ring handle and differ in what a touch does. Effects and rings are held as
 * integer handles, with 0 meaning none, and are given back before being replaced and on Dispose.
 */
#include "battle/combat/powerups/AmuletPowerups.h"

#include "battle/combat/CombatMath.h"
#include "battle/combat/CombatServices.h"
#include "battle/combat/DamageExt.h"
#include "battle/combat/powerups/PowerupFamilies.h"
#include "battle/combat/powerups/SkillEffect.h"
#include "battle/combat/powerups/SkillWorld.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"

namespace GamePlay::Powerup
{

using Fixed = Powerup::Fixed;

using dm::engine::fixmath::FixedVector2;

// The caster's numbers come from the fields that RecordProperty wrote on the actor, so the current
// level applies without access to the powerup object. A null caster takes the table row too, and
// with no such row nothing is added.
void Toxic::AddBuff(Actor* victim, Actor* caster)
{
    if (caster != nullptr && BattleExtension::HasSkill(*caster, PowerupType::Toxic))
    {
        AddBuff(victim, caster, caster->skill_ToxicBuffDuration, caster->skill_ToxicDamage,
                caster->skill_ToxicBuffInterval, caster->skill_ToxicLimite);
        return;
    }
    const PowerupCfg* row = BattleUtil::FindFirstPowerupCfg(PowerupType::Toxic);
    if (row == nullptr)
    {
        return;
    }
    AddBuff(victim, caster, RowField(row, 0), RowField(row, 1), RowField(row, 2), RowField(row, 3));
}

// A null caster is allowed: throwDamage then counts as zero, and the buff is still added with a
// damage of zero.
void Toxic::AddBuff(Actor* victim, Actor* caster, Fixed duration, Fixed damageRate, Fixed tick, Fixed limit)
{
    if (victim == nullptr || !victim->isAlive())
    {
        return;
    }
    if (limit > Fixed::Zero())
    {
        const IBuff* held = BattleExtension::GetBuff(*victim, BuffType::Toxic);
        // With a limit of 3, a victim holding 2 stacks gets another, while one holding 3 is left
        // as it is. The return comes before the buff call, so a hit at the limit does not renew
        // the duration either.
        if (held != nullptr && held->enable() && !(Fixed::FromInt(held->currentOverlay()) < limit))
        {
            return;
        }
    }
    const Fixed throwDamage =
        caster != nullptr ? CombatMath::Stat(*caster, &Property::throwDamage) : Fixed::Zero();
    BattleExtension::AddBuff(*victim, BuffType::Toxic, duration, caster, throwDamage * damageRate, tick,
                             caster);
}

void Toxic::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&Toxic::Trigger>("AbilityTriggerType.OnHit");
    Listen<&Toxic::OnExlosiveHit>("AbilityTriggerType.OnExplosionHit");
}

// The members serve this object's own event handlers, the actor fields serve the static AddBuff.
// Both sets must be written together, or the two ways of poisoning would use different levels.
void Toxic::RecordProperty()
{
    Powerup::RecordProperty();
    toxicDuration = Field(0);
    toxicDamageRate = Field(1);
    toxicTick = Field(2);
    tierLimit = Field(3);
    // The level's own numbers, in place of the previous level's.
    SetField(&Actor::skill_ToxicBuffDuration, toxicDuration);
    SetField(&Actor::skill_ToxicDamage, toxicDamageRate);
    SetField(&Actor::skill_ToxicBuffInterval, toxicTick);
    SetField(&Actor::skill_ToxicLimite, tierLimit);
}

// The trigger event goes out for each accepted hit, even when the stack limit made AddBuff return
// without adding anything.
void Toxic::Trigger(EEventData* data)
{
    const HitRecord hit = SerializableHit(data);
    if (hit.actor == nullptr || !hit.actor->isAlive() || !hit.DiscOrMelee())
    {
        return;
    }
    AddBuff(hit.actor, m_player, toxicDuration, toxicDamageRate, toxicTick, tierLimit);
    SendTriggerEvent();
}

// The event carries the caught entity in edata; a null or non-actor payload is ignored. Whether
// the victim is alive is left to AddBuff, and no trigger event is sent from here.
void Toxic::OnExlosiveHit(EEventData* data)
{
    auto* caught = data != nullptr ? dynamic_cast<Actor*>(data->edata) : nullptr;
    if (caught != nullptr && BattleExtension::AreOpponents(m_player, caught))
    {
        AddBuff(caught, m_player, toxicDuration, toxicDamageRate, toxicTick, tierLimit);
    }
}

// Undoes RecordProperty in both places, so that the static AddBuff no longer reads a removed
// powerup's numbers from the actor.
void Toxic::RevemoPropertys()
{
    ClearField(&Actor::skill_ToxicBuffDuration);
    ClearField(&Actor::skill_ToxicDamage);
    ClearField(&Actor::skill_ToxicBuffInterval);
    ClearField(&Actor::skill_ToxicLimite);
    toxicDuration = Fixed::Zero();
    toxicDamageRate = Fixed::Zero();
    toxicTick = Fixed::Zero();
    tierLimit = Fixed::Zero();
    Powerup::RevemoPropertys();
}

void FireAmulet::RecordProperty()
{
    Powerup::RecordProperty();
    radius = Field(0);
    damage = Field(1);
    interval = Field(2);
}

// The countdown starts full, so the first strike comes one whole interval after the gain. The old
// effect is stopped first, since its handle is overwritten and a repeated gain would otherwise
// leave two shields showing.
void FireAmulet::OnGain()
{
    Powerup::OnGain();
    _interval = interval;
    ICombatPresentation& view = CombatServices::Current().View();
    view.StopPFXAndRecycle(pfx);
    pfx = view.PlayPFX(PFXType::Effect_Buff_FireShield, m_player, JointDefine::None, {}, 1.0f);
}

void FireAmulet::OnSimulate(Fixed dt)
{
    Powerup::OnSimulate(dt);
    // An interval of zero leaves the countdown at zero, and the aura then never strikes rather
    // than striking on every step.
    if (!(_interval > Fixed::Zero()))
    {
        return;
    }
    _interval = Max(Fixed::Zero(), _interval - dt);
    if (_interval <= Fixed::Zero())
    {
        // The countdown restarts from the full interval, and any overshoot is dropped: with an
        // interval of 1 and steps of 0.3 the strike falls on the fourth step, after 1.2.
        _interval = interval;
        SkillEffect::CircleMeleeDamage(*m_player, radius, damage, DamageType::DefaultDamage,
                                       DamegeSource::none);
    }
}

void FireAmulet::Dispose()
{
    _interval = Fixed::Zero();
    CombatServices::Current().View().StopPFXAndRecycle(pfx);
    pfx = 0;
    Powerup::Dispose();
}

void AmuletRingPowerup::RecordProperty()
{
    Powerup::RecordProperty();
    count = Field(0);
    distance = Field(1);
    anglespeed = Field(2);
}

// The ring is built from the numbers at the time of the gain, so a new level shows only once the
// ring is made again. The callback captures this object, which is why the ring must be recycled
// before the powerup goes away.
void AmuletRingPowerup::OnGain()
{
    Powerup::OnGain();
    RecycleBalls();
    AmuletRing ring;
    ring.owner = m_player;
    ring.count = count.ToInt();
    ring.distance = distance;
    ring.angleSpeed = anglespeed;
    ring.ballAsset = BallAsset();
    ring.model = BallModel();
    ring.onTrigger = [this](FixedVector2 contact, Entity* touched) { OnBallTrigger(contact, touched); };
    ISkillWorld* world = SkillWorldSlot::Current();
    balls = world != nullptr ? world->CreateRing(ring) : 0;
}

// Can be called repeatedly: the handle is cleared even when no world is left to take the ring
// back, so a stale handle is never passed to a later world.
void AmuletRingPowerup::RecycleBalls()
{
    if (balls != 0)
    {
        if (ISkillWorld* world = SkillWorldSlot::Current())
        {
            world->RecycleRing(balls);
        }
        balls = 0;
    }
}

void AmuletRingPowerup::Dispose()
{
    RecycleBalls();
    Powerup::Dispose();
}

// Fields 0 to 2 belong to the ring, so the ratio follows at 3.
void ThunderAmulet::RecordProperty()
{
    AmuletRingPowerup::RecordProperty();
    damgeratio = Field(3);
}

void ThunderAmulet::OnBallTrigger(FixedVector2 contact, Entity* touched)
{
    auto* actor = dynamic_cast<Actor*>(touched);
    if (actor == nullptr || m_player == nullptr)
    {
        return;
    }
    // The melee stat is read at the moment of the touch, so changes to it count at once without
    // rebuilding the ring.
    DamageExt::TakeDamage(actor, Stat(&Property::meleeDamage) * damgeratio, DamageType::DefaultDamage,
                          DamegeSource::disc, m_player->guid, false);
    BattleUtil::ActorBeHitEffect(actor, {});
    BattleUtil::PlayVFXHit(-contact, actor->position(), 100.0f);
}

void ShieldAmulet::OnBallTrigger(FixedVector2 contact, Entity* touched)
{
    ISkillWorld* world = SkillWorldSlot::Current();
    ISkillProjectile* projectile = world != nullptr ? world->AsProjectile(touched) : nullptr;
    if (projectile == nullptr || m_player == nullptr)
    {
        return;
    }
    Actor* owner = projectile->owner();
    // Projectiles without an owner, the hero's own and those of anyone who is not an opponent pass
    // through the ring.
    if (owner == nullptr || owner == m_player || !BattleExtension::AreOpponents(m_player, owner))
    {
        return;
    }
    // The position is copied before Vanish, because the projectile should not be relied on
    // afterwards and the hit effect still needs the place.
    const auto at = projectile->position();
    projectile->Vanish();
    BattleUtil::PlayVFXHit(-contact, at, 100.0f);
}

}  // namespace GamePlay::Powerup

namespace GamePlay
{

void AddAmuletPowerups(std::vector<PowerupClass>& into)
{
    using namespace Powerup;
    // The leading number matches the count of fields the class reads: 4 for Toxic and
    // ThunderAmulet, 3 for FireAmulet and ShieldAmulet, whose fields are just those of the ring.
    into.push_back(MakeClass<Toxic>("Toxic", {4, {0, 2, 3}}));
    into.push_back(MakeClass<FireAmulet>("FireAmulet", {3, {0, 2}}));
    into.push_back(MakeClass<ThunderAmulet>("ThunderAmulet", {4, {0, 1}}));
    into.push_back(MakeClass<ShieldAmulet>("ShieldAmulet", {3, {0, 1}}));
    into.push_back(MakeClass<Trap>("Trap"));
    into.push_back(MakeClass<StunTrap>("StunTrap"));
    into.push_back(MakeClass<FrozenTrap>("FrozenTrap"));
    into.push_back(MakeClass<FireToxinTrap>("FireToxinTrap"));
}

}  // namespace GamePlay
