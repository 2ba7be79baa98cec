/*
 * Changes how the hero's disc flies, hits and is aimed. Many classes only publish numbers:
 * RecordProperty copies them from the row to fields on the Actor, and RevemoPropertys clears those
 * fields again. SlimeDisc and ExplosiveDisc also act on explosion hits, against opponents only.
 * AimMarkerPowerup instead drives a marker in the combat view from aim and throw events and owns
 * it until it is put away. A field published in one method needs its clearing in the other, or the
 * hero keeps it after the powerup is gone.
 */
#include "battle/combat/powerups/DiscPowerups.h"

#include "battle/combat/CombatMath.h"
#include "battle/combat/CombatServices.h"
#include "battle/combat/DamageExt.h"
#include "battle/combat/powerups/PowerupFamilies.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"

namespace GamePlay::Powerup
{

using Fixed = Powerup::Fixed;

namespace
{

// Gives null both for an event without data and for data that is not an Actor, so callers need a
// single null check.
Actor* CaughtActor(const EEventData* data)
{
    return data != nullptr ? dynamic_cast<Actor*>(data->edata) : nullptr;
}

}  // namespace

// A Mirror call ties together a member, a position in the row and a field on the Actor.
// RevemoPropertys has to name the same members and fields.
void Disc::RecordProperty()
{
    Powerup::RecordProperty();
    Mirror(throwDuration, 0, &Actor::skill_discModelThrowDruationTime);
    Mirror(throwDamageRatio, 1, &Actor::skill_discModelDamageUpRatio);
}

void Disc::RevemoPropertys()
{
    ClearField(&Actor::skill_discModelThrowDruationTime);
    ClearField(&Actor::skill_discModelDamageUpRatio);
    throwDuration = Fixed::Zero();
    throwDamageRatio = Fixed::Zero();
    Powerup::RevemoPropertys();
}

// Clears the old level's limit before the base gain. In the other order the clearing would wipe
// out whatever the gain had just set.
void DiscBounce::OnGain()
{
    RevemoPropertys();
    Powerup::OnGain();
}

void DiscBounce::RecordProperty()
{
    Powerup::RecordProperty();
    Mirror(bouncelimte, 0, &Actor::skill_discBounceLimte);
}

void DiscBounce::RevemoPropertys()
{
    ClearField(&Actor::skill_discBounceLimte);
    bouncelimte = Fixed::Zero();
    Powerup::RevemoPropertys();
}

void HitMultiMarbles::RecordProperty()
{
    Powerup::RecordProperty();
    Mirror(count, 0, &Actor::skill_HitMultiMarblesCountLimit);
    Mirror(range, 1, &Actor::skill_HitMultiMarblesRange);
}

// Count and range are published as a pair and go as a pair, so neither stays on the hero without
// the other.
void HitMultiMarbles::RevemoPropertys()
{
    ClearField(&Actor::skill_HitMultiMarblesCountLimit);
    ClearField(&Actor::skill_HitMultiMarblesRange);
    count = Fixed::Zero();
    range = Fixed::Zero();
    Powerup::RevemoPropertys();
}

void ExtraDisc::RecordProperty()
{
    Powerup::RecordProperty();
    // A row without numbers is allowed here and means no subtraction.
    throwDamageSubtractRatio = FieldCount() >= 1 ? Field(0) : Fixed::Zero();
}

void ExtraDisc::OnGain()
{
    Powerup::OnGain();
    Trigger(nullptr);
}

// Called from OnGain with a null event, which is fine because the argument is not read. It
// publishes the member's value, so throwDamageSubtractRatio has to be filled before this runs.
void ExtraDisc::Trigger(EEventData*)
{
    SetField(&Actor::skill_ExtraDisc_ThrowDamage_Subtract, throwDamageSubtractRatio);
}

void ExtraDisc::RevemoPropertys()
{
    Powerup::RevemoPropertys();
    ClearField(&Actor::skill_ExtraDisc_ThrowDamage_Subtract);
}

void ExtraDisc::Dispose()
{
    Powerup::Dispose();
    throwDamageSubtractRatio = Fixed::Zero();
}

// Fixes the order of the row: duration, interval, damage ratio. It reads nothing but the row
// handed in, so it needs no recorded numbers.
FireDisc::Numbers FireDisc::Resolver(const PowerupCfg* row)
{
    return {RowField(row, 0), RowField(row, 1), RowField(row, 2)};
}

// Publishes finished damage and not a ratio: a ratio of 0.2 with 30 throw and 20 melee damage
// stores 10 on the hero.
void FireDisc::RecordProperty()
{
    Powerup::RecordProperty();
    const Numbers n = Resolver(cfgLevel);
    buff_duration = n.duration;
    buff_interval = n.interval;
    // Fixed at this gain: later changes of the hero's damage count only from its next level.
    damage = n.damageRatio * (Stat(&Property::throwDamage) + Stat(&Property::meleeDamage));
    SetField(&Actor::skill_FireBuffDuration, buff_duration);
    SetField(&Actor::skill_FireBuffInterval, buff_interval);
    SetField(&Actor::skill_FireDamage, damage);
}

void FireDisc::RevemoPropertys()
{
    Powerup::RevemoPropertys();
    ClearField(&Actor::skill_FireBuffDuration);
    ClearField(&Actor::skill_FireBuffInterval);
    ClearField(&Actor::skill_FireDamage);
}

void FireDisc::Dispose()
{
    Powerup::Dispose();
    buff_duration = Fixed::Zero();
    buff_interval = Fixed::Zero();
    damage = Fixed::Zero();
}

Fixed SlimeDisc::Resolver(const PowerupCfg* row)
{
    return RowField(row, 0);
}

void SlimeDisc::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&SlimeDisc::Trigger>("AbilityTriggerType.OnExplosionHit");
}

