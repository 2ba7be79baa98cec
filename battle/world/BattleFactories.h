#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector3.h"
#include "engine/loop/Routine.h"
#include "engine/physics/PhysicsHandles.h"

#include "battle/entity/Actor.h"
#include "battle/entity/GameWorldFactory.h"
#include "battle/world/PlayerStaticData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace GamePlay::World
{

class GameWorld;
class ITussockyPlant;
class WComponent;

/// How the world makes the objects of the higher battle targets without knowing their classes: the
/// targets that define heroes, monsters and runners register these at battle set-up, in the battle
/// context's slot (BattleContext::Current().Slot<BattleFactories>()). An empty entry makes nothing.
struct BattleFactories
{
    /// The hero of one participant, made, named, scaled and set up from its record, its scene position
    /// at `parking` until it spawns; its Init has joined the world's entity control. Null refuses the
    /// participant (the world logs it and goes on without it).
    std::function<std::shared_ptr<Actor>(GameWorld& world, const PlayerStaticData& data,
                                         dm::engine::fixmath::FloatVector3 parking)>
        player;

    /// A hero's HUD and, for a bot, its brain: what PlayerControl::InitPlayers does for each hero.
    std::function<void(GameWorld& world, Actor& player, const PlayerStaticData& data)> initPlayer;

    /// One monster of monster-map row `tableID`, wave `group`, place `index` in the wave, with that guid,
    /// made at `position` (z already moved back), set up and given its HUD; it starts acting at once when
    /// `go`. It implements IMonsterParts. Null refuses it.
    std::function<std::shared_ptr<Actor>(GameWorld& world, std::int32_t tableID, std::int32_t group,
                                         std::int32_t index, dm::engine::fixmath::FloatVector3 position,
                                         bool go, std::int64_t guid)>
        monster;

    /// The match runner of a match type (GameWorldFactory::RunnerFor names the kind). Null, or no
    /// factory, refuses the world.
    std::function<std::shared_ptr<WComponent>(GameWorld& world, RunnerKind kind)> runner;

    /// The interlude that the replay waits for before making the new world; empty waits for nothing.
    std::function<dm::engine::loop::Routine()> replayInterlude;

    /// The plant a grass collider belongs to, or none (the level registers it).
    std::function<ITussockyPlant*(dm::engine::physics::ColliderHandle)> plantOf;

    /// The heal road of the damage maths (the combat target registers it); without one a heal is
    /// applied to the actor as one Return entry of the value.
    std::function<void(Actor& actor, dm::engine::fixmath::Fixed value, std::int64_t casterId)> returnBlood;

    /// The hero's position confirmed by the server at that frame, when its input record holds one (the
    /// player target registers it; the sync-info sender falls back to the current position).
    std::function<std::optional<dm::engine::fixmath::FixedVector2>(Actor& player, std::int32_t frame)>
        confirmedPosition;
};

}  // namespace GamePlay::World
