#pragma once

#include "engine/bt/BehaviorTree.h"
#include "engine/bt/NodeRegistry.h"
#include "engine/bt/TreeLoader.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::bt::test
{

/// What the tasks of a test tree saw, in order ("a:start", "a:update", ...); the trees' owner.
struct HookLog
{
    std::vector<std::string> lines;
    /// What Meddler swaps in.
    std::shared_ptr<const TreeAsset> next;

    void Add(const Task& task, std::string_view hook)
    {
        lines.push_back(task.Name() + ":" + std::string(hook));
    }
    /// The lines logged since the last Take.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

inline constexpr std::array<std::pair<std::string_view, TaskStatus>, 3> kStatusNames = {{
    {"Success", TaskStatus::Success},
    {"Failure", TaskStatus::Failure},
    {"Running", TaskStatus::Running},
}};

/// Answers the statuses of `answers` in turn, one per update, repeating the last; logs every hook.
template <class Base>
class Scripted : public Base
{
public:
    std::vector<TaskStatus> answers{TaskStatus::Success};

    static void Describe(FieldTable<Scripted>& fields)
    {
        fields.Add("answers", &Scripted::answers, EnumNames<TaskStatus>(kStatusNames));
    }

    void OnAwake() override { Log("awake"); }
    void OnStart() override { Log("start"); }
    TaskStatus OnUpdate() override
    {
        Log("update");
        const TaskStatus status =
            answers.empty() ? TaskStatus::Success : answers[std::min(next_, answers.size() - 1)];
        ++next_;
        return status;
    }
    void OnEnd() override { Log("end"); }
    void OnPause(bool paused) override { Log(paused ? "pause" : "resume"); }
    void OnReset() override
    {
        next_ = 0;
        Log("reset");
    }
    void OnBehaviorRestart() override { Log("restart"); }
    void OnBehaviorComplete() override { Log("complete"); }

private:
    void Log(std::string_view hook)
    {
        if (HookLog* log = this->Tree().template Owner<HookLog>())
        {
            log->Add(*this, hook);
        }
    }

    std::size_t next_ = 0;
};

enum class Mode
{
    Calm = 0,
    Angry = 3,
};
inline constexpr std::array<std::pair<std::string_view, Mode>, 2> kModeNames = {
    {{"Calm", Mode::Calm}, {"Angry", Mode::Angry}}};

/// A field of every kind a task can declare.
class AllFields : public Action
{
public:
    float f = 0;
    std::int32_t i = 0;
    bool b = false;
    std::string s;
    Vector3 v;
    std::int64_t l = 0;
    SharedFloat sf{2.0f};
    SharedInt si;
    SharedBool sb;
    SharedString ss;
    SharedVector sv;
    SharedInt64 sl;
    Mode mode = Mode::Calm;
    std::vector<Mode> modes;
    std::vector<Vector3> points;
    std::vector<SharedString> strings;

    static void Describe(FieldTable<AllFields>& t)
    {
        t.Add("f", &AllFields::f);
        t.Add("i", &AllFields::i);
        t.Add("b", &AllFields::b);
        t.Add("s", &AllFields::s);
        t.Add("v", &AllFields::v);
        t.Add("l", &AllFields::l);
        t.Add("sf", &AllFields::sf);
        t.Add("si", &AllFields::si);
        t.Add("sb", &AllFields::sb);
        t.Add("ss", &AllFields::ss);
        t.Add("sv", &AllFields::sv);
        t.Add("sl", &AllFields::sl);
        t.Add("mode", &AllFields::mode, EnumNames<Mode>(kModeNames));
        t.Add("modes", &AllFields::modes, EnumNames<Mode>(kModeNames));
        t.Add("points", &AllFields::points);
        t.Add("strings", &AllFields::strings);
    }
};

/// Adds one to `counter` at each update and succeeds.
class Counter : public Action
{
public:
    SharedInt counter;

    static void Describe(FieldTable<Counter>& t) { t.Add("counter", &Counter::counter); }
    TaskStatus OnUpdate() override
    {
        counter.SetValue(counter.Value() + 1);
        return TaskStatus::Success;
    }
};

/// Changes its own tree from inside its update: "disable", "pause", "reset" or "swap" (to the owner
/// log's `next`); then answers Running.
class Meddler : public Action
{
public:
    std::string op;

    static void Describe(FieldTable<Meddler>& t) { t.Add("op", &Meddler::op); }
    TaskStatus OnUpdate() override
    {
        BehaviorTree& tree = Tree();
        if (op == "disable")
        {
            tree.DisableBehavior();
        }
        else if (op == "pause")
        {
            tree.DisableBehavior(true);
        }
        else if (op == "reset")
        {
            tree.Reset();
        }
        else if (op == "swap")
        {
            tree.SetExternalBehavior(tree.Owner<HookLog>()->next);
        }
        return TaskStatus::Running;
    }
    void OnEnd() override
    {
        if (HookLog* log = Tree().Owner<HookLog>())
        {
            log->Add(*this, "end");
        }
    }
};

/// A name of something outside the tree, and a value with a range.
class Checked : public Action
{
public:
    SharedString what;
    SharedFloat seconds;

    static void Describe(FieldTable<Checked>& t)
    {
        t.AddName("what", &Checked::what, "thing");
        t.Add("seconds", &Checked::seconds, FieldRange{.min = 0.0, .max = 60.0});
    }
};

inline NodeRegistry MakeRegistry()
{
    NodeRegistry registry;
    registry.Register<Scripted<Action>>("Test.Scripted");
    registry.Register<Scripted<Conditional>>("Test.Condition");
    registry.Register<AllFields>("Test.AllFields");
    registry.Register<Counter>("Test.Counter");
    registry.Register<Meddler>("Test.Meddler");
    registry.Register<Checked>("Test.Checked");
    return registry;
}

/// Tree files by name, for sub-trees.
using Files = std::map<std::string, std::string, std::less<>>;

inline TreeSource SourceOf(const Files& files)
{
    return [&files](std::string_view name) -> std::optional<std::string>
    {
        auto it = files.find(name);
        if (it == files.end())
        {
            return std::nullopt;
        }
        return it->second;
    };
}

/// Trees of the test registry; a refused file fails the test.
class TreeTest : public ::testing::Test
{
protected:
    std::shared_ptr<const TreeAsset> Load(const std::string& text)
    {
        LoadError error;
        auto asset = TreeLoader(registry_).Parse("test", text, error);
        EXPECT_TRUE(asset) << error.Describe();
        return asset;
    }

    /// Gives `tree` the log as its owner and the tree of `text`, and enables it.
    void Start(BehaviorTree& tree, HookLog& log, const std::string& text)
    {
        tree.SetOwner(&log);
        tree.SetExternalBehavior(Load(text));
        tree.EnableBehavior();
    }
    void Start(const std::string& text) { Start(tree_, log_, text); }

    NodeRegistry registry_ = MakeRegistry();
    HookLog log_;
    BehaviorTree tree_;
};

}  // namespace dm::engine::bt::test
