#pragma once

#include "engine/fixmath/FixedVector2.h"
#include "engine/physics/PhysicsHandles.h"

namespace GamePlay
{

/// The contact hooks of a battle object; all empty here.
class CollisionBehaviour
{
public:
    virtual ~CollisionBehaviour() = default;
    virtual void OnTriggerEnter2D(dm::engine::physics::ColliderHandle) {}
    virtual void OnTriggerExit2D(dm::engine::physics::ColliderHandle) {}
    virtual void OnTriggerStay2D(dm::engine::physics::ColliderHandle) {}
    virtual void CollisionEnter2D(dm::engine::fixmath::FixedVector2, dm::engine::physics::ColliderHandle) {}
    virtual void CollisionExit2D(dm::engine::fixmath::FixedVector2, dm::engine::physics::ColliderHandle) {}
    virtual void CollisionStay2D(dm::engine::fixmath::FixedVector2, dm::engine::physics::ColliderHandle) {}
};

}  // namespace GamePlay
