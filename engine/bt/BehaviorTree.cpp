/*
 * Builds a tree of tasks from an asset, ticks its root and applies start, stop, pause, reset and
 * swap requests. Submit applies a request at once when the tree is idle; while tasks or hooks run,
 * busy_ is above zero and the request is queued. Drain then applies the queue once the tick or the
 * outer request is done, so the task list does not change under a running task.
 */
#include "engine/bt/BehaviorTree.h"

namespace dm::engine::bt
{
namespace
{

// Hooks that keep asking for changes from the hooks those changes run would loop for ever.
constexpr int kMaxDeferredRounds = 8;

// While one is alive, Submit queues requests and Tick returns at once. The destructor lowers the
// count on every way out of the block, exceptions included.
class BusyScope
{
public:
    explicit BusyScope(int& busy) : busy_(busy) { ++busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ~BusyScope() { --busy_; }

private:
    int& busy_;
};

}  // namespace

BehaviorTree::~BehaviorTree() = default;

void BehaviorTree::SetExternalBehavior(std::shared_ptr<const TreeAsset> asset)
{
    Submit({Op::Swap, std::move(asset)});
}

void BehaviorTree::EnableBehavior()
{
    Submit({Op::Enable, nullptr});
}

void BehaviorTree::DisableBehavior(bool pause)
{
    Submit({pause ? Op::Pause : Op::Disable, nullptr});
}

void BehaviorTree::Reset()
{
    Submit({Op::Reset, nullptr});
}

void BehaviorTree::Tick(float deltaTime)
{
    if (!running_ || paused_ || busy_ > 0 || tasks_.empty())
    {
        return;
    }
    // Set before the root runs, so that tasks asking for DeltaTime see this tick's value.
    deltaTime_ = deltaTime;
    {
        BusyScope scope(busy_);
        const TaskStatus status = Task::Run(*tasks_.front());
        status_ = status;
        if (status != TaskStatus::Running)
        {
            if (restartWhenComplete)
            {
                // running_ stays true here, so the next Tick runs the root again without another
                // OnAwake.
                ForEachTask([](Task& task) { task.OnBehaviorRestart(); });
            }
            else
            {
                running_ = false;
                ForEachTask([](Task& task) { task.OnBehaviorComplete(); });
            }
        }
    }
    // Requests made during the tick take effect only now that the root has returned; a swap
    // applied earlier would destroy tasks still on the call stack.
    Drain();
}

bool BehaviorTree::SetVariable(std::string_view name, VariableValue value)
{
    if (!asset_)
    {
        return false;
    }
    // Unlike the requests, this takes effect at once, even from inside a hook. A later swap
    // discards the value with the whole table.
    if (Variable* variable = variables_.Find(name))
    {
        return variable->Assign(value);
    }
    return variables_.Add(name, std::move(value)) != nullptr;
}

void BehaviorTree::Submit(Request request)
{
    if (busy_ > 0)
    {
        // The caller gets control back before the request has any effect, so IsRunning and
        // IsPaused still give the old state.
        pending_.push_back(std::move(request));
        return;
    }
    Apply(request);
    Drain();
}

void BehaviorTree::Drain()
{
    for (int round = 0; round < kMaxDeferredRounds && !pending_.empty(); ++round)
    {
        std::vector<Request> batch;
        // Hooks run by Apply may push to pending_, which would invalidate a loop over it; swapping
        // it into batch leaves them an empty queue for the next round.
        batch.swap(pending_);
        for (Request& request : batch)
        {
            Apply(request);
        }
    }
    // Whatever the last allowed round left queued is dropped, not kept for the next tick.
    pending_.clear();
}

void BehaviorTree::Apply(Request& request)
{
    BusyScope scope(busy_);
    switch (request.op)
    {
        case Op::Enable:
            // Resuming only tells the tasks that the pause is over; they do not awake again.
            // Enabling a tree that already runs unpaused does nothing.
            if (paused_)
            {
                paused_ = false;
                ForEachTask([](Task& task) { task.OnPause(false); });
            }
            else if (!running_)
            {
                Start();
            }
            break;
        case Op::Pause:
            if (running_ && !paused_)
            {
                paused_ = true;
                ForEachTask([](Task& task) { task.OnPause(true); });
            }
            break;
        case Op::Disable:
            Stop();
            break;
        case Op::Reset:
            Stop();
            ForEachTask([](Task& task) { task.OnReset(); });
            break;
        case Op::Swap:
        {
            // Must be read before Stop, which clears both flags.
            const bool restart = running_ && !paused_;
            // Stop comes before the clear because it aborts through the root and calls hooks on
            // the old tasks.
            Stop();
            tasks_.clear();
            variables_ = VariableTable();
            asset_ = std::move(request.asset);
            status_ = TaskStatus::Inactive;
            Build();
            if (restart)
            {
                Start();
            }
            break;
        }
    }
}

void BehaviorTree::Build()
{
    if (!asset_)
    {
        return;
    }
    // The variables go in before the tasks, since reading a task's fields below takes the filled
    // table.
    for (const auto& [name, value] : asset_->Variables())
    {
        variables_.Add(name, value);
    }
    const auto& nodes = asset_->Nodes();
    tasks_.reserve(nodes.size());
    for (const TreeAsset::Node& node : nodes)
    {
        std::unique_ptr<Task> task = node.nodeClass->Create();
        task->tree_ = this;
        task->name_ = node.name;
        task->conditional_ = node.nodeClass->Role() == NodeRole::Conditional;
        // This flag guards the cast to ParentTask in the second pass.
        task->parent_ =
            node.nodeClass->Role() == NodeRole::Composite || node.nodeClass->Role() == NodeRole::Decorator;
        for (const auto& [field, value] : node.fields)
        {
            // The loader read the same value into the same class against the same variables.
            static_cast<void>(field->read(*task, value, variables_));
        }
        tasks_.push_back(std::move(task));
    }
    // Children are linked in a second pass, once every index has a task, so a node may name a
    // child that comes later in the list. The links are plain pointers; tasks_ owns the tasks.
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        if (tasks_[i]->parent_)
        {
            auto& children = static_cast<ParentTask&>(*tasks_[i]).children_;
            children.reserve(nodes[i].children.size());
            for (const std::uint32_t child : nodes[i].children)
            {
                children.push_back(tasks_[child].get());
            }
        }
    }
}

void BehaviorTree::Start()
{
    if (tasks_.empty())
    {
        return;
    }
    running_ = true;
    status_ = TaskStatus::Running;
    ForEachTask([](Task& task) { task.OnAwake(); });
}

void BehaviorTree::Stop()
{
    if (!running_)
    {
        return;
    }
    // front() is valid here because Start leaves running_ false for an empty tree. A paused tree
    // still has running_ set, so it is stopped too.
    Task::Abort(*tasks_.front());
    running_ = false;
    paused_ = false;
    // When the root has already finished and waits to restart, its Success or Failure is kept.
    if (status_ == TaskStatus::Running)
    {
        status_ = TaskStatus::Inactive;
    }
    ForEachTask([](Task& task) { task.OnBehaviorComplete(); });
}

template <class Hook>
void BehaviorTree::ForEachTask(Hook hook)
{
    // Callers hold a BusyScope, so a swap requested by a hook cannot change tasks_ during this
    // loop.
    for (const auto& task : tasks_)
    {
        hook(*task);
    }
}

}  // namespace dm::engine::bt
