#pragma once

#include "engine/fixmath/FixedVector2.h"

#include <cstdint>

namespace GamePlay
{
class Actor;
}

namespace GamePlay::World
{

/// What the world asks of the match runner of a higher target beyond its WComponent life cycle.
class IMatchRunner
{
public:
    virtual ~IMatchRunner() = default;
    /// The Match row's team count when the runner is a PvP runner; 0 otherwise (also for solo PvP).
    virtual std::int32_t PvpTeamCount() const { return 0; }
    /// The runner's end (the hero trial's quit box ends the match this way).
    virtual void MatchEnd() {}
    /// The runner's quit with a LeaveMatchType number.
    virtual void MatchQuit(std::int32_t /*leaveMatchType*/) {}
};

/// A projectile as the session's registries see it (the projectile base implements it).
class IBattleProjectile
{
public:
    virtual ~IBattleProjectile() = default;
    /// Player discs go to their own registry.
    virtual bool IsPlayerDisc() const = 0;
    /// Back to its pool, with its vanish effect when asked; it unregisters itself.
    virtual void GameObjectRecycle(bool vanish) = 0;
};

/// A short-lived effect object that the round clean-up returns to its pool (fire, slime).
class IRecyclable
{
public:
    virtual ~IRecyclable() = default;
    virtual void Recycle() = 0;
};

/// What the monster control asks of a monster beyond the actor.
class IMonsterParts
{
public:
    virtual ~IMonsterParts() = default;
    /// The monster starts acting.
    virtual void Go() = 0;
};

/// A thrown disc that sees into tall grass for its owner (its position is the entity's).
class ISightDisc
{
public:
    virtual ~ISightDisc() = default;
    /// The hero whose disc it is, or none.
    virtual Actor* SightOwner() const = 0;
    virtual dm::engine::fixmath::FixedVector2 SightPosition() const = 0;
};

/// A patch of tall grass as the tall-grass control sees it.
class ITussockyPlant
{
public:
    virtual ~ITussockyPlant() = default;
    virtual bool isTransparent() const = 0;
    virtual void isTransparent(bool value) = 0;
    /// Applies the see-through state to the plant's rendering.
    virtual void CheckTransparent() = 0;
};

}  // namespace GamePlay::World
