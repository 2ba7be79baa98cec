#pragma once

#include "engine/loop/CoroutineRunner.h"
#include "engine/loop/Routine.h"
#include "engine/loop/TweenManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dm::engine::loop
{
class FrameLoop;
}

namespace GamePlay
{
class BattleContext;
}

namespace GamePlay::World
{

/// The battle's own delayed calls, tweens and frame-stepped tasks (the task host of the battle), on the
/// engine's loop of the context (BattleEngine). Everything started here belongs to the battle:
/// BattleManager::QuitMatch, Replay and GameWorld::Dispose cancel it, so nothing runs against a world
/// that is gone. Handles are generation-checked: one from before a cancel is stale and does nothing.
/// Without a loop nothing timed can start (a log line says so). A context slot; main thread.
class BattleScheduler
{
public:
    struct CallId
    {
        dm::engine::loop::TweenId tween;
        std::uint32_t epoch = 0;
        bool IsNull() const { return tween.IsNull(); }
    };

    explicit BattleScheduler(BattleContext& context);
    ~BattleScheduler();
    BattleScheduler(const BattleScheduler&) = delete;
    BattleScheduler& operator=(const BattleScheduler&) = delete;

    /// Calls `call` after `seconds` of scaled time (real time with `unscaled`).
    CallId DelayedCall(float seconds, std::function<void()> call, bool unscaled = false);
    void Cancel(CallId id);
    /// Makes a tween of the loop's tween manager the battle's, so cancels end it too.
    dm::engine::loop::TweenId Adopt(dm::engine::loop::TweenId tween);
    /// Ends every delayed call and adopted tween of the battle.
    void CancelCalls();

    /// Starts a task (it runs at once up to its first wait); null without a loop.
    dm::engine::loop::CoroutineId StartTask(dm::engine::loop::Routine routine);
    void StopTask(dm::engine::loop::CoroutineId id);
    /// Ends every task started here; a task that calls it ends at its next wait.
    void StopTasks();
    bool IsRunning(dm::engine::loop::CoroutineId id) const;

    /// CancelCalls and StopTasks.
    void CancelAll();

private:
    dm::engine::loop::FrameLoop* Loop() const;

    BattleContext& context_;
    // Shared with the calls in flight, so one that outlives the scheduler reads a live counter.
    std::shared_ptr<std::uint32_t> epoch_ = std::make_shared<std::uint32_t>(1);
    std::vector<dm::engine::loop::TweenId> adopted_;
    std::vector<dm::engine::loop::CoroutineId> tasks_;
};

}  // namespace GamePlay::World
