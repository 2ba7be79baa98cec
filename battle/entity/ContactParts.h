#pragma once

#include "engine/fixmath/FixedVector2.h"

namespace GamePlay
{

class Actor;

// What a contact handler asks of the behaviour bound to the other collider (ActorContext::behaviourOf).

/// A collider that belongs to an actor without being the actor's own body (a hero's damage, melee or
/// pickup collider, a monster's damage collider).
class IActorCollider
{
public:
    virtual ~IActorCollider() = default;
    virtual Actor* ColliderOwner() const = 0;
    /// Where the collider's own scene object stands.
    virtual dm::engine::fixmath::FixedVector2 ColliderPosition() const = 0;
};

/// A collectable pickup (experience, items); the map-object target implements it.
class ICollectable
{
public:
    virtual ~ICollectable() = default;
    virtual void OnCollectabled(Actor& hero) = 0;
};

/// An explosion's area; the map-object target implements it.
class IExplosion
{
public:
    virtual ~IExplosion() = default;
    /// The hero whose explosion it is, or none.
    virtual Actor* m_owner() const = 0;
};

}  // namespace GamePlay
