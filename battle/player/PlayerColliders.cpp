/*
 * Turns trigger contacts on a hero's colliders into damage, pickups and debris. An enter on the
 * damage zone is first sorted by layer and tag, then tested for a clear line to the hero, and then
 * goes to the projectile or melee handler or to the explosion's owner. A stay can replay such an
 * enter after an invulnerability ends. The pickup zone lets an enter in a step silence its stays
 * until ResetFrame. World, rules, physics and effects are looked up at each use, and the code
 * copes with rules, physics and effects being absent.
 */
#include "battle/player/PlayerColliders.h"

#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/DamageMaths.h"
#include "battle/player/AttackState.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerActionType.h"
#include "battle/player/PlayerDisc.h"
#include "battle/player/PlayerRules.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/SimpleDisc.h"

#include <algorithm>
#include <string_view>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

namespace
{

constexpr int kHitSound = 29;
// Logic frames an outbound disc struck away by a swing leaves that swing alone (nine after this one).
constexpr int kDeflectFrames = 10;
// A swing deals at most this many strikes, whatever a powerup's count says.
constexpr int kMaxStrikes = 64;

// Without installed rules, team-mates do not hurt each other.
bool FriendlyFire()
{
    IPlayerRules* rules = PlayerWorld::Rules();
    return rules != nullptr && rules->friendlyFire();
}

// Gives the obstacle between the two points, or nothing when the way is clear. Without physics
// there is nothing to block, so the way counts as clear and the contact goes on.
std::optional<dm::engine::physics::FixedCastHit> LineOfSight(FixedVector2 from, FixedVector2 direction)
{
    auto* physics = PlayerWorld::Physics();
    if (physics == nullptr)
    {
        return std::nullopt;
    }
    // The unit direction and its length are passed apart, so the ray ends at the other collider
    // and an obstacle behind it does not count.
    return physics->Raycast(from, direction.Normalized(), direction.Magnitude(),
                            PlayerCollider::obstacleLayer());
}

dm::engine::fixmath::FloatVector3 Scene(FixedVector2 p)
{
    return {p.x.ToFloat(), p.y.ToFloat(), 0.0f};
}

}  // namespace

dm::engine::physics::LayerMask PlayerCollider::obstacleLayer()
{
    return PlayerWorld::ObstacleMask();
}

Actor* PlayerCollider::ColliderOwner() const
{
    return m_player;
}

// Without a hero this is the zero vector, which a caller cannot tell from a hero standing at the
// origin.
FixedVector2 PlayerCollider::ColliderPosition() const
{
    return m_player != nullptr ? m_player->TS_Position() : FixedVector2{};
}

FixedVector2 DeadCollider::ColliderPosition() const
{
    return m_player != nullptr ? m_player->DeathPosition() : FixedVector2{};
}

DamageCollider::DamageCollider()
{
    // A swing with more than eight strikes makes the list grow. Clearing it keeps the larger
    // capacity, so later swings of that size reuse the memory.
    entries_.reserve(8);
}

