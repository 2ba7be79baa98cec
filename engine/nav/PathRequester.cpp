/*
 * Carries one agent's search from request to callback: StartPath fills a query and queues the
 * requester with the world, Answer searches, runs the modifiers and calls back. pending_ is true
 * from StartPath until Answer or Cancel.
 */
#include "engine/nav/PathRequester.h"

#include "engine/nav/PathModifiers.h"

#include <algorithm>

namespace dm::engine::nav
{

PathRequester::PathRequester(NavWorld& world) : world_(world)
{
    path_.Reserve(kReservedPathLength);
}

PathRequester::~PathRequester()
{
    // The world was handed a raw this pointer, so a waiting requester must be taken out before it
    // dies.
    Cancel();
}

void PathRequester::AddModifier(PathModifier& modifier)
{
    // Added twice, a modifier would run twice on the same path.
    if (std::find(modifiers_.begin(), modifiers_.end(), &modifier) != modifiers_.end())
    {
        return;
    }
    modifiers_.push_back(&modifier);
    std::stable_sort(modifiers_.begin(), modifiers_.end(),
                     [](const PathModifier* a, const PathModifier* b) { return a->Order() < b->Order(); });
}

void PathRequester::RemoveModifier(PathModifier& modifier)
{
    modifiers_.erase(std::remove(modifiers_.begin(), modifiers_.end(), &modifier), modifiers_.end());
}

void PathRequester::StartPath(FloatVector2 start, FloatVector2 end, Callback onComplete)
{
    Cancel();
    query_.start = start;
    query_.end = end;
    query_.graphMask = graphMask;
    query_.traversableTags = traversableTags;
    query_.tagPenalties = tagPenalties;
    callback_ = std::move(onComplete);
    pending_ = true;
    world_.Enqueue(this);
}

void PathRequester::Cancel()
{
    if (pending_)
    {
        pending_ = false;
        world_.Dequeue(this);
    }
}

void PathRequester::Answer()
{
    // Cleared before the callback, which may call StartPath: clearing it afterwards would wipe the
    // new request's mark.
    pending_ = false;
    world_.Search(query_, path_);
    for (PathModifier* modifier : modifiers_)
    {
        modifier->Apply(path_, world_);
    }
    // Moved out first: the callback may start the next search, which replaces callback_.
    Callback callback = std::move(callback_);
    callback_ = nullptr;
    if (callback)
    {
        callback(path_);
    }
}

}  // namespace dm::engine::nav
