#pragma once

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/HandleAllocator.h"
#include "engine/scene/Ref.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace dm::engine::platform
{
class LogConsole;
}

namespace dm::engine::scene
{
class World;
}

namespace dm::engine::loop
{

/// Generation-checked handle of a started task; zero is null.
struct CoroutineId
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const CoroutineId&) const = default;
};

/// Runs frame-stepped tasks. A task with an owner component ends when the owner is destroyed or its
/// object stops being active in the hierarchy (disabling the component alone does not stop it); a
/// task without an owner runs until it ends or is stopped. Tasks resume in the order they started.
/// Main thread only.
class CoroutineRunner
{
public:
    /// Frames of each kept size made with a runner (once a thread).
    static constexpr std::size_t kStockedFrames = 2;

    /// `world` gives the frame's times; `console` (may be null: stderr) hears exceptions that end a task.
    explicit CoroutineRunner(scene::World& world, platform::LogConsole* console = nullptr);
    ~CoroutineRunner();
    CoroutineRunner(const CoroutineRunner&) = delete;
    CoroutineRunner& operator=(const CoroutineRunner&) = delete;

    /// Runs `routine` at once up to its first wait. Null when it already ended, or when `owner` is
    /// destroyed or inactive (then it does not run at all).
    CoroutineId Start(Routine routine, scene::Component* owner = nullptr);
    /// Ends the task (its frame is destroyed; a running one ends at its next wait). Stale ids are ignored.
    void Stop(CoroutineId id);
    /// Ends every task of `owner`.
    void StopAll(const scene::Component& owner);
    /// Ends every task.
    void StopAll();
    bool IsRunning(CoroutineId id) const;
    std::size_t Count() const { return live_; }

    // Frame driver side: one pass each, in the frame's order.
    void ResumeFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();
    /// Ends the tasks whose owners went away.
    void SweepOwners();

private:
    friend void detail::BeginWait(TaskState&, std::coroutine_handle<>, WaitKind, double,
                                  std::function<bool()>);

    struct Task
    {
        TaskState state;
        scene::Ref<scene::Component> owner;
        bool hasOwner = false;
        std::uint64_t ownerDeactivations = 0;
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };

    bool OwnerGone(const Task& task) const;
    Task* Live(CoroutineId id) const;
    void Resume(Task& task);
    void Finish(Task& task);
    template <class Ready>
    void Pass(Ready&& ready);
    void Compact();

    scene::World& world_;
    platform::LogConsole* console_;
    scene::HandleAllocator handles_;
    std::vector<std::unique_ptr<Task>> slots_;  // indexed by handle index; kept for reuse
    std::vector<CoroutineId> order_;            // tasks in start order; ended ones stay until compacted
    std::size_t live_ = 0;
    std::uint64_t pass_ = 1;
    int passing_ = 0;
    bool holes_ = false;
};

}  // namespace dm::engine::loop
