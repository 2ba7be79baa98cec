#include "battle/ability/DelayedActionRunner.h"

#include "battle/entity/BattleContext.h"

#include <algorithm>

namespace AbilitySystem
{

std::shared_ptr<DelayedActionRunner> DelayedActionRunner::Get(float delay, std::function<void()> callback)
{
    auto runner = GamePlay::BattleContext::Current().Pool<DelayedActionRunner>().GetObj();
    runner->cooldown = delay;
    runner->callback = std::move(callback);
    return runner;
}

void DelayedActionRunner::Release(std::shared_ptr<DelayedActionRunner> runner)
{
    GamePlay::BattleContext::Current().Pool<DelayedActionRunner>().Recycle(std::move(runner));
}

void DelayedActionRunner::OnUpdate(float dt)
{
    cooldown = std::max(0.0f, cooldown - dt);
    if (cooldown <= 0.0f && callback)
    {
        // The callback may clear the runner's list and so this entry: it runs from a copy.
        const auto run = callback;
        run();
    }
}

void DelayedActionRunner::Cleanup()
{
    callback = nullptr;
    cooldown = 0.0f;
}

}  // namespace AbilitySystem
