#pragma once

#include "engine/fixmath/FixedVector2.h"

#include "tests/battle/ai/scenario/BotArena.h"
#include "tests/battle/ai/scenario/BotLevels.h"

#include <memory>

namespace GamePlay
{
class Entity;
}

namespace bot_scenario
{

/// A bot arena whose brains a test drives itself: the field level, hero 0 the local player, every
/// other hero a bot with its brain switched off (no frame hook, no state steps), the bearings period
/// over and the interest factors at 1, so a test sets up perception and calls the brain's operations.
class BrainBench
{
public:
    explicit BrainBench(int heroes = 3, BotArenaDef def = {});

    BotArena& Arena() { return *arena_; }
    GamePlay::Player& Hero(int index) { return arena_->Hero(index); }
    GamePlay::PlayerAI& Brain(int index);
    /// Puts a hero at (x, y) facing (fx, fy).
    void Put(int index, float x, float y, float fx = 0.0f, float fy = 1.0f);
    /// Starts the hero's throw cooldown (its throw is not ready for that long).
    void ThrowNotReady(int index, float seconds = 5.0f);
    /// A plain entity of the world at a point (a pickup, an explosion, a fire).
    GamePlay::Entity& Thing(float x, float y);
    /// One scan and one state choice.
    void Think(int bot);

private:
    std::unique_ptr<BotArena> arena_;
};

}  // namespace bot_scenario