void DamageCollider::OnTriggerEnter2D(ColliderHandle other)
{
    Player* hero = m_player;
    // A collider in deflectedColliders is passed over before any other work, so a contact already
    // struck away does no damage while it is listed.
    if (hero == nullptr || !hero->canBeHit() || hero->deflectedColliders.contains(other))
    {
        return;
    }
    // What it is first: most enters are floors and zones, which hurt nobody, and need no sight ray.
    enum class Kind
    {
        Projectile,
        Melee,
        Explosion,
    };
    std::optional<Kind> kind;
    // The layer decides before the tags do, so anything on the projectile layer is handled as a
    // projectile whatever tag it carries.
    if (PlayerWorld::LayerOf(other) == PlayerWorld::Layers().projectile)
    {
        kind = Kind::Projectile;
    }
    else if (PlayerWorld::CompareTag(other, TagNumber<"MeleeCollider">()))
    {
        kind = Kind::Melee;
    }
    else
    {
        for (const std::string_view tag : {"Explosion", "ExplosionFire", "ExplosionFreeze", "ExplosionToxic"})
        {
            if (PlayerWorld::CompareTag(other, tag))
            {
                kind = Kind::Explosion;
                break;
            }
        }
    }
    if (!kind)
    {
        return;
    }
    // Points from the hero to the other collider and is not normalised: the handlers use its
    // length as the distance and its direction for the front test.
    const FixedVector2 direction = PlayerWorld::PositionOf(other) - hero->TS_Position();
    hit = LineOfSight(hero->TS_Position(), direction);
    if (hit)
    {
        return;
    }
    switch (*kind)
    {
        case Kind::Projectile:
            OnProjectileTrigger(other, direction);
            return;
        case Kind::Melee:
            OnMeleeTrigger(other, direction);
            return;
        case Kind::Explosion:
            // No damage is dealt here. The explosion's owner is told which hero was reached, and
            // an explosion without an owner does nothing.
            if (auto* explosion = dynamic_cast<IExplosion*>(PlayerWorld::BehaviourOf(other)))
            {
                if (Actor* owner = explosion->m_owner())
                {
                    owner->Send(PlayerActionType::OnExplosionHit, static_cast<Entity*>(hero));
                }
            }
            return;
    }
}

void DamageCollider::OnTriggerStay2D(ColliderHandle other)
{
    Player* hero = m_player;
    // A stay only matters the moment the hero becomes hittable again; the cheap test comes first, as a
    // sight ray per contact and step would cost the battle more than anything else it does.
    if (hero == nullptr || !hero->justBecomeVulernable() || !hero->canBeHit())
    {
        return;
    }
    const HeroLayers& layers = PlayerWorld::Layers();
    const int layer = PlayerWorld::LayerOf(other);
    // Projectiles are left out here because OnTriggerEnter2D would handle one again, and a disc
    // still in contact would then hit twice.
    if (layer == layers.floor || layer == layers.projectile)
    {
        return;
    }
    for (const std::string_view tag :
         {"MeleeCollider", "DisarmCollider", "Explosion", "ExplosionFreeze", "ExplosionFire"})
    {
        if (PlayerWorld::CompareTag(other, tag))
        {
            return;
        }
    }
    hit = LineOfSight(hero->TS_Position(), PlayerWorld::PositionOf(other) - hero->TS_Position());
    if (!hit)
    {
        // Lowered before the replay, which also narrows the stay filter to nothing through
        // Player::FilterDamageStays. A contact behind an obstacle leaves the flag up, so a later
        // stay can still use it.
        hero->justBecomeVulernable(false);
        OnTriggerEnter2D(other);
    }
}

