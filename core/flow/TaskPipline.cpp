/*
 * Runs a queue of tasks by passing control back and forth: DoPipline takes the front task and
 * calls DoTask, the task's CompleteTask calls DoPipline again, and an empty list ends the
 * pipeline. Tasks that finish inside DoTask nest these calls, so three such tasks go three deep.
 */
#include "core/flow/TaskPipline.h"

#include <algorithm>
#include <cassert>

namespace Quillmere::Core
{

TaskPipline::TaskPipline(Action complete) : _complete(std::move(complete)) {}

void TaskPipline::AddTask(std::shared_ptr<AbTask> task)
{
    assert(!destroyed_ && "TaskPipline::AddTask on a destroyed pipeline");
    if (!task || destroyed_ || std::find(taskList.begin(), taskList.end(), task) != taskList.end())
    {
        return;
    }
    taskList.push_back(std::move(task));
}

void TaskPipline::RemoveTask(const std::shared_ptr<AbTask>& task)
{
    if (const auto it = std::find(taskList.begin(), taskList.end(), task); it != taskList.end())
    {
        taskList.erase(it);
    }
}

void TaskPipline::DoPipline()
{
    assert(!destroyed_ && "TaskPipline::DoPipline on a destroyed pipeline");
    if (destroyed_)
    {
        return;
    }
    if (taskList.empty())
    {
        // The owner may drop the pipeline in its completion callback: nothing touches it after the call.
        Action complete = std::move(_complete);
        Destroy();
        if (complete)
        {
            complete();
        }
        return;
    }
    std::shared_ptr<AbTask> task = std::move(taskList.front());
    // Taken off the list before DoTask, which may complete at once and come back here for the next
    // front task.
    taskList.erase(taskList.begin());
    running_ = task;
    task->DoTask(*this);
}

void TaskPipline::CompleteTask()
{
    DoPipline();
}

void TaskPipline::Destroy()
{
    // Dropped without a call: destroying a pipeline early does not report completion.
    _complete = {};
    taskList.clear();
    running_.reset();
    destroyed_ = true;
}

void AbTask::CompleteTask()
{
    // Null before DoTask and after Destroy, so a completion at either time has no effect.
    if (_pipline == nullptr)
    {
        return;
    }
    const auto self = shared_from_this();  // the pipeline lets go of us while the next task starts
    _pipline->CompleteTask();
    Destroy();
}

}  // namespace Quillmere::Core
