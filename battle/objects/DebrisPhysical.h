#pragma once

#include "engine/fixmath/FixedVector3.h"
#include "engine/fixmath/FloatVector2.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"

#include "battle/entity/CollisionBehaviour.h"

#include <string_view>

namespace GamePlay
{

class MovingFloor;

/// A loose piece thrown about for show (a breaking prop's pieces, a knocked-off hat): it slides on the
/// plane as a body of the battle's physics while its own height arcs, bounces and lands each frame; it
/// spins, can be kicked by strikes, rides moving floors, falls into gaps, is squashed by moving obstacles
/// and, once landed a while, shrinks away and resets for reuse. Nothing in the battle's rules reads it.
/// Height is the world z, which points down: negative z is up.
class DebrisPhysical : public dm::engine::scene::Component,
                       public CollisionBehaviour,
                       public dm::engine::physics::ContactListener
{
public:
    static constexpr float gravity = -9.82f;
    /// The pieces' collider tag.
    static constexpr std::string_view kTag = "Debris";

    float speed = 18.0f;
    float speedZ = 10.0f;
    float spinSpeedStart = -50.0f;
    float spinSpeedBounce = 50.0f;
    float lifetimeDuration = 0.5f;
    float landedTime = 0.0f;
    float colliderRadius = 0.2f;
    float gravityMod = 9.0f;
    float bounciness = 0.6f;
    float floorThreshold = -0.25f;
    float speedLimit = 40.0f;
    float drag = 2.0f;
    float velocityZ = 0.0f;
    bool hasJustBounced = false;
    bool readyToBounce = false;
    bool isLanded = false;
    int numBounces = 0;
    dm::engine::scene::Vector3 spinAxis{};
    float spinSpeed = 0.0f;
    /// Degrees turned about the spin axis (the piece's look).
    float spun = 0.0f;
    bool isVanishing = false;
    float vanishDuration = 0.75f;
    float vanishTime = 0.0f;
    /// The piece's local scale while it vanishes (1 otherwise).
    float scale = 1.0f;
    dm::engine::scene::Vector3 initPos{};
    float debrisInitZ = 0.0f;
    bool initialised = false;
    /// The floor it rides, or none.
    MovingFloor* riding = nullptr;

    /// The body of the piece (made at the first launch, on the "Particle3D" layer).
    bool CreateBody(float radius);
    /// Launches the piece along a unit direction (height ignored).
    void ApplyForce(dm::engine::fixmath::FixedVector3 direction);
    virtual void InitDebris();
    virtual void Reset();
    virtual void GetSquished();
    virtual void OnBounce();
    virtual void OnLanded() {}
    virtual void CheckForHazards();
    void Vanish();

    /// One frame: height, bounces, spin, speed limit, hazards and the vanishing.
    void Tick(float frameTime);
    dm::engine::fixmath::FloatVector2 PlanarVelocity() const;
    void SetPlanarVelocity(dm::engine::fixmath::FloatVector2 v);
    dm::engine::fixmath::FloatVector2 PlanarPosition() const;

    void OnTriggerEnter2D(dm::engine::physics::ColliderHandle other) override;
    void OnTriggerStay2D(dm::engine::physics::ColliderHandle other) override;
    void OnTriggerExit2D(dm::engine::physics::ColliderHandle other) override;
    void CollisionEnter2D(dm::engine::fixmath::FixedVector2 point,
                          dm::engine::physics::ColliderHandle other) override;

    // The body's contacts reach the hooks above.
    void OnTriggerEnter(const dm::engine::physics::ContactEvent& e) override { OnTriggerEnter2D(e.other); }
    void OnTriggerStay(const dm::engine::physics::ContactEvent& e) override { OnTriggerStay2D(e.other); }
    void OnTriggerExit(const dm::engine::physics::ContactEvent& e) override { OnTriggerExit2D(e.other); }
    void OnCollisionEnter(const dm::engine::physics::ContactEvent& e) override;

    dm::engine::physics::ColliderHandle collider() const { return collider_; }

protected:
    void Update() override;
    void OnDestroy() override;
    void StopBody();
    void SpinAxisFromVelocity();

private:
    dm::engine::physics::BodyHandle body_;
    dm::engine::physics::ColliderHandle collider_;
};

/// A knocked-off hat: its reset keeps where the object stands.
class HatDebris : public DebrisPhysical
{
public:
    void Reset() override;
};

/// A slice of a broken body: it belongs to a parent until it breaks off, and splatters when squashed.
class DeathBroken : public DebrisPhysical
{
public:
    dm::engine::scene::Transform* parent = nullptr;
    std::int32_t sliceColor = 0;

    void InitBroken(std::int32_t color);
    void Break(dm::engine::fixmath::FixedVector2 sliceDirection);
    void Reset() override;
    void GetSquished() override;
};

}  // namespace GamePlay
