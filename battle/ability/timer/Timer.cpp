/*
 * Runs a battle's repeating timers from one coroutine that wakes every frame. CreateTimer
 * registers a timer with the current battle's host and starts that coroutine if needed. Each pass
 * removes the timers queued by Destroy, then updates the others, which may fire or queue
 * themselves. Timing compares game time with the start time, so the frame delta handed down is not
 * used.
 */
#include "battle/ability/timer/Timer.h"

#include "battle/ability/AbilityBattle.h"
#include "battle/entity/BattleContext.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleScheduler.h"

#include <algorithm>

namespace AbilitySystem
{

namespace
{

// The battle's own frame time, not the process's: battles on other threads have frames of their own.
dm::engine::loop::Routine Passes(TimerHost& host, GamePlay::BattleContext& context)
{
    for (;;)
    {
        // Looked up again on every pass; without an engine the pass still runs, with a delta of 0.
        const auto* engine = context.FindSlot<GamePlay::World::BattleEngine>();
        host.Pass(engine != nullptr ? engine->ScaledDelta() : 0.0f);
        co_await dm::engine::loop::WaitFrame();
    }
}

}  // namespace

TimerHost::TimerHost(GamePlay::BattleContext& context) : context_(context) {}

float TimerHost::Now() const
{
    const auto& clock = context_.Slot<AbilityBattle>().gameTime;
    return clock ? clock() : 0.0f;
}

void TimerHost::StartPasses()
{
    if (started_)
    {
        return;
    }
    // Set before the task starts and not reset here, so a host gets a single loop however many
    // timers it makes.
    started_ = true;
    context_.Slot<GamePlay::World::BattleScheduler>().StartTask(Passes(*this, context_));
}

void TimerHost::Pass(float frameTime)
{
    for (const auto& gone : destroyList)
    {
        // A timer destroyed twice before a pass is queued twice; the second search finds nothing.
        const auto it = std::find(timers.begin(), timers.end(), gone);
        if (it != timers.end())
        {
            timers.erase(it);
        }
    }
    destroyList.clear();
    // The copy also keeps the timers alive during callbacks. One destroyed by an earlier callback
    // is still updated in this pass.
    const auto live = timers;  // a callback may make timers: they are tested from the next pass
    for (const auto& timer : live)
    {
        timer->OnUpdate(frameTime);
    }
}

std::shared_ptr<Timer> Timer::CreateTimer(float interval, float duration, std::function<void()> callback)
{
    TimerHost& host = GamePlay::BattleContext::Current().Slot<TimerHost>();
    host.StartPasses();
    auto timer = std::make_shared<Timer>();
    host.timers.push_back(timer);
    timer->startTime = host.Now();
    timer->onInterval = std::move(callback);
    timer->duration = duration;
    timer->inteval = interval;
    return timer;
}

void Timer::DelayCall(float duration, std::function<void()> callback)
{
    GamePlay::BattleContext::Current().Slot<GamePlay::World::BattleScheduler>().DelayedCall(
        duration, std::move(callback), true);
}

void Timer::OnUpdate(float /*frameTime*/)
{
    const float t = GamePlay::BattleContext::Current().Slot<TimerHost>().Now() - startTime;
    // With an interval of 2 the thresholds are 0, 2 and 4, so the first call comes as soon as time
    // has moved. One update fires at most once; a long frame is caught up over later passes.
    if (t > inteval * static_cast<float>(counter))
    {
        DoInterval();
    }
    // Tested after the interval, so the last update can both fire and end the timer.
    if (t >= duration)
    {
        Destroy();
    }
}

void Timer::DoInterval()
{
    // Counted before the call, so the callback sees its own firing included.
    ++counter;
    if (onInterval)
    {
        onInterval();
    }
}

void Timer::Destroy()
{
    auto& host = GamePlay::BattleContext::Current().Slot<TimerHost>();
    // The search finds the shared pointer that owns this object. It is only queued, which leaves
    // the timer list unchanged; a timer already dropped is not found and nothing happens.
    for (const auto& t : host.timers)
    {
        if (t.get() == this)
        {
            host.destroyList.push_back(t);
            return;
        }
    }
}

}  // namespace AbilitySystem
