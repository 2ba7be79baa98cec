/*
 * Keeps named services for each hook point and runs them in order. Each change to a point rebuilds
 * its flat run list from the sorted map, and Run copies that list before calling anything, so
 * services may add or remove others meanwhile.
 */
#include "battle/world/BattleHooks.h"

#include <vector>

namespace GamePlay::World
{

void BattleHooks::Remake(Point& point)
{
    point.runOrder.clear();
    for (const auto& [key, action] : point.services)
    {
        if (action && *action)
        {
            point.runOrder.push_back(action);
        }
    }
}

void BattleHooks::Add(BattleHook point, int order, std::string name, Action action)
{
    Point& at = PointOf(point);
    auto& services = at.services;
    // The map is keyed by order and name, so the name must be searched for: adding "x" at 10 and
    // then at 20 leaves only the one at 20.
    for (auto it = services.begin(); it != services.end(); ++it)
    {
        if (it->first.second == name)
        {
            services.erase(it);
            break;
        }
    }
    services[{order, std::move(name)}] = std::make_shared<const Action>(std::move(action));
    Remake(at);
}

void BattleHooks::Remove(BattleHook point, std::string_view name)
{
    Point& at = PointOf(point);
    for (auto it = at.services.begin(); it != at.services.end(); ++it)
    {
        if (it->first.second == name)
        {
            at.services.erase(it);
            Remake(at);
            return;
        }
    }
}

void BattleHooks::Run(BattleHook point) const
{
    const Point& at = PointOf(point);
    if (at.runOrder.empty())
    {
        return;
    }
    // The services are held while they run, so one that removes itself (or another) stays alive.
    std::vector<std::shared_ptr<const Action>> nested;
    // A nested Run gets its own list, because growing due_ could move the entries the outer Run is
    // calling.
    std::vector<std::shared_ptr<const Action>>& due = running_ == 0 ? due_ : nested;
    const std::size_t first = due.size();
    due.insert(due.end(), at.runOrder.begin(), at.runOrder.end());
    ++running_;
    struct Done
    {
        std::vector<std::shared_ptr<const Action>>& due;
        std::size_t first;
        int& running;
        // Runs even when a service throws, so running_ cannot stay raised; the resize drops the
        // held services but keeps the capacity.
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
    return PointOf(point).services.empty();
}

std::vector<std::string> BattleHooks::Names(BattleHook point) const
{
    std::vector<std::string> names;
    for (const auto& [key, action] : PointOf(point).services)
    {
        if (action && *action)
        {
            names.push_back(key.second);
        }
    }
    return names;
}

}  // namespace GamePlay::World