// The duration is kept twice: Trigger freezes with the member, while the hero's field carries the
// same value for other readers. Both are set here so that they agree.
void SlimeDisc::RecordProperty()
{
    Powerup::RecordProperty();
    duration = Resolver(cfgLevel);
    SetField(&Actor::skill_FreezeDuration, duration);
}

void SlimeDisc::Trigger(EEventData* data)
{
    Actor* caught = CaughtActor(data);
    // An explosion event can name an actor that is no opponent of the hero, and such an actor must
    // not be frozen.
    if (caught != nullptr && BattleExtension::AreOpponents(m_player, caught))
    {
        BattleExtension::AddBuff(*caught, BuffType::Freeze, duration, m_player, 0, BuffParam{});
    }
}

void SlimeDisc::RevemoPropertys()
{
    ClearField(&Actor::skill_FreezeDuration);
    Powerup::RevemoPropertys();
}

void SlimeDisc::Dispose()
{
    duration = Fixed::Zero();
    Powerup::Dispose();
}

void ExplosiveDisc::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&ExplosiveDisc::Trigger>("AbilityTriggerType.OnExplosionHit");
}

void ExplosiveDisc::RecordProperty()
{
    Powerup::RecordProperty();
    ExplosionRadius = Field(0);
    ExplosionDamage = Field(1);
    // A row of two numbers leaves ExplosionProbability at the value it already had.
    if (FieldCount() >= 3)
    {
        ExplosionProbability = Field(2);
    }
}

void ExplosiveDisc::Trigger(EEventData* data)
{
    Actor* caught = CaughtActor(data);
    if (caught == nullptr || !BattleExtension::AreOpponents(m_player, caught))
    {
        return;
    }
    // Unlike FireDisc, the hero's damage is read at the moment of the hit, so later changes count
    // at once: ExplosionDamage 0.5 with 30 throw and 20 melee damage deals 25.
    const Fixed amount = ExplosionDamage * (Stat(&Property::throwDamage) + Stat(&Property::meleeDamage));
    DamageExt::TakeDamage(caught, amount, DamageType::DefaultDamage, DamegeSource::explosion, m_player->guid,
                          false);
    BattleUtil::ActorBeHitEffect(caught, {});
}

// Two subscriptions share one marker: aiming shows and moves it, throwing puts it away.
void AimMarkerPowerup::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&AimMarkerPowerup::Trigger>("AbilityTriggerType.OnAim");
    Listen<&AimMarkerPowerup::OnThrow>("AbilityTriggerType.OnThrow");
}

void AimMarkerPowerup::Trigger(EEventData* data)
{
    const dm::engine::fixmath::FixedVector2 v =
        data != nullptr ? data->vectordata : dm::engine::fixmath::FixedVector2{};
    // An aim vector of zero length has no direction to normalise. It counts as the end of aiming,
    // and so does an event without data.
    if (!(v.Magnitude() > Fixed::Zero()))
    {
        OnThrow(data);
        return;
    }
    ICombatPresentation& view = CombatServices::Current().View();
    // Zero means that no marker is out. It is spawned and made a camera target once per aim, and
    // later aim events only move it.
    if (marker_ == 0)
    {
        marker_ = view.SpawnEffect("ThrowExpandHorizonMono", nullptr, JointDefine::None);
        view.AddCameraTarget(marker_, 1.0f, 0.25f);
    }
    // Only the direction of the aim counts, not its length: from (2, 3) with aim (0, 0.5) and a
    // reach of 6 the marker stands at (2, 9).
    const dm::engine::fixmath::FixedVector2 at = m_player->TS_Position() + v.Normalized() * Reach();
    view.MoveEffect(marker_, {at.x.ToFloat(), at.y.ToFloat(), 0.0f});
}

