#include "engine/bt/Task.h"

#include <array>

namespace dm::engine::bt
{

std::string_view StatusName(TaskStatus status)
{
    static constexpr std::array<std::string_view, 4> kNames = {"Inactive", "Failure", "Success", "Running"};
    return kNames[static_cast<std::size_t>(status)];
}

TaskStatus Task::Run(Task& task)
{
    if (!task.started_)
    {
        task.started_ = true;
        task.OnStart();
    }
    TaskStatus status = task.OnUpdate();
    if (status == TaskStatus::Inactive || (task.conditional_ && status == TaskStatus::Running))
    {
        status = TaskStatus::Failure;
    }
    task.status_ = status;
    if (status != TaskStatus::Running)
    {
        task.started_ = false;
        task.OnEnd();
    }
    return status;
}

void Task::Abort(Task& task)
{
    if (!task.started_)
    {
        return;
    }
    if (task.parent_)
    {
        for (Task* child : static_cast<ParentTask&>(task).children_)
        {
            Abort(*child);
        }
    }
    task.started_ = false;
    task.status_ = TaskStatus::Inactive;
    task.OnEnd();
}

}  // namespace dm::engine::bt
