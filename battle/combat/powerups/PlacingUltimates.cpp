/*
 * Runs the hero's ultimates that act on an area, either by handing an area record to the skill
 * world or by dealing circle damage around the hero. RecordProperty copies the level's table
 * fields into members, and the cast phases then read them. In the placing family the preparation
 * fixes the target point, and the cast start builds a record through Placement, adds the
 * subclass's buffs and submits it. The other two skip the record and call
 * SkillEffect::CircleDamage, one repeatedly while casting and one once at the cast start.
 * AddPlacingUltimates registers all six classes.
 */
#include "battle/combat/powerups/PlacingUltimates.h"

#include "battle/combat/CombatMath.h"
#include "battle/combat/CombatServices.h"
#include "battle/combat/powerups/AmuletPowerups.h"
#include "battle/combat/powerups/DiscPowerups.h"
#include "battle/combat/powerups/PowerupFamilies.h"
#include "battle/combat/powerups/SkillEffect.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/IHeroCombat.h"

namespace GamePlay::Powerup
{

using Fixed = Powerup::Fixed;

using dm::engine::fixmath::FixedVector2;

namespace
{

constexpr std::int32_t kEnemy = 1;
constexpr std::int32_t kFriend = 2;

// Looked up afresh on each call, so no presentation pointer is kept from one battle to the next.
ICombatPresentation& View()
{
    return CombatServices::Current().View();
}

// A duration on its way through a 32-bit float, as the areas have always taken it.
Fixed ThroughFloat(Fixed v)
{
    return Fixed::FromFloat(v.ToFloat());
}

// The buff starts with an empty param unless the caller supplies one; param is taken by value and
// moved to avoid a second copy.
AreaBuff Buff(BuffType type, Fixed duration, BuffParam param = {})
{
    return AreaBuff{type, duration, std::move(param)};
}

// Nothing is placed in a battle without a skill world.
void PlaceArea(const AreaPlacement& record)
{
    if (ISkillWorld* world = SkillWorldSlot::Current())
    {
        world->PlaceArea(record);
    }
}

}  // namespace

void PlacingUltimate::Initialize(Actor& player, Skill& owner)
{
    Ultimate::Initialize(player, owner);
    // Set after the base call so that Circle stands whatever shape the base chose.
    shape = PowerupAimShape::Circle;
}

void PlacingUltimate::Trigger(EEventData* data)
{
    // A trigger during a running cast is dropped, which also keeps targetpoint from being replaced
    // between preparation and placement.
    if (IsCasting())
    {
        return;
    }
    TriggerCast(data);
}

void PlacingUltimate::OnPreparationStart()
{
    Ultimate::OnPreparationStart();
    // The point is taken once here and kept. Placement reads the same member at the cast start, so
    // the area lands where the hero turned to, even if the aim has changed since.
    targetpoint = TargetPoint();
    m_player->RotateSnapTo(targetpoint - m_player->TS_Position());
    // Paired with Stopon(false) in OnCastStart; an override of either phase has to call this
    // class's version or the pair is broken.
    Stopon(true);
    // Reset before set, so a trigger left over from an earlier attack is dropped and the animation
    // is requested just once.
    BattleExtension::ResetAnimTrigger(*m_player, "StrongAttackRight");
    BattleExtension::SetAnimTrigger(*m_player, "StrongAttackRight");
    View().PlayPFX(ChargeEffect(), m_player, JointDefine::None, {}, 1.0f);
    if (const std::optional<PFXType> second = SecondChargeEffect())
    {
        View().PlayPFX(*second, m_player, JointDefine::None, {}, 1.0f);
    }
}

void PlacingUltimate::OnCastStart()
{
    Ultimate::OnCastStart();
    Stopon(false);
    View().PlayPFX(ReleaseEffect(), m_player, JointDefine::None, {}, 1.0f);
    // Comes last, after the base has entered the cast and the hero is released. The subclass
    // decides here what is placed, and may place more than one area.
    PlaceTrap();
}

// Fills in what the areas share, aimed at hp and at enemies. Fields not named here keep the
// defaults of AreaPlacement, and callers change the record afterwards, as the totem does with
// teamType. A positive value is damage and a negative one heals.
AreaPlacement PlacingUltimate::Placement(std::string kind, Fixed radius, Fixed duration, Fixed interval,
                                         Fixed value, std::int32_t calculationType) const
{
    AreaPlacement record;
    record.kind = std::move(kind);
    record.at = targetpoint;
    record.caster = m_player;
    record.radius = radius;
    record.duration = duration;
    record.interval = interval;
    record.propertyValue = value;
    record.propertyType = PropertyType::hp;
    record.calculationType = calculationType;
    record.teamType = kEnemy;
    return record;
}

void Ultimate_BlackHole::RecordProperty()
{
    Ultimate::RecordProperty();
    hole_duration = Field(0);
    hole_suction_interval = Field(1);
    hole_attack_radius = Field(2);
    hole_suction = Field(3);
    damage_rate = Field(4);
}

void Ultimate_BlackHole::TrapBuff(AreaPlacement& record) const
{
    // Both buffs last exactly one suction interval, the same step the area works at, so the hold
    // on a victim is not meant to outlast the area by more than one step.
    record.buffs.push_back(Buff(BuffType::Movement, hole_suction_interval,
                                BuffParam{{{-Fixed::One(), -Fixed::One()}}, {hole_suction}}));
    record.buffs.push_back(Buff(BuffType::Stun, hole_suction_interval));
}

void Ultimate_BlackHole::PlaceTrap()
{
    // Damage scales with the melee stat, read when the area is placed: a rate of 0.5 and 80 melee
    // damage give 40. A later change of the stat does not alter this record.
    AreaPlacement record = Placement("Area", hole_attack_radius, hole_duration, hole_suction_interval,
                                     damage_rate * Stat(&Property::meleeDamage), 0);
    record.modelPath = "Effect/ParticleEffectBind/Effect_Lead_BanShen_Skill_Chixu";
    TrapBuff(record);
    PlaceArea(record);
}

void Ultimate_Snowstorm::RecordProperty()
{
    Ultimate::RecordProperty();
    duration = Field(0);
    interval = Field(1);
    attackRadius = Field(2);
    damageRatio = Field(3);
    // Read as a plain whole number straight from the row, not through Field, because it is a
    // switch and not a scaled quantity. A row with four fields or fewer leaves the slime off.
    isSlime =
        cfgLevel != nullptr && FieldCount() > 4 ? Fixed::FromInt((*cfgLevel->fields)[4]) : Fixed::Zero();
    slimeTime = Field(5);
}

// Adds slime for one interval and, when slimeTime is above zero, a freeze for a victim that stays
// inside that long. The freeze length comes from the hero's own SlimeDisc if it has that skill,
// otherwise from the first SlimeDisc row in the table, and falls back to the storm's interval if
// there is no such row.
void Ultimate_Snowstorm::TrapBoomSlime(AreaPlacement& record) const
{
    record.buffs.push_back(Buff(BuffType::Slime, interval));
    if (!(slimeTime > Fixed::Zero()))
    {
        return;
    }
    record.standingTimer = slimeTime;
    Fixed freeze = interval;
    if (BattleExtension::HasSkill(*m_player, PowerupType::SlimeDisc))
    {
        // The hero's field already holds the value of the level it owns, so it goes before the
        // table row.
        freeze = ThroughFloat(m_player->skill_FreezeDuration);
    }
    else if (const PowerupCfg* row = BattleUtil::FindFirstPowerupCfg(PowerupType::SlimeDisc))
    {
        freeze = ThroughFloat(SlimeDisc::Resolver(row));
    }
    record.standingBuff = Buff(BuffType::Freeze, freeze);
}

void Ultimate_Snowstorm::PlaceTrap()
{
    // Scales with the throw stat, where the black hole uses melee.
    AreaPlacement record = Placement("Snowstorm", attackRadius, duration, interval,
                                     damageRatio * Stat(&Property::throwDamage), 0);
    record.modelPath = "Effect/ParticleEffectBind/Effect_Lead_BingXueZu_Skill_Chixu";
    if (IsTrue(isSlime))
    {
        TrapBoomSlime(record);
    }
    PlaceArea(record);
}

void Ultimate_Totem::RecordProperty()
{
    Ultimate::RecordProperty();
    totem_duration = Field(0);
    totem_hp_ratio = Field(1);
    totem_radius = Field(2);
    totem_interval = Field(3);
    recoverRatio = Field(4);
    immediatelyRecover = Field(5);
    damageRatio = Field(6);
}

FixedVector2 Ultimate_Totem::TargetPoint()
{
    // A zero ultimate_vector means there was no drag. The hero's own position is then the target,
    // so the preparation turns it by a zero direction.
    return ultimate_vector == FixedVector2{} ? m_player->TS_Position() : Ultimate::TargetPoint();
}

void Ultimate_Totem::PlaceTrap()
{
    // The ratio is negated because the area subtracts from hp: a recoverRatio of 0.05 is passed as
    // -0.05 and heals. Calculation type 1 goes with a ratio here, while the damage areas pass type
    // 0 with a finished amount.
    AreaPlacement main = Placement("Totem", totem_radius, totem_duration, totem_interval, -recoverRatio, 1);
    main.modelPath = "Effect/ParticleEffectBind/Effect_Lead_JingLing_Skill_Chixu";
    main.teamType = kFriend;
    // The totem's health is a share of the hero's limit at placement: a ratio of 0.3 and a limit
    // of 1000 give 300.
    main.hp = totem_hp_ratio * m_player->HpLimit();
    main.atk = damageRatio;
    PlaceArea(main);
    // The immediate heal is a second area on the same spot, limited to one attack that runs on
    // placement. It is kept apart from the main totem so that it neither uses up the regular ticks
    // nor changes their value.
    if (immediatelyRecover > Fixed::Zero())
    {
        AreaPlacement burst =
            Placement("Totem", totem_radius, totem_duration, totem_interval, -immediatelyRecover, 1);
        burst.attackCount = Fixed::One();
        burst.afterPlaceExecute = true;
        burst.teamType = kFriend;
        // The largest 32-bit integer, so that damage does not bring the burst down before its
        // single heal; atk is zero so that the damage bonus is not given twice.
        burst.hp = Fixed::FromInt(2147483647);
        burst.atk = Fixed::Zero();
        PlaceArea(burst);
    }
}

void Ultimate_Trap::RecordProperty()
{
    Ultimate::RecordProperty();
    discoverRadius = Field(0);
    triggerRadius = Field(1);
    attackRadius = Field(2);
    stunDuration = Field(3);
    damage_rate = Field(4);
    // Like isSlime, a switch read as a raw whole number; a row of five fields or fewer means no
    // burn.
    isFire = cfgLevel != nullptr && FieldCount() > 5 ? Fixed::FromInt((*cfgLevel->fields)[5]) : Fixed::Zero();
}

// Adds the stun, then the burn if isFire is set. A hero with FireDisc lends its live burn numbers;
// otherwise they are worked out from the first FireDisc row.
void Ultimate_Trap::TrapBuff(AreaPlacement& record) const
{
    record.buffs.push_back(Buff(BuffType::Stun, stunDuration));
    if (!IsTrue(isFire))
    {
        return;
    }
    AreaBuff burn = Buff(BuffType::OnFire, Fixed::Zero());
    if (BattleExtension::HasSkill(*m_player, PowerupType::FireDisc))
    {
        burn.duration = ThroughFloat(m_player->skill_FireBuffDuration);
        // The order matters and is the same in both branches: damage first, then interval.
        burn.param.fpdatas = {m_player->skill_FireDamage, m_player->skill_FireBuffInterval};
    }
    else if (const PowerupCfg* row = BattleUtil::FindFirstPowerupCfg(PowerupType::FireDisc))
    {
        const FireDisc::Numbers n = FireDisc::Resolver(row);
        burn.duration = ThroughFloat(n.duration);
        // The row holds only a ratio, so the damage is built from both attack stats: 0.1 with 200
        // throw and 100 melee gives 30.
        burn.param.fpdatas = {n.damageRatio * (Stat(&Property::throwDamage) + Stat(&Property::meleeDamage)),
                              n.interval};
    }
    record.buffs.push_back(std::move(burn));
}

void Ultimate_Trap::PlaceTrap()
{
    // Duration and interval are zero because this area does not tick; attackCount and
    // afterPlaceExecute below make it strike once, on placement.
    AreaPlacement record = Placement("Trap", attackRadius, Fixed::Zero(), Fixed::Zero(),
                                     damage_rate * Stat(&Property::throwDamage), 0);
    record.modelPath = "Effect/ParticleEffectBind/Effect_Lead_MoZu_Skill_Chixu";
    record.attackCount = Fixed::One();
    record.afterPlaceExecute = true;
    record.discoverRadius = discoverRadius;
    record.triggerRadius = triggerRadius;
    TrapBuff(record);
    PlaceArea(record);
}

void Ultimate_Amulet::Initialize(Actor& player, Skill& owner)
{
    Ultimate::Initialize(player, owner);
}

void Ultimate_Amulet::RecordProperty()
{
    Ultimate::RecordProperty();
    damge_interval = Field(0);
    damge_radius = Field(1);
    damage = Field(2);
    speedRatio = Field(3);
}

void Ultimate_Amulet::Trigger(EEventData* data)
{
    if (IsCasting())
    {
        return;
    }
    TriggerCast(data);
}

void Ultimate_Amulet::OnPreparationStart()
{
    Ultimate::OnPreparationStart();
    Stopon(true);
    BattleExtension::ResetAnimTrigger(*m_player, "StrongAttackRight");
    BattleExtension::SetAnimTrigger(*m_player, "StrongAttackRight");
    // The speed share is added at preparation and stays through the recovery; OnRecoverEnd or
    // Dispose takes it back.
    SetSkillProRatio(PropertyType::walkSpeed, speedRatio);
    View().PlayPFX(PFXType::Effect_Lead_MoRenZhanShi_Skill_Xuli, m_player, JointDefine::None, {}, 1.0f);
}

void Ultimate_Amulet::OnCastStart()
{
    Ultimate::OnCastStart();
    Stopon(false);
    // Starts at a full interval, so the first damage comes one interval into the cast and not at
    // its start.
    _interval = damge_interval;
    // Effects from an earlier cast are stopped before their handles are overwritten, as nothing
    // could stop them afterwards.
    RecyclePFX();
    pfx =
        View().PlayPFX(PFXType::Effect_Lead_MoRenZhanShi_Skill_Chixu, m_player, JointDefine::None, {}, 1.0f);
    pfx_1 =
        View().PlayPFX(PFXType::Effect_Lead_MoRenZhanShi_Chixu_WuYa, m_player, JointDefine::None, {}, 1.0f);
}

// Counts down and deals damage on reaching zero. With an interval of 0.5 and steps of 0.2, the
// timer goes 0.3, 0.1, 0 and strikes on the third step, then restarts at 0.5; the overshoot is not
// carried over. One call strikes at most once.
void Ultimate_Amulet::OnCasting(Fixed dt)
{
    // A timer at zero means the aura is off, as OnRecoverStart leaves it, or has no interval in
    // the table.
    if (!(_interval > Fixed::Zero()))
    {
        return;
    }
    _interval = Max(Fixed::Zero(), _interval - dt);
    if (_interval <= Fixed::Zero())
    {
        _interval = damge_interval;
        const Fixed value = damage * Stat(&Property::meleeDamage);
        IHeroCombat* hero = Hero();
        // The callback captures copies and not this power-up. Each target it is called for adds
        // the full value to the hero's ultimate damage, whatever the target really lost.
        SkillEffect::CircleDamage(*m_player, damge_radius, value, DamageType::DefaultDamage,
                                  DamegeSource::none,
                                  [hero, value](Actor&)
                                  {
                                      if (hero != nullptr)
                                      {
                                          hero->AddUltimateDamage(value.ToFloat());
                                      }
                                  });
    }
}

void Ultimate_Amulet::OnRecoverStart()
{
    Ultimate::OnRecoverStart();
    // Zero stops OnCasting from striking again until the next cast start refills the timer.
    _interval = Fixed::Zero();
    RecyclePFX();
}

void Ultimate_Amulet::OnRecoverEnd()
{
    Ultimate::OnRecoverEnd();
    RevemoPropertys();
}

void Ultimate_Amulet::RecyclePFX()
{
    View().StopPFXAndRecycle(pfx);
    View().StopPFXAndRecycle(pfx_1);
    // Cleared so that a second call, such as Dispose after a normal recovery, does not pass on a
    // handle that was already recycled.
    pfx = 0;
    pfx_1 = 0;
}

void Ultimate_Amulet::Dispose()
{
    // Done before the base call, since Powerup::Dispose drops m_player and the shares are reached
    // through it.
    RecyclePFX();
    RevemoPropertys();
    Ultimate::Dispose();
}

void Ultimate_ToxicPath::Initialize(Actor& player, Skill& owner)
{
    Ultimate::Initialize(player, owner);
}

void Ultimate_ToxicPath::RecordProperty()
{
    Ultimate::RecordProperty();
    damge_radius = Field(0);
    damge_radio = Field(1);
    toxic_buff_overlayTier = Field(2);
    toxic_buff_tierLimit = Field(3);
    // This level's share of the hero's toxic stack limit, in place of the previous level's.
    SetField(&Actor::skill_ToxicLimite, toxic_buff_tierLimit);
}

void Ultimate_ToxicPath::Trigger(EEventData* data)
{
    if (IsCasting())
    {
        return;
    }
    TriggerCast(data);
}

void Ultimate_ToxicPath::OnPreparationStart()
{
    Ultimate::OnPreparationStart();
    BattleExtension::ResetAnimTrigger(*m_player, "StrongAttackRight");
    BattleExtension::SetAnimTrigger(*m_player, "StrongAttackRight");
    Stopon(true);
    View().PlayPFX(PFXType::Effect_Lead_YaoZu_Skill_xuli, m_player, JointDefine::None, {}, 1.0f);
}

void Ultimate_ToxicPath::OnCastStart()
{
    Ultimate::OnCastStart();
    Stopon(false);
    // Given a point and no actor, so the blast is shown where the hero stood at the cast start.
    View().PlayPFX(PFXType::Effect_Lead_YaoZu_Skill_Boom, nullptr, JointDefine::None, m_player->position(),
                   1.0f);
    const Fixed value = damge_radio * Stat(&Property::throwDamage);
    IHeroCombat* hero = Hero();
    Actor* caster = m_player;
    // The tier is only tested against zero here; its size is not passed to Toxic::AddBuff.
    const bool poisons = toxic_buff_overlayTier > Fixed::Zero();
    SkillEffect::CircleDamage(*m_player, damge_radius, value, DamageType::DefaultDamage, DamegeSource::none,
                              [hero, value, caster, poisons](Actor& target)
                              {
                                  if (hero != nullptr)
                                  {
                                      hero->AddUltimateDamage(value.ToFloat());
                                  }
                                  if (poisons)
                                  {
                                      Toxic::AddBuff(&target, caster);
                                  }
                              });
}

// Also reached through Powerup::Dispose, which calls it while m_player is still set, so the limit
// can be given back.
void Ultimate_ToxicPath::RevemoPropertys()
{
    // Only its own share of the limit goes; the overlay tier is not this ultimate's to clear.
    ClearField(&Actor::skill_ToxicLimite);
    Ultimate::RevemoPropertys();
}

}  // namespace GamePlay::Powerup

namespace GamePlay
{

void AddPlacingUltimates(std::vector<PowerupClass>& into)
{
    using namespace Powerup;
    // The first number in each entry equals the count of fields that the class's RecordProperty
    // reads, such as 7 for the totem with fields 0 to 6, so the two change together.
    into.push_back(MakeClass<Ultimate_BlackHole>("Ultimate_BlackHole", {5, {0, 1, 2}, true}));
    into.push_back(MakeClass<Ultimate_Snowstorm>("Ultimate_Snowstorm", {6, {0, 1, 2, 5}, true}));
    into.push_back(MakeClass<Ultimate_Totem>("Ultimate_Totem", {7, {0, 1, 2, 3}, true}));
    into.push_back(MakeClass<Ultimate_Trap>("Ultimate_Trap", {6, {0, 1, 2, 3}, true}));
    into.push_back(MakeClass<Ultimate_Amulet>("Ultimate_Amulet", {4, {0, 1}, true}));
    into.push_back(MakeClass<Ultimate_ToxicPath>("Ultimate_ToxicPath", {4, {0, 2, 3}, true}));
}

}  // namespace GamePlay
