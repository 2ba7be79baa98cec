#pragma once

#include "engine/fixmath/FixedVector2.h"
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsHandles.h"

#include "battle/entity/Actor.h"
#include "battle/entity/CollisionBehaviour.h"
#include "battle/entity/ContactParts.h"

#include <optional>
#include <vector>

namespace GamePlay
{

class Player;

/// Base of the behaviours on a hero's colliders: the hero, the collider itself and the last
/// line-of-sight result.
class PlayerCollider : public CollisionBehaviour, public IActorCollider
{
public:
    using Vec2 = dm::engine::fixmath::FixedVector2;
    using ColliderHandle = dm::engine::physics::ColliderHandle;

    Player* m_player = nullptr;
    ColliderHandle collider;
    /// The last line-of-sight test against obstacles (made only for what could hurt or be struck).
    std::optional<dm::engine::physics::FixedCastHit> hit;

    static dm::engine::physics::LayerMask obstacleLayer();

    Actor* ColliderOwner() const override;
    /// The hero's position (the colliders sit on the hero's centre).
    Vec2 ColliderPosition() const override;
    IActorCollider* AsActorCollider() final { return this; }
};

/// Being hit: a disc, a melee swing or an explosion that reaches the hero in the open. Walls block; a
/// swinging hero blocks from the front; team-mates hurt only with friendly fire.
class DamageCollider : public PlayerCollider
{
public:
    DamageCollider();

    void OnTriggerEnter2D(ColliderHandle other) final;
    /// A contact that lasted through an invulnerability counts once more when the hero becomes
    /// vulnerable (not for floors, projectiles, swings, disarm zones, fire or freeze explosions).
    void OnTriggerStay2D(ColliderHandle other) final;
    void OnProjectileTrigger(ColliderHandle other, Vec2 direction);
    void OnMeleeTrigger(ColliderHandle other, Vec2 direction);

private:
    // The damage entries of one swing, kept so a hit allocates nothing.
    std::vector<DamageData> entries_;
};

/// Catching one's own disc, collecting pickups (from a lasting contact only).
class PickupCollider : public PlayerCollider
{
public:
    bool colliderTriggeredThisFrame = false;

    void OnTriggerEnter2D(ColliderHandle other) override;
    /// Acts on a disc or a collectable only (Player::FilterContacts).
    void OnTriggerStay2D(ColliderHandle other) final;
    void OnPickupColliderTriggered(ColliderHandle other);
    void OnPickupColliderStay(ColliderHandle other);
    /// Once per fixed step.
    void ResetFrame() { colliderTriggeredThisFrame = false; }
};

/// Debris as the hero's body enters or leaves an obstacle (a dash through walls).
class InsidesCollider : public PlayerCollider
{
public:
    void OnTriggerEnter2D(ColliderHandle other) override;
    void OnTriggerExit2D(ColliderHandle other) override;

private:
    void Debris(ColliderHandle other, bool entering) const;
};

/// The downed zone: its position is where the hero revives.
class DeadCollider : public PlayerCollider
{
public:
    Vec2 ColliderPosition() const override;
};

/// Recognised by their tags only.
class ShieldCollider : public PlayerCollider
{
};
class DisarmCollider : public PlayerCollider
{
};
/// Looks at discs and swings and changes nothing.
class DramaCollider : public PlayerCollider
{
public:
    void OnTriggerEnter2D(ColliderHandle) override {}
};

}  // namespace GamePlay