void DamageCollider::OnProjectileTrigger(ColliderHandle other, Vec2 direction)
{
    Player* hero = m_player;
    auto* disc = dynamic_cast<Disc*>(PlayerWorld::BehaviourOf(other));
    Actor* thrower = disc != nullptr ? disc->LiveOwner() : nullptr;
    // A disc whose thrower is gone has nobody to credit, and a hero's own disc does not hurt him.
    if (hero == nullptr || thrower == nullptr || thrower == hero)
    {
        return;
    }
    const bool opponents = BattleExtension::AreOpponents(hero, thrower);
    // The front is the half plane ahead of TS_Up. With up at (0, 1), a disc towards (1, 1) gives
    // about 0.71 and is blocked, while one at (1, 0) gives exactly 0 and hits. This comes before
    // the team test, so a swing stops a team-mate's disc too.
    if (hero->fsm() != nullptr && hero->fsm()->InState<AttackState>() &&
        FixedVector2::Dot(direction.Normalized(), hero->TS_Up()) > Fixed::Zero())
    {
        // Struck away by the swing; a disc still on its way out leaves the swing alone for a while.
        if (direction.Magnitude() < ProjectileBase::SceneDistance(*disc, *thrower))
        {
            thrower->DeflectColliderImmediately(hero->meleeCollider, kDeflectFrames);
        }
        return;
    }
    if (!opponents && !FriendlyFire())
    {
        // A team-mate's disc does no damage here, but a thrower with OverExcited gets
        // RecoveryForFriend called for the hero it touched.
        if (dynamic_cast<Player*>(thrower) != nullptr && thrower->skillMrg != nullptr &&
            BattleExtension::HasSkill(*thrower, PowerupType::OverExcited))
        {
            thrower->skillMrg->RecoveryForFriend(*hero);
        }
        return;
    }
    Fixed damage;
    DamageType type = DamageType::DefaultDamage;
    // The two kinds of disc differ in more than the formula: a PlayerDisc earns its thrower
    // ultimate points, while a SimpleDisc adds its damage to the match record as ultimate damage.
    // A disc of neither kind goes on with zero damage.
    if (auto* own = dynamic_cast<::PlayerDisc*>(disc))
    {
        if (thrower->property)
        {
            thrower->ultimateSP(thrower->ultimateSP() + thrower->property->ultimateSpRecovery());
        }
        damage = DamageMaths::CalculateThrowDamage(own->HitOf(), *hero, type);
    }
    else if (auto* simple = dynamic_cast<SimpleDisc*>(disc))
    {
        // For example, a throwDamage of 40 and a damageRate of 0.5 give 20. A thrower without
        // properties gives zero.
        damage =
            (thrower->property ? thrower->property->throwDamage() : Fixed::Zero()) * simple->damageRate();
        auto* owner = dynamic_cast<Player*>(thrower);
        if (owner != nullptr && owner->matchRecord && owner->matchRecord->GetCurScore())
        {
            auto& record = *owner->matchRecord->GetCurScore();
            record.ultimate_damage(record.ultimate_damage() + damage.ToFloat());
        }
    }
    // Raised after HitOf was taken, so the damage of a first hit is worked out with a count that
    // does not yet include it.
    disc->hitCount(disc->hitCount() + 1);
    DamageMaths::TakeDamage(*hero, damage, type, DamegeSource::disc, thrower->guid, false);
    // Negated so that it runs from the disc to the hero, the way the blow travels.
    BattleUtil::ActorBeHitEffect(hero, {-direction.x.ToFloat(), -direction.y.ToFloat()});
    hero->PlaySound(kHitSound);
    BattleUtil::PlayVFXHit(direction, Scene(hero->TS_Position()), 100.0f);
    if (IBattleEffects* fx = PlayerEffects::Current())
    {
        fx->TrackDamage(*hero, thrower, "THROW", damage);
    }
}

void DamageCollider::OnMeleeTrigger(ColliderHandle other, Vec2 direction)
{
    Player* hero = m_player;
    auto* attacker = ToPlayer(PlayerWorld::ActorOf(other));
    if (hero == nullptr || attacker == nullptr)
    {
        return;
    }
    // The same front test as for discs, but a blocked swing records no deflection. It comes before
    // the points are credited, so a blocked attacker earns nothing.
    if (hero->fsm() != nullptr && hero->fsm()->InState<AttackState>() &&
        FixedVector2::Dot(direction.Normalized(), hero->TS_Up()) > Fixed::Zero())
    {
        return;
    }
    if (!BattleExtension::AreOpponents(hero, attacker) && !FriendlyFire())
    {
        return;
    }
    if (attacker->property)
    {
        attacker->ultimateSP(attacker->ultimateSP() + attacker->property->ultimateSpRecovery());
    }
    // The list is shared by all hits on this collider, so the last swing's entries must go before
    // new ones are added.
    entries_.clear();
    Fixed total;
    DamageType type = DamageType::DefaultDamage;
    Fixed strikes;
    Fixed tick;
    if (attacker->skillMrg != nullptr && attacker->skillMrg->MultipleMelee(strikes, tick))
    {
        // A fractional count rounds up: 2.5 strikes run for i = 0, 1 and 2, which makes three. A
        // count of zero adds no entry.
        for (int i = 0; i < kMaxStrikes && Fixed::FromInt(i) < strikes; ++i)
        {
            const Fixed damage = DamageMaths::CalculateMeleeDamage(*attacker, *hero, type);
            // The entry is filed as MultipleMelee, so the separate flag is what keeps the
            // knowledge that the strike freezes.
            entries_.push_back({DamageType::MultipleMelee, damage, type == DamageType::FreezeDamage});
            // The total is used for tracking only. Here it adds whole numbers per strike, while a
            // single strike reports its exact damage.
            total += Fixed::FromInt(damage.ToInt());
        }
    }
    else
    {
        const Fixed damage = DamageMaths::CalculateMeleeDamage(*attacker, *hero, type);
        entries_.push_back({type, damage, type == DamageType::FreezeDamage});
        total = damage;
    }
    DamageMaths::TakeDamage(*hero, entries_, DamegeSource::melee, attacker->guid);
    BattleUtil::ActorBeHitEffect(hero, {0.0f, 0.0f});
    BattleUtil::PlayVFXHit(direction, Scene(hero->TS_Position()), 100.0f);
    hero->PlaySound(kHitSound);
    if (IBattleEffects* fx = PlayerEffects::Current())
    {
        fx->TrackDamage(*hero, attacker, "MELEE", total);
    }
}

