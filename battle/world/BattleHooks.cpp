#include "battle/world/BattleHooks.h"

#include <vector>

namespace GamePlay::World
{

void BattleHooks::Add(BattleHook point, int order, std::string name, Action action)
{
    auto& services = points_[point];
    for (auto it = services.begin(); it != services.end(); ++it)
    {
        if (it->first.second == name)
        {
            services.erase(it);
            break;
        }
    }
    services[{order, std::move(name)}] = std::make_shared<const Action>(std::move(action));
}

void BattleHooks::Remove(BattleHook point, std::string_view name)
{
    const auto p = points_.find(point);
    if (p == points_.end())
    {
        return;
    }
    for (auto it = p->second.begin(); it != p->second.end(); ++it)
    {
        if (it->first.second == name)
        {
            p->second.erase(it);
            return;
        }
    }
}

void BattleHooks::Run(BattleHook point) const
{
    const auto p = points_.find(point);
    if (p == points_.end() || p->second.empty())
    {
        return;
    }
    // The services are held while they run, so one that removes itself (or another) stays alive.
    std::vector<std::shared_ptr<const Action>> nested;
    std::vector<std::shared_ptr<const Action>>& due = running_ == 0 ? due_ : nested;
    const std::size_t first = due.size();
    for (const auto& [key, action] : p->second)
    {
        if (action && *action)
        {
            due.push_back(action);
        }
    }
    ++running_;
    struct Done
    {
        std::vector<std::shared_ptr<const Action>>& due;
        std::size_t first;
        int& running;
        ~Done()
        {
            due.resize(first);
            --running;
        }
    } done{due, first, running_};
    for (std::size_t i = first; i < due.size(); ++i)
    {
        (*due[i])();
    }
}

bool BattleHooks::Empty(BattleHook point) const
{
    const auto p = points_.find(point);
    return p == points_.end() || p->second.empty();
}

}  // namespace GamePlay::World
