#pragma once

#include "engine/bt/Task.h"
#include "engine/bt/TaskStatus.h"
#include "engine/bt/TreeAsset.h"
#include "engine/bt/Variable.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace dm::engine::bt
{

/// One running tree: the tasks and variables made from its external behaviour (a TreeAsset), ticked
/// once per frame by its owner. States: stopped, running, paused. Nothing here reads a clock or a
/// random source; the ticking code passes the frame's delta time. Main thread only.
class BehaviorTree
{
public:
    BehaviorTree() = default;
    BehaviorTree(const BehaviorTree&) = delete;
    BehaviorTree& operator=(const BehaviorTree&) = delete;
    /// Runs no hooks: disable the tree first to have its tasks end and complete. A tree must not be
    /// destroyed from inside one of its own hooks (disable it there instead).
    ~BehaviorTree();

    /// Replaces the external behaviour and makes its tasks and variables (none leaves the tree empty).
    /// A running tree first stops (its running tasks end, every task completes) and then starts on the
    /// new asset; a stopped or paused one stays stopped.
    void SetExternalBehavior(std::shared_ptr<const TreeAsset> asset);
    const std::shared_ptr<const TreeAsset>& ExternalBehavior() const { return asset_; }

    /// Starts a stopped tree (every task awakes; the root runs at the next tick) or resumes a paused one.
    /// Does nothing without an external behaviour.
    void EnableBehavior();
    /// Stops the tree (running tasks end, every task completes) or, with `pause`, pauses it.
    void DisableBehavior(bool pause = false);
    /// Stops the tree when it runs, then resets every task.
    void Reset();

    /// Runs the root once when the tree runs and is not paused. When the root finishes, the tree starts
    /// over at the next tick (every task restarts) with restartWhenComplete, else it stops (every task
    /// completes).
    void Tick(float deltaTime);

    bool restartWhenComplete = false;

    bool IsRunning() const { return running_; }
    bool IsPaused() const { return paused_; }
    /// The root's last answer: Running from the start of the tree until the root finishes; Inactive before
    /// the first start and after a stop that cut the root short.
    TaskStatus ExecutionStatus() const { return status_; }
    /// The delta time of the tick under way (or of the last one), in seconds.
    float DeltaTime() const { return deltaTime_; }

    /// Sets the variable `name`, making it when the behaviour does not declare it. False, and nothing
    /// changes, without an external behaviour or when the variable holds another kind.
    bool SetVariable(std::string_view name, VariableValue value);
    const Variable* GetVariable(std::string_view name) const { return variables_.Find(name); }

    /// The object the tasks act for (a monster): tasks read it back with Owner<T>.
    template <class T>
    void SetOwner(T* owner)
    {
        owner_ = owner;
        ownerType_ = owner ? &typeid(T) : nullptr;
    }
    /// The owner when one of exactly type T is set, else none.
    template <class T>
    T* Owner() const
    {
        return ownerType_ && *ownerType_ == typeid(T) ? static_cast<T*>(owner_) : nullptr;
    }

    /// The tasks in the asset's node order (the root first).
    std::size_t TaskCount() const { return tasks_.size(); }
    Task& TaskAt(std::size_t index) const { return *tasks_[index]; }
    /// The first task of type T whose node is called `name`, or none.
    template <class T>
    T* FindTask(std::string_view name) const
    {
        for (const auto& task : tasks_)
        {
            if (task->Name() == name)
            {
                if (auto* typed = dynamic_cast<T*>(task.get()))
                {
                    return typed;
                }
            }
        }
        return nullptr;
    }

private:
    enum class Op : std::uint8_t
    {
        Enable,
        Disable,
        Pause,
        Reset,
        Swap,
    };
    struct Request
    {
        Op op;
        std::shared_ptr<const TreeAsset> asset;
    };

    // Requests made from inside a hook wait here until the tree is done; these run them now or later.
    void Submit(Request request);
    void Apply(Request& request);
    void Drain();

    void Build();
    void Start();
    void Stop();
    template <class Hook>
    void ForEachTask(Hook hook);

    std::shared_ptr<const TreeAsset> asset_;
    std::vector<std::unique_ptr<Task>> tasks_;
    VariableTable variables_;
    std::vector<Request> pending_;
    void* owner_ = nullptr;
    const std::type_info* ownerType_ = nullptr;
    float deltaTime_ = 0.0f;
    int busy_ = 0;
    TaskStatus status_ = TaskStatus::Inactive;
    bool running_ = false;
    bool paused_ = false;
};

}  // namespace dm::engine::bt
