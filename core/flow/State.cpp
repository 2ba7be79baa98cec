/*
 * Keeps listener lists and calls them in the order they were added. Call and OnUpdate walk a copy,
 * so a listener removed during a round is still called in that round, and one added waits for the
 * next.
 */
#include "core/flow/State.h"

#include <algorithm>

namespace
{
template <typename L>
void RemoveLast(std::vector<L>& list, const L& l)
{
    const auto found = std::find(list.rbegin(), list.rend(), l);
    if (found != list.rend())
    {
        // base() points one past the element a reverse iterator names, hence the extra step:
        // removing a from [a, b, a] erases index 2 and leaves [a, b].
        list.erase(std::next(found).base());
    }
}
}  // namespace

void State::OnUpdate(dm::engine::fixmath::Fixed deltaTime)
{
    // Stepped by every machine each step, nearly always with no listener.
    if (onUpdate.empty())
    {
        return;
    }
    const auto snapshot = onUpdate;  // a callback may change the list
    for (const auto& l : snapshot)
    {
        if (l)
        {
            l(deltaTime);
        }
    }
}

void State::AddOnUpdate(UpdateListener l)
{
    if (l)
    {
        onUpdate.push_back(std::move(l));
    }
}

void State::RemoveOnUpdate(const UpdateListener& l)
{
    RemoveLast(onUpdate, l);
}

void State::Add(std::optional<std::vector<Listener>>& list, Listener l)
{
    if (!list)
    {
        list.emplace();
    }
    if (l)
    {
        list->push_back(std::move(l));
    }
}

void State::Remove(std::optional<std::vector<Listener>>& list, const Listener& l)
{
    if (list)
    {
        RemoveLast(*list, l);
    }
}

void State::Call(const std::optional<std::vector<Listener>>& list)
{
    if (!list)
    {
        return;
    }
    const auto snapshot = *list;
    for (const auto& l : snapshot)
    {
        if (l)
        {
            l();
        }
    }
}
