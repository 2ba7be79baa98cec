#pragma once

#include "engine/fixmath/FixedVector2.h"
#include "engine/physics/PhysicsHandles.h"

#include "generated/tables/CoreRecords.h"

#include <cstddef>
#include <functional>
#include <span>

namespace GamePlay
{

class Entity;

/// An experience pickup in play, as a bot scans it.
struct BotPickup
{
    Entity* entity = nullptr;
    float expValue = 0.0f;
};

/// A hero's disc in play, as a bot scans it.
struct BotDisc
{
    Entity* entity = nullptr;
    /// The thrower, or none.
    Entity* owner = nullptr;
    /// Lying on the floor.
    bool dropped = false;
    /// Kept in fixed point: the brain normalises it before turning it to float.
    dm::engine::fixmath::FixedVector2 velocity;
    /// It carries the ExplosiveDisc or MultiDisc powerup.
    bool explosive = false;
};

/// What the bots ask of the higher battle targets, registered at battle set-up in the battle context's
/// slot (BattleContext::Current().Slot<BotServices>()). An empty entry gives the stated fallback.
struct BotServices
{
    /// The Match row of the PvP match being played (the PvP runner's tableMatch); without it (or when
    /// it answers none) the row named by the world static information of the current match type.
    std::function<const MatchCfg*()> pvpMatchRow;
    /// The experience pickups of the match's drop rule, written into `out` (as many as fit); the count
    /// written. Without it the bots see no pickups.
    std::function<std::size_t(std::span<BotPickup> out)> expPickups;
    /// The discs of BattleManager::activeDiscs written into `out` in their order (as many as fit); the
    /// count written. Without it the bots see no discs.
    std::function<std::size_t(std::span<BotDisc> out)> activeDiscs;
    /// How far a plant collider is bent (the plant's tilt factor); without it every plant stands (0).
    std::function<float(dm::engine::physics::ColliderHandle plant)> plantTilt;

    static BotServices& Current();
    /// The entry's answer or its fallback.
    const MatchCfg* PvpMatchRow() const;
    std::size_t ExpPickups(std::span<BotPickup> out) const { return expPickups ? expPickups(out) : 0; }
    std::size_t ActiveDiscs(std::span<BotDisc> out) const { return activeDiscs ? activeDiscs(out) : 0; }
    float PlantTilt(dm::engine::physics::ColliderHandle plant) const
    {
        return plantTilt ? plantTilt(plant) : 0.0f;
    }
};

}  // namespace GamePlay
