#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsHandles.h"

#include "battle/entity/Actor.h"
#include "battle/entity/CollisionBehaviour.h"
#include "battle/entity/ContactParts.h"
#include "battle/entity/DamageDefine.h"
#include "battle/entity/DiscHit.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace GamePlay
{

class Monster;

/// A thrown disc as a monster's damage collider reads it; the hero's discs answer through
/// MonsterServices::discOf.
class IDiscContact
{
public:
    enum class Kind
    {
        /// A hero's own disc: the throw formula, the instant kill and the ultimate charge apply.
        PlayerDisc,
        /// An extra or mini disc: the owner's throw damage × the disc's damage rate.
        SimpleDisc,
        Other,
    };
    virtual ~IDiscContact() = default;
    virtual Kind kind() const = 0;
    virtual Actor* owner() const = 0;
    virtual bool colliderEnabled() const = 0;
    virtual dm::engine::fixmath::Fixed damageRate() const = 0;
    /// The throw formula's view of the disc at the moment of the hit.
    virtual DiscHit HitOf() const = 0;
    /// One more actor hit by the disc.
    virtual void CountHit() = 0;
};

/// The hit trigger of a monster: which contacts hurt it (a hero's disc, a hero's strike) and how, and
/// which only tell an explosion's owner. Nothing hurts it through a wall, while it cannot be hit, or
/// twice for one stay of a contact.
class MonsterDamageCollider : public CollisionBehaviour, public IActorCollider
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    using Vec2 = dm::engine::fixmath::FixedVector2;
    using ColliderHandle = dm::engine::physics::ColliderHandle;

    static constexpr int kHitSound = 29;
    /// A swing deals at most this many strikes, whatever a powerup's count says.
    static constexpr int kMaxStrikes = 64;

    /// The last line-of-sight ray.
    std::optional<dm::engine::physics::FixedCastHit> hit;

    Monster* mMonster() const { return _monster; }
    void owner(Monster* monster) { _monster = monster; }

    void OnTriggerEnter2D(ColliderHandle other) override;
    void OnProjectileTrigger(ColliderHandle collider, Vec2 direction);
    void OnMeleeTrigger(ColliderHandle collider, Vec2 direction);
    /// The disc's damage against the monster; every call counts one hit of the disc.
    Fixed CalculateThrowDamage(IDiscContact& disc, DamageType& damageType);

    // IActorCollider.
    Actor* ColliderOwner() const override;
    Vec2 ColliderPosition() const override;

private:
    void Feedback(Actor* attacker, Vec2 direction, std::string_view hitType, Fixed damage);

    Monster* _monster = nullptr;
    std::vector<DamageData> entries_;
};

}  // namespace GamePlay
