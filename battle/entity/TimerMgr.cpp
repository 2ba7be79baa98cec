#include "battle/entity/TimerMgr.h"

#include "battle/entity/BattleContext.h"

#include <algorithm>

namespace GamePlay
{

using Quillmere::Core::Action;

namespace
{

BattlePool<Timer>& Pool()
{
    return BattleContext::Current().Pool<Timer>();
}

}  // namespace

TimerMgr::TimerMgr()
{
    timers.reserve(64);
}

namespace
{

// Runs a callback moved out of the timer (no copy, no allocation) and puts it back unless the timer was
// recycled meanwhile: a callback may remove its own timer.
void RunKept(Timer& t, Action Timer::*slot, std::uint64_t gen)
{
    if (!(t.*slot))
    {
        return;
    }
    Action call = std::move(t.*slot);
    call();
    if (t.generation() == gen && !(t.*slot))
    {
        t.*slot = std::move(call);
    }
}

}  // namespace

TimerHandle TimerMgr::AddTimer(Fixed duration, Action onDuratonEndCall)
{
    return AddTimer(Fixed::Zero(), duration, {}, std::move(onDuratonEndCall));
}

TimerHandle TimerMgr::AddTimer(Fixed interval, Fixed duration, Action onIntervalCall, Action onDuratonEndCall)
{
    auto t = Pool().GetObj();
    t->onIntervalCall = std::move(onIntervalCall);
    t->interval = interval;
    t->duration = duration;
    t->onDuratonEndCall = std::move(onDuratonEndCall);
    // A timer added inside a step first advances in the next one.
    t->steppedWalk_ = walk_;
    timers.push_back(t);
    return {t, t->generation()};
}

TimerHandle TimerMgr::AddLoopTimer(Fixed interval, Action onIntervalCall)
{
    return AddTimer(interval, Fixed::Zero(), std::move(onIntervalCall), {});
}

void TimerMgr::Release(std::size_t index)
{
    std::shared_ptr<Timer> t = std::move(timers[index]);
    timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(index));
    Pool().Recycle(std::move(t));
}

void TimerMgr::RemoveTimer(const TimerHandle& timer, bool endCall)
{
    if (!timer)
    {
        return;
    }
    auto it = std::find(timers.begin(), timers.end(), timer.timer);
    if (it == timers.end() || !timer.Matches(it->get()))
    {
        return;
    }
    if (endCall && timer.timer->live_time < timer.timer->duration && timer.timer->onDuratonEndCall)
    {
        RunKept(*timer.timer, &Timer::onDuratonEndCall, timer.generation);
        // The end call may itself have removed the timer.
        it = std::find(timers.begin(), timers.end(), timer.timer);
        if (it == timers.end() || !timer.Matches(it->get()))
        {
            return;
        }
    }
    Release(static_cast<std::size_t>(it - timers.begin()));
}

void TimerMgr::OnSimulate(Fixed dt)
{
    const std::uint64_t walk = ++walk_;
    // Callbacks may remove any timer: positions are re-read each step and each timer advances once.
    for (std::size_t i = timers.size(); i-- > 0;)
    {
        if (i >= timers.size())
        {
            if (timers.empty())
            {
                return;
            }
            i = timers.size() - 1;
        }
        std::shared_ptr<Timer> t = timers[i];
        if (t->steppedWalk_ == walk)
        {
            continue;
        }
        t->steppedWalk_ = walk;
        const std::uint64_t gen = t->generation();
        t->live_time += dt;
        t->interval_time += dt;
        if (t->interval_time >= t->interval)
        {
            t->interval_time = Fixed::Zero();
            RunKept(*t, &Timer::onIntervalCall, gen);
        }
        if (t->generation() != gen)
        {
            continue;  // removed by its own interval call
        }
        if (t->duration > Fixed::Zero() && t->live_time >= t->duration)
        {
            RunKept(*t, &Timer::onDuratonEndCall, gen);
            if (t->generation() == gen)
            {
                RemoveTimer({t, gen}, false);
            }
        }
    }
}

void TimerMgr::Dispose()
{
    while (!timers.empty())
    {
        Release(timers.size() - 1);
    }
    timers.clear();
    EComponent::Dispose();
}

}  // namespace GamePlay
