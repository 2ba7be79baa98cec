#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector3.h"

#include "battle/entity/StateHasher.h"

#include <cstdint>
#include <memory>
#include <string>

namespace GamePlay
{

class Entity;

/// The ability events a monster raises on its runners; the numbers are the ability system's own.
enum class MonsterAbilityEvent : std::int32_t
{
    OnPhysicsHit = 32,
    OnDashPhysicsHit = 33,
    OnOwnerDied = 301,
    OnOwnerTakeDamage = 302,
    OnOwnerAttackStart = 306,
};

/// The behaviour flags of an ability the managers and tree tasks test (the ability system's numbers).
namespace AbilityBehavior
{
inline constexpr std::int32_t NO_TARGET = 4;
inline constexpr std::int32_t UNIT_TARGET = 8;
inline constexpr std::int32_t IMMEDIATE = 2048;
inline constexpr std::int32_t ATTACK = 32768;
inline constexpr std::int32_t CANT_BREAK = 65536;
inline constexpr std::int32_t ABNORMAL = 131072;

inline bool Has(std::int32_t behavior, std::int32_t flag)
{
    return (behavior & flag) != 0;
}
}  // namespace AbilityBehavior

/// The target of a cast or an event: a unit, a bare point, or nothing.
struct AbilityTarget
{
    Entity* unit = nullptr;
    dm::engine::fixmath::FloatVector3 point;
    bool isSet = false;

    static AbilityTarget None() { return {}; }
    static AbilityTarget Unit(Entity& unit);
    static AbilityTarget Point(float x, float y) { return {nullptr, {x, y, 0.0f}, true}; }
};

/// One ability of a monster as its ability manager and tree tasks see it. The ability system gives
/// the real runner behind it (AbilitySystem::AbilityRunner); tests give fixtures.
class IAbilityRunner
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    virtual ~IAbilityRunner() = default;

    // The ability's data.
    virtual const std::string& Name() const = 0;
    /// Low 0, Medium 1, High 2.
    virtual std::int32_t Priority() const = 0;
    virtual std::int32_t Behavior() const = 0;
    virtual Fixed SpCost() const = 0;
    virtual float CastRange() const = 0;
    /// The configured cooldown in seconds (not the time left).
    virtual float CooldownSetting() const = 0;

    // The runner's state.
    /// Not cooling down, not running and casts left.
    virtual bool castable() const = 0;
    virtual bool isRunning() const = 0;
    virtual bool isBackswing() const = 0;
    /// Casts begun since the runner's last reset.
    virtual std::int32_t castableCount() const = 0;

    virtual void SetTarget(const AbilityTarget& target) = 0;
    virtual void Cast() = 0;
    virtual void Break() = 0;
    virtual void OnSimulate(Fixed dt) = 0;
    /// The actions the ability lists for the event, at the target (an unset target is none).
    virtual void TriggerEvent(MonsterAbilityEvent event, const AbilityTarget& target) = 0;
    virtual void PasueAllDrawArea(bool pause) = 0;
    virtual void Destroy() = 0;
    /// The runner's counters, for the world state hash.
    virtual void FoldState(StateHasher&) const {}
};

/// One application of a modifier to a monster as its modifier manager sees it.
class IModifierRunner
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    virtual ~IModifierRunner() = default;

    /// The modifier record it runs: the same object means the same modifier.
    virtual const void* Data() const = 0;
    virtual const std::string& Name() const = 0;
    virtual bool isActive() const = 0;
    virtual void SetTarget(const AbilityTarget& target) = 0;
    virtual void Apply() = 0;
    virtual void Unapply() = 0;
    virtual void Restart() = 0;
    virtual void OnAttack() = 0;
    virtual void ApplyProperties() = 0;
    virtual void OnSimulate(Fixed dt) = 0;
    /// An unset target gives the event to the runner's own target.
    virtual void TriggerEvent(MonsterAbilityEvent event, const AbilityTarget& target) = 0;
    /// Unapplies and lets go of everything.
    virtual void Destroy() = 0;
    virtual void FoldState(StateHasher&) const {}
};

/// A modifier record handed to a modifier manager, and how a runner of it is made.
class IModifierData
{
public:
    virtual ~IModifierData() = default;
    virtual const void* Data() const = 0;
    virtual const std::string& Name() const = 0;
    virtual bool isStackable() const = 0;
    /// A runner of the modifier from the caster on the owner, initialised but not applied.
    virtual std::shared_ptr<IModifierRunner> MakeRunner(Entity* caster, Entity& owner) const = 0;
};

}  // namespace GamePlay
