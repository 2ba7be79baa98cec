#pragma once

#include "engine/bt/TaskStatus.h"

#include <cstddef>
#include <string>
#include <vector>

namespace dm::engine::bt
{

class BehaviorTree;

/// One node of a running tree. The tree calls the hooks; every hook has an empty default.
///   OnAwake: the tree is enabled (not resumed from a pause).
///   OnStart / OnUpdate / OnEnd: one run of the task; OnUpdate is called once per tick while it answers
///     Running, and OnEnd follows the last update or an abort by the tree.
///   OnPause: the tree is paused (true) or resumed (false).
///   OnReset: the tree's Reset.
///   OnBehaviorRestart: the root finished and the tree starts over (restartWhenComplete).
///   OnBehaviorComplete: the tree stopped (the root finished, it was disabled or its asset replaced).
/// Hooks may call back into the tree: a request that changes its state (enable, disable, reset, a new
/// asset) waits until the tree has finished what it is doing.
class Task
{
public:
    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    virtual ~Task() = default;

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    virtual void OnEnd() {}
    virtual void OnPause(bool paused) { static_cast<void>(paused); }
    virtual void OnReset() {}
    virtual void OnBehaviorRestart() {}
    virtual void OnBehaviorComplete() {}

    /// The tree that made this task; valid for the task's whole life.
    BehaviorTree& Tree() const { return *tree_; }
    /// The node's "name" in its file; may be empty.
    const std::string& Name() const { return name_; }
    /// The answer of the last update; Inactive before the first and after an abort.
    TaskStatus Status() const { return status_; }
    /// Between OnStart and OnEnd.
    bool IsRunning() const { return started_; }

private:
    friend class BehaviorTree;
    friend class ParentTask;

    /// Starts the task when it is not running, updates it, and ends it when it answered.
    static TaskStatus Run(Task& task);
    /// Ends a running task and every running task below it, the lowest first.
    static void Abort(Task& task);

    BehaviorTree* tree_ = nullptr;
    std::string name_;
    TaskStatus status_ = TaskStatus::Inactive;
    bool started_ = false;
    bool conditional_ = false;
    bool parent_ = false;
};

/// A leaf that acts; it may answer Running for as many ticks as it needs.
class Action : public Task
{
};

/// A leaf that tests: it answers Success or Failure in one update (a Running answer counts as Failure).
class Conditional : public Task
{
};

/// A node with children, which it ticks through RunChild.
class ParentTask : public Task
{
public:
    std::size_t ChildCount() const { return children_.size(); }
    Task& Child(std::size_t index) const { return *children_[index]; }

protected:
    /// Ticks child `index` once: starts it when it is not running, updates it, ends it when it answered.
    TaskStatus RunChild(std::size_t index) { return Run(*children_[index]); }
    /// Ends child `index` when it runs, with everything running below it.
    void AbortChild(std::size_t index) { Abort(*children_[index]); }

private:
    friend class BehaviorTree;
    friend class Task;

    std::vector<Task*> children_;
};

/// Any number of children.
class Composite : public ParentTask
{
};

/// Exactly one child (the loader refuses other counts).
class Decorator : public ParentTask
{
};

}  // namespace dm::engine::bt
