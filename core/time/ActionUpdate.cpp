#include "core/time/ActionUpdate.h"

#include "core/time/AllUpdate.h"

#include <algorithm>

using Quillmere::Core::Action;

ActionUpdate::ActionUpdate()
    : actions(std::make_shared<const std::vector<Action>>(std::vector<Action>{Action::From(nullptr, [] {})}))
{
    AllUpdate::AddUpdate(this);
}

ActionUpdate& ActionUpdate::Instance()
{
    static ActionUpdate s_instance;
    return s_instance;
}

void ActionUpdate::AddAction(Action action)
{
    auto& self = Instance();
    auto next = std::make_shared<std::vector<Action>>(*self.actions);
    next->push_back(std::move(action));
    self.actions = std::move(next);
}

void ActionUpdate::RemoveAction(const Action& action)
{
    auto& self = Instance();
    const auto& current = *self.actions;
    const auto found = std::find(current.rbegin(), current.rend(), action);
    if (found == current.rend())
    {
        return;
    }
    auto next = std::make_shared<std::vector<Action>>(current);
    next->erase(next->begin() + (std::distance(found, current.rend()) - 1));
    self.actions = std::move(next);
}

void ActionUpdate::Tick()
{
    const auto snapshot = actions;
    for (const Action& a : *snapshot)
    {
        if (a)
        {
            a();
        }
    }
}

std::size_t ActionUpdate::ActionCount()
{
    return Instance().actions->size();
}
