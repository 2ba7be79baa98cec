#pragma once

#include "engine/physics/PhysicsTypes.h"

namespace dm::engine::physics
{

/// Contact callbacks of one body's colliders, raised by PhysicsWorld::Step after the simulation has
/// run, so a callback may create, remove, move, enable or disable any collider or body.
class ContactListener
{
public:
    virtual ~ContactListener() = default;

    /// A trigger pair started touching in this step.
    virtual void OnTriggerEnter(const ContactEvent& /*event*/) {}
    /// A trigger pair is still touching (every step after the enter one).
    virtual void OnTriggerStay(const ContactEvent& /*event*/) {}
    /// A trigger pair stopped touching, or one side was removed or disabled since the last step.
    virtual void OnTriggerExit(const ContactEvent& /*event*/) {}
    /// Two solid colliders started touching in this step.
    virtual void OnCollisionEnter(const ContactEvent& /*event*/) {}
};

}  // namespace dm::engine::physics
