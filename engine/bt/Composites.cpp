/*
 * Turns the answers of child tasks into the parent's own answer. Each update runs a child at most
 * once, and Running asks for another update; results_ and done_ carry the progress of Parallel and
 * Repeat from one update to the next.
 */
#include "engine/bt/Composites.h"

namespace dm::engine::bt
{

void Parallel::OnStart()
{
    // Sizes the list for OnUpdate and forgets old successes, which would otherwise make it skip
    // those children.
    results_.assign(ChildCount(), TaskStatus::Inactive);
}

TaskStatus Parallel::OnUpdate()
{
    bool running = false;
    for (std::size_t i = 0; i < ChildCount(); ++i)
    {
        if (results_[i] == TaskStatus::Success)
        {
            continue;
        }
        results_[i] = RunChild(i);
        if (results_[i] == TaskStatus::Failure)
        {
            // Later children were not run in this update but may still be running from an earlier
            // one, so all are aborted.
            for (std::size_t j = 0; j < ChildCount(); ++j)
            {
                AbortChild(j);
            }
            return TaskStatus::Failure;
        }
        running = running || results_[i] == TaskStatus::Running;
    }
    // Without children the loop leaves running false, and the answer is Success.
    return running ? TaskStatus::Running : TaskStatus::Success;
}

TaskStatus Inverter::OnUpdate()
{
    if (ChildCount() == 0)
    {
        return TaskStatus::Failure;
    }
    switch (RunChild(0))
    {
        case TaskStatus::Success:
            return TaskStatus::Failure;
        case TaskStatus::Failure:
            return TaskStatus::Success;
        default:
            return TaskStatus::Running;
    }
}

void Repeat::Describe(FieldTable<Repeat>& fields)
{
    fields.Add("count", &Repeat::count);
    fields.Add("repeatForever", &Repeat::repeatForever);
    fields.Add("endOnFailure", &Repeat::endOnFailure);
}

TaskStatus Repeat::OnUpdate()
{
    const bool forever = repeatForever.Value();
    // A count of 0 or less succeeds without running the child.
    if (ChildCount() == 0 || (!forever && done_ >= count.Value()))
    {
        return TaskStatus::Success;
    }
    const TaskStatus status = RunChild(0);
    if (status == TaskStatus::Running)
    {
        return status;
    }
    if (status == TaskStatus::Failure && endOnFailure.Value())
    {
        return TaskStatus::Failure;
    }
    if (forever)
    {
        return TaskStatus::Running;
    }
    // With endOnFailure off a failed run counts like a successful one: count 3 answers Running,
    // Running, then Success as runs finish.
    ++done_;
    return done_ >= count.Value() ? TaskStatus::Success : TaskStatus::Running;
}

TaskStatus UntilFailure::OnUpdate()
{
    if (ChildCount() == 0)
    {
        return TaskStatus::Success;
    }
    // A child's Success also gives Running, so the child is run again at the next update.
    return RunChild(0) == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Running;
}

}  // namespace dm::engine::bt
