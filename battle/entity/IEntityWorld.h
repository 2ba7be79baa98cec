#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector2.h"

#include <string_view>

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
    /// Fighters' views draw these; other views ignore them.
    virtual void SetGhost(bool) {}
    virtual void SetStealth(bool) {}
    /// Animator parameters; views without an animator ignore them.
    virtual void SetAnimFloat(std::string_view, float) {}
    virtual void SetAnimBool(std::string_view, bool) {}
    virtual void SetAnimInteger(std::string_view, int) {}
    virtual void SetAnimTrigger(std::string_view) {}
    virtual void ResetAnimTrigger(std::string_view) {}
    /// The hit reaction of a fighter's view, along a unit (or zero) direction; other views ignore it.
    virtual void BeHit(dm::engine::fixmath::FloatVector2) {}
    /// The entity the view is bound to; none when unbound or destroyed.
    virtual Entity* BoundEntity() const { return nullptr; }
    /// The bound entity as T, or none.
    template <typename T>
    T* GetEntity() const
    {
        return dynamic_cast<T*>(BoundEntity());
    }
};

/// The hit-stop buff that holds an entity; its clock runs while the entity is paused.
class IStiffBuff
{
public:
    virtual ~IStiffBuff() = default;
    virtual void Simulate(dm::engine::fixmath::Fixed dt) = 0;
};

}  // namespace GamePlay
