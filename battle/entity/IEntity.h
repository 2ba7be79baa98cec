#pragma once

namespace GamePlay
{

class Entity;
class IEntityWorld;

/// An object that belongs to a battle world.
class IEntity
{
public:
    virtual ~IEntity() = default;
    /// The world it belongs to; none outside a battle and after Dispose.
    virtual IEntityWorld* m_world() const = 0;
};

/// A component bound to an entity.
class IEComponent
{
public:
    virtual ~IEComponent() = default;
    /// The owning entity; none for a component of the world, and after Dispose.
    virtual Entity* m_entity() const = 0;
};

}  // namespace GamePlay
