#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"

#include <functional>
#include <memory>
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
    /// The entity initialises again while it keeps its view: a new snapshot ring, events again, a snap.
    virtual void Initialize() = 0;
    /// The view snaps to the entity's pose, dropping interpolation.
    virtual void ForceTransform() = 0;
    /// The model of that template (a short name resolved through the template lookup when
    /// `getFullPath`); an empty path keeps the model. Then, for the second form, its local scale and place.
    virtual void LoadModel(std::string_view path, bool getFullPath) = 0;
    virtual void SetModel(dm::engine::fixmath::FloatVector3 scale,
                          dm::engine::fixmath::FloatVector3 position) = 0;
    /// Fighters' views draw these; other views ignore them.
    virtual void SetGhost(bool value) = 0;
    virtual void SetStealth(bool value) = 0;
    /// Animator parameters; views without an animator ignore them.
    virtual void SetAnimFloat(std::string_view name, float value) = 0;
    virtual void SetAnimBool(std::string_view name, bool value) = 0;
    virtual void SetAnimInteger(std::string_view name, int value) = 0;
    virtual void SetAnimTrigger(std::string_view name) = 0;
    virtual void ResetAnimTrigger(std::string_view name) = 0;
    /// The hit reaction of a fighter's view, along a unit (or zero) direction; other views ignore it.
    virtual void BeHit(dm::engine::fixmath::FloatVector2 direction) = 0;
    /// The entity the view is bound to; none when unbound or destroyed.
    virtual Entity* BoundEntity() const = 0;
    /// The bound entity as T, or none.
    template <typename T>
    T* GetEntity() const
    {
        return dynamic_cast<T*>(BoundEntity());
    }
};

/// Makes the view of an entity from its appearPath, bound to it, when the battle is drawn (a context slot
/// the battle presentation fills, EntityViews::Current()); without one entities have no views and the
/// battle runs exactly as it does with them.
struct EntityViews
{
    std::function<std::shared_ptr<IAppearance>(Entity& entity)> make;

    /// The calling thread's battle's, or none.
    static EntityViews* Current();
};

/// The hit-stop buff that holds an entity; its clock runs while the entity is paused.
class IStiffBuff
{
public:
    virtual ~IStiffBuff() = default;
    virtual void Simulate(dm::engine::fixmath::Fixed dt) = 0;
};

}  // namespace GamePlay
