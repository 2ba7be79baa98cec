#pragma once

#include "engine/fixmath/Fixed.h"

namespace GamePlay
{

class Entity;

/// What an entity needs of the battle world: its entity registry, which only references entities.
class IEntityWorld
{
public:
    virtual ~IEntityWorld() = default;
    /// Appends unless already registered.
    virtual void AddEntity(Entity* et) = 0;
    virtual void RemoveEntity(Entity* et) = 0;
};

/// The presentation object bound to an entity.
class IAppearance
{
public:
    virtual ~IAppearance() = default;
    virtual void OnLateSimulate(dm::engine::fixmath::Fixed dt) = 0;
    virtual void DoUpdate(dm::engine::fixmath::Fixed dt) = 0;
    virtual void OnReset() = 0;
    virtual void PauseAnim(bool pause) = 0;
    virtual void SetActive(bool value) = 0;
    virtual void Dispose() = 0;
};

/// The hit-stop buff that holds an entity; its clock runs while the entity is paused.
class IStiffBuff
{
public:
    virtual ~IStiffBuff() = default;
    virtual void Simulate(dm::engine::fixmath::Fixed dt) = 0;
};

}  // namespace GamePlay
