/*
 * Advances tasks in passes: the frame driver calls one, and the tasks whose wait it serves run on
 * until they suspend again or end. Start binds a routine to a slot and runs it at once; BeginWait
 * notes what a task waits for, and Pass tests that note with its caller's condition. Ended tasks
 * leave stale ids in order_, which Compact removes once passing_ is back to zero, so nested calls
 * can't shift the list under a loop. A per-thread pool keeps frame memory by size class.
 */
#include "engine/loop/CoroutineRunner.h"

#include "engine/platform/LogConsole.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iostream>
#include <string>

namespace dm::engine::loop
{

namespace
{

// Time comparisons allow for the rounding of summed frame deltas, so 15 frames of 1/30 s make 0.5 s.
constexpr double kTimeSlack = 1e-9;

}  // namespace

namespace detail
{

namespace
{

// Frames are kept by size rounded up to a class; a class keeps at most kKeptPerClass frames.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 16;
constexpr std::size_t kKeptPerClass = 32;

struct FramePool
{
    std::array<std::array<void*, kKeptPerClass>, kClasses> kept{};
    std::array<std::size_t, kClasses> counts{};

    ~FramePool();
};

// Set once the thread's pool is gone (a frame freed during the thread's exit goes straight back).
thread_local bool t_poolGone = false;
thread_local FramePool t_pool;

FramePool::~FramePool()
{
    for (std::size_t c = 0; c < kClasses; ++c)
    {
        for (std::size_t i = 0; i < counts[c]; ++i)
        {
            ::operator delete(kept[c][i]);
        }
        counts[c] = 0;
    }
    // The flag has no destructor, so it can still be read after the pool itself is destroyed.
    t_poolGone = true;
}

// The class of a frame size, or kClasses for a frame too big to keep.
std::size_t ClassOf(std::size_t size)
{
    // Sizes 1 to 64 give class 0, 65 gives 1 and 1024 gives 15; from 1025 on the result is
    // kClasses. Zero is handled apart because size - 1 would wrap.
    return size == 0 ? 0 : std::min((size - 1) / kClassBytes, kClasses);
}

}  // namespace

void* AllocateFrame(std::size_t size)
{
    const std::size_t c = ClassOf(size);
    if (c >= kClasses || t_poolGone)
    {
        return ::operator new(size);
    }
    FramePool& pool = t_pool;
    if (pool.counts[c] > 0)
    {
        return pool.kept[c][--pool.counts[c]];
    }
    // The full class size is allocated because the block may later serve a larger frame of its
    // class: 100 bytes take a 128-byte block.
    return ::operator new((c + 1) * kClassBytes);
}

// Tops each class up to the wanted count and leaves fuller ones alone. With 2 per class, an empty
// pool gets 32 blocks, 17408 bytes in all.
void StockFrames(std::size_t perClass)
{
    if (t_poolGone)
    {
        return;
    }
    FramePool& pool = t_pool;
    const std::size_t wanted = std::min(perClass, kKeptPerClass);
    for (std::size_t c = 0; c < kClasses; ++c)
    {
        while (pool.counts[c] < wanted)
        {
            pool.kept[c][pool.counts[c]++] = ::operator new((c + 1) * kClassBytes);
        }
    }
}

// The size must be the one given to AllocateFrame, since it alone decides which class the block
// joins.
void FreeFrame(void* frame, std::size_t size) noexcept
{
    const std::size_t c = ClassOf(size);
    if (c >= kClasses || t_poolGone)
    {
        ::operator delete(frame);
        return;
    }
    FramePool& pool = t_pool;
    if (pool.counts[c] < kKeptPerClass)
    {
        pool.kept[c][pool.counts[c]++] = frame;
        return;
    }
    ::operator delete(frame);
}

// Stamps the wait with the frame number, which ResumeFrame compares, and the pass number, which
// the fixed-step and end-of-frame passes compare. Seconds counts scaled time, so a time scale of
// zero holds it back; RealSeconds does not.
void BeginWait(TaskState& state, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
               std::function<bool()> predicate)
{
    const scene::FrameTime& time = state.runner->world_.Time();
    state.leaf = leaf;
    state.wait = kind;
    state.predicate = std::move(predicate);
    state.frameStamp = time.frameCount;
    state.passStamp = state.runner->pass_;
    if (kind == WaitKind::Seconds)
    {
        state.until = time.time + seconds;
    }
    else if (kind == WaitKind::RealSeconds)
    {
        state.until = time.realtimeSinceStartup + seconds;
    }
}

}  // namespace detail

CoroutineRunner::CoroutineRunner(scene::World& world, platform::LogConsole* console)
    : world_(world), console_(console)
{
    // A task first started late in play (a match's end) finds a frame of its size kept.
    detail::StockFrames(kStockedFrames);
}

CoroutineRunner::~CoroutineRunner()
{
    for (auto& slot : slots_)
    {
        // Finish clears root, so the kept slots of ended tasks are skipped here.
        if (slot && slot->state.root)
        {
            slot->state.root.destroy();
        }
    }
}

CoroutineId CoroutineRunner::Start(Routine routine, scene::Component* owner)
{
    if (owner != nullptr &&
        (world_.Resolve(owner->Id()) != owner || !owner->GetGameObject().ActiveInHierarchy()))
    {
        return {};
    }
    Routine::Handle handle = routine.Release();
    if (!handle)
    {
        return {};
    }
    scene::HandleAllocator::Handle h = handles_.Acquire();
    // The slots hold pointers, so a Start made inside a running task can grow the vector without
    // moving a Task that a caller or a promise still points to.
    slots_.resize(handles_.Capacity());
    if (!slots_[h.index])
    {
        slots_[h.index] = std::make_unique<Task>();
    }
    Task& task = *slots_[h.index];
    task.index = h.index;
    task.generation = h.generation;
    task.state = TaskState{};
    task.state.runner = this;
    task.state.root = handle;
    task.state.leaf = handle;
    task.owner = owner;
    task.hasOwner = owner != nullptr;
    // Counted before the first resume, so a deactivation during that first run already ends the
    // task.
    task.ownerDeactivations = owner != nullptr ? owner->GetGameObject().Deactivations() : 0;
    handle.promise().state = &task.state;
    CoroutineId id{h.index, h.generation};
    order_.push_back(id);
    ++live_;
    Resume(task);
    return IsRunning(id) ? id : CoroutineId{};
}

CoroutineRunner::Task* CoroutineRunner::Live(CoroutineId id) const
{
    return handles_.IsLive(id.index, id.generation) ? slots_[id.index].get() : nullptr;
}

bool CoroutineRunner::IsRunning(CoroutineId id) const
{
    return Live(id) != nullptr;
}

void CoroutineRunner::Stop(CoroutineId id)
{
    if (!IsRunning(id))
    {
        return;
    }
    Task& task = *slots_[id.index];
    // A coroutine must not be destroyed while it executes, so a running task is only marked, and
    // Resume finishes it when control comes back.
    if (task.state.running)
    {
        task.state.stopRequested = true;
        return;
    }
    Finish(task);
}

void CoroutineRunner::StopAll(const scene::Component& owner)
{
    ++passing_;  // keep order_ still while walking it
    for (std::size_t i = 0; i < order_.size(); ++i)
    {
        Task* task = Live(order_[i]);
        if (task != nullptr && task->hasOwner && task->owner.Id() == owner.Id())
        {
            Stop(order_[i]);
        }
    }
    --passing_;
    if (passing_ == 0)
    {
        Compact();
    }
}

void CoroutineRunner::StopAll()
{
    ++passing_;
    for (std::size_t i = 0; i < order_.size(); ++i)
    {
        Stop(order_[i]);
    }
    --passing_;
    if (passing_ == 0)
    {
        Compact();
    }
}

bool CoroutineRunner::OwnerGone(const Task& task) const
{
    if (!task.hasOwner)
    {
        return false;
    }
    scene::Component* owner = task.owner.Get();
    // Comparing counts, not the present active state, also catches an object switched off and on
    // again between two checks.
    return owner == nullptr || owner->GetGameObject().Deactivations() != task.ownerDeactivations;
}

void CoroutineRunner::Resume(Task& task)
{
    TaskState& s = task.state;
    // The old wait is cleared before the run, because the run may record a new one through
    // BeginWait.
    s.wait = WaitKind::None;
    s.predicate = nullptr;
    s.running = true;
    ++passing_;
    s.leaf.resume();
    --passing_;
    s.running = false;
    if (s.done || s.stopRequested || OwnerGone(task))
    {
        Finish(task);
    }
}

void CoroutineRunner::Finish(Task& task)
{
    // Copied out before the handle is released. Destroying the frame can run destructors that call
    // back into the runner; by then this id is stale, and a Start there may take over the slot.
    std::exception_ptr error = task.state.error;
    std::coroutine_handle<> root = task.state.root;
    task.state.root = {};
    task.owner = {};
    --live_;
    holes_ = true;
    handles_.Release(task.index);
    if (root)
    {
        root.destroy();  // a suspended frame (or a finished one) only
    }
    if (error)
    {
        std::string what = "unknown exception";
        try
        {
            std::rethrow_exception(error);
        }
        catch (const std::exception& e)
        {
            what = e.what();
        }
        catch (...)
        {
        }
        if (console_ != nullptr)
        {
            console_->LogException("coroutine ended by an exception: " + what, "");
        }
        else
        {
            std::cerr << "coroutine ended by an exception: " << what << '\n';
        }
    }
    if (passing_ == 0)
    {
        Compact();
    }
}

template <class Ready>
void CoroutineRunner::Pass(Ready&& ready)
{
    std::uint64_t pass = ++pass_;  // waits begun during this pass get `pass` and wait for the next one
    if (order_.empty())
    {
        // No task: all a pass would do is the compaction's clearing of the mark.
        if (passing_ == 0)
        {
            holes_ = false;
        }
        return;
    }
    ++passing_;
    std::size_t n = order_.size();  // started during the pass: not resumed in it
    for (std::size_t i = 0; i < n; ++i)
    {
        Task* live = Live(order_[i]);
        if (live == nullptr)
        {
            continue;
        }
        Task& task = *live;
        // Checked before the wait, so a task whose owner is gone ends in whichever pass comes
        // first, even one that would not resume it.
        if (OwnerGone(task))
        {
            Finish(task);
            continue;
        }
        if (ready(task.state, pass))
        {
            Resume(task);
        }
    }
    --passing_;
    if (passing_ == 0)
    {
        Compact();
    }
}

void CoroutineRunner::ResumeFixedStep()
{
    // In pass 7, a wait stamped 6 resumes, while one begun during the pass is stamped 7 and stays
    // for a later pass. A task can thus advance once in each of a frame's fixed steps.
    Pass([](const TaskState& s, std::uint64_t pass)
         { return s.wait == WaitKind::FixedStep && s.passStamp < pass; });
}

void CoroutineRunner::ResumeFrame()
{
    const scene::FrameTime& time = world_.Time();
    Pass(
        [&time](TaskState& s, std::uint64_t)
        {
            if (s.frameStamp >= time.frameCount)
            {
                return false;  // never in the frame the wait began
            }
            switch (s.wait)
            {
                case WaitKind::Frame:
                    return true;
                case WaitKind::Seconds:
                    return time.time + kTimeSlack >= s.until;
                case WaitKind::RealSeconds:
                    return time.realtimeSinceStartup + kTimeSlack >= s.until;
                case WaitKind::Until:
                    // A wait without a predicate counts as satisfied.
                    return !s.predicate || s.predicate();
                default:
                    return false;
            }
        });
}

void CoroutineRunner::ResumeEndOfFrame()
{
    Pass([](const TaskState& s, std::uint64_t pass)
         { return s.wait == WaitKind::EndOfFrame && s.passStamp < pass; });
}

void CoroutineRunner::SweepOwners()
{
    // No task is ever ready here, which leaves just Pass's owner check at work.
    Pass([](const TaskState&, std::uint64_t) { return false; });
}

void CoroutineRunner::Compact()
{
    if (!holes_)
    {
        return;
    }
    // The removal keeps the order of the remaining ids, on which resuming in start order depends.
    order_.erase(
        std::remove_if(order_.begin(), order_.end(), [this](CoroutineId id) { return Live(id) == nullptr; }),
        order_.end());
    holes_ = false;
}

}  // namespace dm::engine::loop
