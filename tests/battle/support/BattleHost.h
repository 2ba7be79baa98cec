#pragma once

#include "engine/loop/FrameLoop.h"
#include "engine/platform/VirtualClock.h"
#include "engine/scene/World.h"

#include "core/util/FixedStep.h"

#include "battle/entity/BattleContext.h"

#include <cstdint>
#include <string_view>

namespace GamePlay::World
{
class GameWorld;
}

namespace GamePlay::Scenario
{

/// The seconds of one battle step; a scenario's frame is one step.
inline constexpr float kStep = dm::core::kFixedStepSeconds;

struct BattleHostDef
{
    std::uint32_t seed = 1;
    /// What the battle's server clock answers.
    std::int64_t serverTime = 1'000'000;
    /// The virtual clock's frame and the loop's fixed step are one battle step; without, the engine's own.
    bool battleSteps = true;
};

/// What every scenario battle stands on: the scene world, a virtual clock, the engine loop over them
/// and the battle context bound to the calling thread, with the loop and the server clock in the
/// battle's engine slot. The battle goes before the loop and the scene it runs on (its slots are
/// cleared first).
class BattleHost
{
public:
    explicit BattleHost(const BattleHostDef& def = {});
    ~BattleHost();
    BattleHost(const BattleHost&) = delete;
    BattleHost& operator=(const BattleHost&) = delete;

    BattleContext& Context() { return context_; }
    const BattleContext& Context() const { return context_; }
    dm::engine::scene::World& Scene() { return scene_; }
    const dm::engine::scene::World& Scene() const { return scene_; }
    dm::engine::platform::VirtualClock& Clock() { return clock_; }
    dm::engine::loop::FrameLoop& Loop() { return loop_; }
    /// Frames of the loop (with battle steps, each one logic step).
    void Frames(int count = 1);

    /// The session's world over the matchers registered so far, as the battle scene makes it: attached
    /// to the loop and set up (unless `session` is false: the world alone), in transition, then made.
    /// Throws, naming `who`, when it is not made.
    World::GameWorld& MakeWorld(std::string_view who, bool session = true);

    /// The battle's slots, cleared twice (a slot's tear-down may make another).
    void ClearSlots();

private:
    dm::engine::scene::World scene_;
    dm::engine::platform::VirtualClock clock_;
    dm::engine::loop::FrameLoop loop_;
    BattleContext context_;
    BattleContextScope bound_;
};

}  // namespace GamePlay::Scenario
