#pragma once

#include "engine/fixmath/FixedVector2.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>

namespace dm::engine::physics
{
class PhysicsWorld;
}

namespace GamePlay
{

class CollisionBehaviour;

/// A map object's own body in the battle's physics with one collider: its contacts reach the owner's
/// collision hooks, and the world knows the owner by the collider (ActorContext::behaviourOf), so
/// heroes and explosions find pickups, balls and explosions through it. The body goes with this.
class EntityBody : public dm::engine::physics::ContactListener
{
public:
    EntityBody() = default;
    ~EntityBody() override;
    EntityBody(const EntityBody&) = delete;
    EntityBody& operator=(const EntityBody&) = delete;

    /// Makes the body at `at` (replacing one made before; a body kept by Vacate in the same physics is
    /// moved to `at` and takes the new collider, which is numbered as a new one). False without the
    /// battle's physics or when the physics refuses the collider.
    bool Create(CollisionBehaviour& owner, const dm::engine::physics::ColliderDef& def,
                dm::engine::fixmath::FloatVector2 at,
                dm::engine::physics::BodyType type = dm::engine::physics::BodyType::Kinematic);
    void Destroy();
    /// Removes the collider and keeps the body for the next Create (a pooled object between lives).
    void Vacate();
    /// Lets go of a vacated body without a word to the physics, which may be gone already: a body
    /// without a collider has no contacts and goes with its world.
    void Forget();
    bool Exists() const { return static_cast<bool>(collider_); }

    /// Places the body; takes effect at the physics step (or SyncTransforms). The pose it was last given
    /// again, bit for bit, is not queued again for a body that only moves when placed (not dynamic).
    void MoveTo(dm::engine::fixmath::FloatVector2 at, float angleDegrees = 0.0f);
    void MoveTo(dm::engine::fixmath::FixedVector2 at, float angleDegrees = 0.0f);
    void SetEnabled(bool enabled);
    bool IsEnabled() const;
    void SetRadius(float radius);

    dm::engine::physics::ColliderHandle collider() const { return collider_; }
    dm::engine::physics::BodyHandle body() const { return body_; }
    dm::engine::physics::PhysicsWorld* physics() const { return physics_; }

    void OnTriggerEnter(const dm::engine::physics::ContactEvent& event) override;
    void OnTriggerStay(const dm::engine::physics::ContactEvent& event) override;
    void OnTriggerExit(const dm::engine::physics::ContactEvent& event) override;
    void OnCollisionEnter(const dm::engine::physics::ContactEvent& event) override;

private:
    void Placed(dm::engine::fixmath::FloatVector2 at, float angleDegrees);

    CollisionBehaviour* owner_ = nullptr;
    dm::engine::physics::PhysicsWorld* physics_ = nullptr;
    dm::engine::physics::BodyHandle body_;
    dm::engine::physics::ColliderHandle collider_;
    // The pose last given to a body that is not dynamic, which it holds from the next step on; forgotten
    // when its collider changes (the physics then places it again even at the same pose).
    bool fixedPose_ = false;
    bool placed_ = false;
    std::uint32_t placedX_ = 0;
    std::uint32_t placedY_ = 0;
    std::uint32_t placedAngle_ = 0;
};

}  // namespace GamePlay
