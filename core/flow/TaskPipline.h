#pragma once

#include "core/events/Delegate.h"

#include <memory>
#include <vector>

namespace Quillmere::Core
{

class AbTask;

/// Runs tasks strictly one after another: each task reports its own completion, which starts the next;
/// after the last one the completion callback runs and the pipeline destroys itself. No time-out and no
/// failure path. Main thread only. The pipeline keeps the running task alive until it completes.
class TaskPipline
{
public:
    explicit TaskPipline(Action complete = {});

    /// Appends unless the list holds the task already.
    void AddTask(std::shared_ptr<AbTask> task);
    void RemoveTask(const std::shared_ptr<AbTask>& task);
    /// Starts the next task; with none left, calls the completion callback and destroys the pipeline.
    /// A destroyed pipeline is not used again (asserted).
    void DoPipline();
    void CompleteTask();
    void Destroy();

    bool IsDestroyed() const { return destroyed_; }
    std::size_t TaskCount() const { return taskList.size(); }

private:
    Action _complete;
    std::vector<std::shared_ptr<AbTask>> taskList;
    std::shared_ptr<AbTask> running_;
    bool destroyed_ = false;
};

/// A step of a pipeline. A task overrides `DoTask`, calls the base first, does its work at once or later
/// and then calls `CompleteTask` once; a second completion does nothing.
class AbTask : public std::enable_shared_from_this<AbTask>
{
public:
    virtual ~AbTask() = default;

    virtual void DoTask(TaskPipline& pipline) { _pipline = &pipline; }
    virtual void Destroy() { _pipline = nullptr; }

protected:
    AbTask() = default;
    /// Starts the next task (inside this call), then destroys this task.
    void CompleteTask();

    TaskPipline* _pipline = nullptr;
};

}  // namespace Quillmere::Core
