/*
 * Runs a battle's delayed calls, adopted tweens and coroutines on the frame loop that Loop() looks
 * up again at each use. Delayed calls are guarded by a shared counter, epoch_: each captures the
 * value current when it was made and compares it again before running. Adopted tweens and tasks
 * are tracked by id in two lists, which are pruned as new entries arrive. CancelAll raises the
 * counter, kills the tweens and then stops the tasks; the destructor does the same.
 */
#include "battle/world/BattleScheduler.h"

#include "engine/loop/FrameLoop.h"

#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"
#include "battle/world/BattleEngine.h"

#include <algorithm>

namespace GamePlay::World
{

BattleScheduler::BattleScheduler(BattleContext& context) : context_(context)
{
    // Made first, so the engine slot outlives this one and the destructor still reaches the loop.
    context.Slot<BattleEngine>();
    tasks_.reserve(16);
    adopted_.reserve(16);
}

BattleScheduler::~BattleScheduler()
{
    CancelAll();
}

dm::engine::loop::FrameLoop* BattleScheduler::Loop() const
{
    const BattleEngine* engine = context_.FindSlot<BattleEngine>();
    return engine != nullptr ? engine->loop : nullptr;
}

BattleScheduler::CallId BattleScheduler::DelayedCall(float seconds, std::function<void()> call, bool unscaled)
{
    dm::engine::loop::FrameLoop* loop = Loop();
    if (loop == nullptr)
    {
        BDebug::LogWarning("BattleScheduler: no engine loop, a delayed call of the battle is dropped");
        return {};
    }
    // With the counter at 1, a call made now captures 1. After CancelCalls raises it to 2, the
    // comparison fails and the call is skipped.
    const std::uint32_t epoch = *epoch_;
    // The epoch check keeps a call of a cancelled battle from running even if its tween outlived the
    // cancel; the target groups the battle's tweens for KillAll.
    auto guarded = [counter = epoch_, epoch, call = std::move(call)]
    {
        if (epoch == *counter && call)
        {
            call();
        }
    };
    const dm::engine::loop::TweenId id =
        loop->Tweens().DelayedCall(seconds, std::move(guarded), unscaled, this);
    return {id, epoch};
}

void BattleScheduler::Cancel(CallId id)
{
    // A default CallId carries epoch 0 while the counter starts at 1, so the handle returned
    // without a loop is turned away here.
    if (id.epoch != *epoch_ || id.IsNull())
    {
        return;
    }
    if (dm::engine::loop::FrameLoop* loop = Loop())
    {
        loop->Tweens().Kill(id.tween);
    }
}

dm::engine::loop::TweenId BattleScheduler::Adopt(dm::engine::loop::TweenId tween)
{
    // Ended tweens are dropped at each adoption, so the list does not grow with all those ever
    // adopted. Without a loop the whole list is dropped.
    std::erase_if(adopted_, [this](dm::engine::loop::TweenId t)
                  { return Loop() == nullptr || !Loop()->Tweens().IsActive(t); });
    if (!tween.IsNull())
    {
        adopted_.push_back(tween);
    }
    return tween;
}

void BattleScheduler::CancelCalls()
{
    // Raised before the loop is looked up, so pending calls are invalid even when there is no loop
    // to kill their tweens on.
    ++*epoch_;
    if (dm::engine::loop::FrameLoop* loop = Loop())
    {
        loop->Tweens().KillAll(this);
        for (const dm::engine::loop::TweenId t : adopted_)
        {
            loop->Tweens().Kill(t);
        }
    }
    adopted_.clear();
}

dm::engine::loop::CoroutineId BattleScheduler::StartTask(dm::engine::loop::Routine routine)
{
    dm::engine::loop::FrameLoop* loop = Loop();
    if (loop == nullptr)
    {
        BDebug::LogWarning("BattleScheduler: no engine loop, a task of the battle is not started");
        return {};
    }
    std::erase_if(tasks_,
                  [loop](dm::engine::loop::CoroutineId t) { return !loop->Coroutines().IsRunning(t); });
    const dm::engine::loop::CoroutineId id = loop->Coroutines().Start(std::move(routine));
    if (!id.IsNull())
    {
        tasks_.push_back(id);
    }
    return id;
}

// The id stays in tasks_ until the next StartTask or StopTasks removes it. IsRunning is
// unaffected, as it asks the loop and not the list.
void BattleScheduler::StopTask(dm::engine::loop::CoroutineId id)
{
    if (dm::engine::loop::FrameLoop* loop = Loop())
    {
        loop->Coroutines().Stop(id);
    }
}

void BattleScheduler::StopTasks()
{
    std::vector<dm::engine::loop::CoroutineId> stopping;
    // The list is emptied first, so if stopping a task leads back into StartTask or StopTasks,
    // those change tasks_ and not the list being walked.
    stopping.swap(tasks_);
    if (dm::engine::loop::FrameLoop* loop = Loop())
    {
        for (const dm::engine::loop::CoroutineId t : stopping)
        {
            loop->Coroutines().Stop(t);
        }
    }
}

bool BattleScheduler::IsRunning(dm::engine::loop::CoroutineId id) const
{
    dm::engine::loop::FrameLoop* loop = Loop();
    return loop != nullptr && loop->Coroutines().IsRunning(id);
}

void BattleScheduler::CancelAll()
{
    CancelCalls();
    StopTasks();
}

}  // namespace GamePlay::World
