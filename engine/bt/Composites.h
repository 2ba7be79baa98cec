#pragma once

#include "engine/bt/FieldTable.h"
#include "engine/bt/Task.h"
#include "engine/bt/Variable.h"

#include <cstdint>
#include <vector>

namespace dm::engine::bt
{

/// Runs its children in order until one answers `kEndsOn` (its answer then) or Running; answers the
/// other end status when every child has run.
template <TaskStatus kEndsOn>
class InOrder : public Composite
{
public:
    void OnStart() override { current_ = 0; }
    TaskStatus OnUpdate() override
    {
        for (; current_ < ChildCount(); ++current_)
        {
            const TaskStatus status = RunChild(current_);
            if (status == kEndsOn || status == TaskStatus::Running)
            {
                return status;
            }
        }
        return kEndsOn == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Failure;
    }

private:
    std::size_t current_ = 0;
};

/// Fails at the first child that fails, succeeds when all succeed.
class Sequence : public InOrder<TaskStatus::Failure>
{
};

/// Succeeds at the first child that succeeds, fails when all fail.
class Selector : public InOrder<TaskStatus::Success>
{
};

/// Ticks every unfinished child each tick: fails as soon as one fails (ending the others), succeeds
/// when all have succeeded.
class Parallel : public Composite
{
public:
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    std::vector<TaskStatus> results_;
};

/// Success and Failure of its child swapped; Running passes.
class Inverter : public Decorator
{
public:
    TaskStatus OnUpdate() override;
};

/// Runs its child `count` times (or for ever with `repeatForever`), one run at most per tick, and
/// then succeeds; with `endOnFailure` the first failing run fails it. A count of 0 or less succeeds
/// without running the child.
class Repeat : public Decorator
{
public:
    SharedInt count{1};
    SharedBool repeatForever{false};
    SharedBool endOnFailure{false};

    static void Describe(FieldTable<Repeat>& fields);
    void OnStart() override { done_ = 0; }
    TaskStatus OnUpdate() override;

private:
    std::int32_t done_ = 0;
};

/// Runs its child again and again, one run at most per tick, until it fails; then succeeds.
class UntilFailure : public Decorator
{
public:
    TaskStatus OnUpdate() override;
};

}  // namespace dm::engine::bt