// May be called at any time, as it does nothing without a marker. The camera lets go of the marker
// before the effect is recycled, and the handle is cleared last because both calls need it.
void AimMarkerPowerup::OnThrow(EEventData*)
{
    if (marker_ == 0)
    {
        return;
    }
    ICombatPresentation& view = CombatServices::Current().View();
    view.RemoveCameraTarget(marker_, 1.0f);
    view.StopPFXAndRecycle(marker_);
    marker_ = 0;
}

void AimMarkerPowerup::Dispose()
{
    // A powerup lost in mid-aim would otherwise leave its marker standing and the camera still
    // following it.
    OnThrow(nullptr);
    Powerup::Dispose();
}

// The four numbers are taken by position, so the order in the row must be minimum rate, maximum
// rate, scalerate and sniperRate_.
void Sniper::RecordProperty()
{
    Powerup::RecordProperty();
    minSniperRate_ = Field(0);
    maxSniperRate_ = Field(1);
    scalerate = Field(2);
    sniperRate_ = Field(3);
}

// The distance is read after the base gain and not in RecordProperty as elsewhere, so it is
// renewed only by a gain.
void ThrowExpandHorizon::OnGain()
{
    Powerup::OnGain();
    distance = Field(0);
}

}  // namespace GamePlay::Powerup

namespace GamePlay
{

// Appends to the list and leaves earlier entries in place. The string beside a type is written out
// by hand, so renaming the type does not change it.
void AddDiscPowerups(std::vector<PowerupClass>& into)
{
    using namespace Powerup;
    into.push_back(MakeClass<Disc>("Disc", {2, {0}}));
    into.push_back(MakeClass<DiscBounce>("DiscBounce", {1, {0}}));
    into.push_back(MakeClass<DiscBounceDamage>("DiscBounceDamage", {1}));
    into.push_back(MakeClass<DiscHitCount>("DiscHitCount", {1}));
    into.push_back(MakeClass<DiscMultipleDamage>("DiscMultipleDamage", {1}));
    into.push_back(MakeClass<DiscThroughActor>("DiscThroughActor", {1}));
    into.push_back(MakeClass<ControlledDisc>("ControlledDisc", {1, {0}}));
    into.push_back(MakeClass<ExtraDisc>("ExtraDisc", {0}));
    into.push_back(MakeClass<MultiDisc>("MultiDisc", {1, {0}}));
    into.push_back(MakeClass<ForwardMulti>("ForwardMulti", {1, {0}}));
    into.push_back(MakeClass<OrderMulti>("OrderMulti", {1, {0}}));
    into.push_back(MakeClass<BackMulti>("BackMulti", {1, {0}}));
    into.push_back(MakeClass<CrossMulti>("CrossMulti", {1, {0}}));
    into.push_back(MakeClass<ObliqueMulti>("ObliqueMulti", {1, {0}}));
    into.push_back(MakeClass<HitMultiMarbles>("HitMultiMarbles", {2, {0, 1}}));
    into.push_back(MakeClass<FireDisc>("FireDisc", {3, {0, 1}}));
    into.push_back(MakeClass<SlimeDisc>("SlimeDisc", {1, {0}}));
    into.push_back(MakeClass<ExplosiveDisc>("ExplosiveDisc", {2, {0, 2}}));
    into.push_back(MakeClass<Sniper>("Sniper", {4, {0, 1, 2, 3}}));
    into.push_back(MakeClass<ThrowExpandHorizon>("ThrowExpandHorizon", {1, {0}}));
    into.push_back(MakeClass<DiscThroughWall>("DiscThroughWall"));
    into.push_back(MakeClass<ParryDisc>("ParryDisc"));
    into.push_back(MakeClass<ThroughWall>("ThroughWall"));
    into.push_back(MakeClass<Disguise>("Disguise"));
    into.push_back(MakeClass<TeleportDisc>("TeleportDisc"));
}

}  // namespace GamePlay