void PickupCollider::OnTriggerEnter2D(ColliderHandle other)
{
    if (m_player != nullptr)
    {
        OnPickupColliderTriggered(other);
    }
    // Set for any enter, even one that picked up nothing or came without a hero, so stays are
    // ignored until ResetFrame.
    colliderTriggeredThisFrame = true;
}

void PickupCollider::OnTriggerStay2D(ColliderHandle other)
{
    if (!colliderTriggeredThisFrame && m_player != nullptr)
    {
        OnPickupColliderStay(other);
    }
}

void PickupCollider::OnPickupColliderTriggered(ColliderHandle other)
{
    if (m_player == nullptr || !PlayerWorld::CompareTag(other, TagNumber<"Disc">()))
    {
        return;
    }
    auto* disc = dynamic_cast<::PlayerDisc*>(PlayerWorld::BehaviourOf(other));
    // canCollideWithOwner stays off for a fresh throw until PlayerDisc::MoveProjectile finds it
    // far enough away. Without this test a hero would catch the disc as it leaves his hand.
    if (disc != nullptr && disc->LiveOwner() == m_player && disc->canCollideWithOwner)
    {
        m_player->PickUpDisc(disc);
    }
}

void PickupCollider::OnPickupColliderStay(ColliderHandle other)
{
    if (PlayerWorld::CompareTag(other, TagNumber<"Disc">()))
    {
        // A disc that was not yet catchable at its enter gets another chance on each stay that
        // comes through, without having to leave the zone first.
        OnPickupColliderTriggered(other);
        return;
    }
    // m_player must be set here; OnTriggerStay2D tests it before calling. Being alive is asked for
    // collectables, not for the disc branch above.
    if (PlayerWorld::LayerOf(other) != PlayerWorld::Layers().collectables || !m_player->isAlive())
    {
        return;
    }
    CollisionBehaviour* behaviour = PlayerWorld::BehaviourOf(other);
    if (ICollectable* collectable = behaviour != nullptr ? behaviour->AsCollectable() : nullptr)
    {
        collectable->OnCollectabled(*m_player);
    }
}

void InsidesCollider::OnTriggerEnter2D(ColliderHandle other)
{
    CollisionBehaviour::OnTriggerEnter2D(other);
    Debris(other, true);
}

void InsidesCollider::OnTriggerExit2D(ColliderHandle other)
{
    CollisionBehaviour::OnTriggerExit2D(other);
    Debris(other, false);
}

void InsidesCollider::Debris(ColliderHandle other, bool entering) const
{
    const int layer = PlayerWorld::LayerOf(other);
    // The negative layer is ruled out before the shift, which would be undefined for it. Layer 3,
    // for example, tests the bit with value 8.
    if (m_player == nullptr || layer < 0 || (PlayerWorld::ObstacleMask() & (1u << layer)) == 0)
    {
        return;
    }
    if (IBattleEffects* fx = PlayerEffects::Current())
    {
        // Into the obstacle against the hero's turn, out of it with the turn.
        const float facing = m_player->FacingDegrees();
        fx->PlayPFX(PFXType::Debris, Scene(ColliderPosition()), {}, nullptr, entering ? -facing : facing);
    }
}

}  // namespace GamePlay
