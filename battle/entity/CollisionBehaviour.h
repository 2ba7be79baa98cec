#pragma once

#include "engine/fixmath/FixedVector2.h"
#include "engine/physics/PhysicsHandles.h"

#include "battle/entity/ContactParts.h"

namespace GamePlay
{

class Entity;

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

    /// What dynamic_cast to these answers, cheaper where a class says it outright: the contact
    /// handlers ask it of every behaviour they meet.
    virtual Entity* AsEntity() { return nullptr; }
    virtual IActorCollider* AsActorCollider() { return dynamic_cast<IActorCollider*>(this); }
    virtual ICollectable* AsCollectable() { return dynamic_cast<ICollectable*>(this); }
};

}  // namespace GamePlay
