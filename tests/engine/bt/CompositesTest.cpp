#include "engine/bt/BehaviorTree.h"
#include "engine/bt/TreeLoader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestTasks.h"

namespace dm::engine::bt::test
{
namespace
{

// A scripted leaf: "S,R" answers Success, then Running (and Running after that).
std::string Leaf(const std::string& name, const std::string& answers)
{
    std::string list;
    std::stringstream in(answers);
    for (std::string word; std::getline(in, word, ',');)
    {
        const char* status = word == "S" ? "Success" : word == "F" ? "Failure" : "Running";
        list += (list.empty() ? "\"" : ", \"") + std::string(status) + "\"";
    }
    return R"({"type": "Test.Scripted", "name": ")" + name + R"(", "fields": {"answers": [)" + list + "]}}";
}

std::string Node(const std::string& type, const std::vector<std::string>& children,
                 const std::string& fields = "{}")
{
    std::string list;
    for (const std::string& child : children)
    {
        list += (list.empty() ? "" : ", ") + child;
    }
    return R"({"type": ")" + type + R"(", "fields": )" + fields + R"(, "children": [)" + list + "]}";
}

// The root's answer at one tick and the leaves updated in it: "Running: a b".
std::string TickOnce(BehaviorTree& tree, HookLog& log)
{
    tree.Tick(0.1f);
    std::string ran;
    for (const std::string& line : log.Take())
    {
        if (line.ends_with(":update"))
        {
            ran += " " + line.substr(0, line.find(':'));
        }
    }
    return std::string(StatusName(tree.ExecutionStatus())) + ":" + ran;
}

struct Case
{
    std::string root;
    std::vector<std::string> ticks;
};

using BehaviorTreeComposites = TreeTest;

TEST_F(BehaviorTreeComposites, AnswerByTheirTruthTables)
{
    const std::vector<Case> cases = {
        {Node("Sequence", {Leaf("a", "S"), Leaf("b", "S")}), {"Success: a b"}},
        {Node("Sequence", {Leaf("a", "S"), Leaf("b", "F")}), {"Failure: a b"}},
        {Node("Sequence", {Leaf("a", "F"), Leaf("b", "S")}), {"Failure: a"}},
        {Node("Sequence", {Leaf("a", "S"), Leaf("b", "R,S")}), {"Running: a b", "Success: b"}},
        {Node("Sequence", {}), {"Success:"}},
        {Node("Selector", {Leaf("a", "F"), Leaf("b", "F")}), {"Failure: a b"}},
        {Node("Selector", {Leaf("a", "F"), Leaf("b", "S")}), {"Success: a b"}},
        {Node("Selector", {Leaf("a", "S"), Leaf("b", "F")}), {"Success: a"}},
        {Node("Selector", {Leaf("a", "F"), Leaf("b", "R,F")}), {"Running: a b", "Failure: b"}},
        {Node("Selector", {}), {"Failure:"}},
        {Node("Parallel", {Leaf("a", "S"), Leaf("b", "S")}), {"Success: a b"}},
        {Node("Parallel", {Leaf("a", "S"), Leaf("b", "F")}), {"Failure: a b"}},
        {Node("Parallel", {Leaf("a", "R"), Leaf("b", "F")}), {"Failure: a b"}},
        {Node("Parallel", {Leaf("a", "R,S"), Leaf("b", "S")}), {"Running: a b", "Success: a"}},
        {Node("Parallel", {Leaf("a", "R,R,S"), Leaf("b", "R,F")}), {"Running: a b", "Failure: a b"}},
        {Node("Parallel", {}), {"Success:"}},
        {Node("Inverter", {Leaf("a", "S")}), {"Failure: a"}},
        {Node("Inverter", {Leaf("a", "F")}), {"Success: a"}},
        {Node("Inverter", {Leaf("a", "R,F")}), {"Running: a", "Success: a"}},
        // One run of the child per tick, so a child that always succeeds at once cannot spin a tick.
        {Node("Repeat", {Leaf("a", "S")}, R"({"count": 3})"), {"Running: a", "Running: a", "Success: a"}},
        {Node("Repeat", {Leaf("a", "F")}, R"({"count": 2})"), {"Running: a", "Success: a"}},
        {Node("Repeat", {Leaf("a", "S,F")}, R"({"count": 3, "endOnFailure": true})"),
         {"Running: a", "Failure: a"}},
        {Node("Repeat", {Leaf("a", "R,S")}, R"({"count": 1})"), {"Running: a", "Success: a"}},
        {Node("Repeat", {Leaf("a", "S")}, R"({"count": 0})"), {"Success:"}},
        {Node("Repeat", {Leaf("a", "F")}, R"({"count": 1, "repeatForever": true})"),
         {"Running: a", "Running: a", "Running: a"}},
        {Node("UntilFailure", {Leaf("a", "S,S,F")}), {"Running: a", "Running: a", "Success: a"}},
        {Node("UntilFailure", {Leaf("a", "R,F")}), {"Running: a", "Success: a"}},
        {Node("Sequence",
              {Node("Inverter", {Leaf("a", "F")}), Node("Selector", {Leaf("b", "F"), Leaf("c", "S")})}),
         {"Success: a b c"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.root);
        HookLog log;
        BehaviorTree tree;
        Start(tree, log, R"({"root": )" + c.root + "}");
        log.Take();
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < c.ticks.size(); ++i)
        {
            seen.push_back(TickOnce(tree, log));
        }
        EXPECT_EQ(seen, c.ticks);
        EXPECT_EQ(tree.IsRunning(), c.ticks.back().starts_with("Running"));
    }
}

TEST_F(BehaviorTreeComposites, ParallelEndsTheRunningChildrenWhenOneFails)
{
    Start(R"({"root": )" +
          Node("Parallel", {Leaf("a", "R"), Node("Sequence", {Leaf("b", "R")}), Leaf("c", "R,F")}) + "}");
    tree_.Tick(0.1f);
    log_.Take();
    tree_.Tick(0.1f);
    EXPECT_EQ(log_.Take(), (std::vector<std::string>{"a:update", "b:update", "c:update", "c:end", "a:end",
                                                     "b:end", "a:complete", "b:complete", "c:complete"}));
    EXPECT_EQ(tree_.ExecutionStatus(), TaskStatus::Failure);
    EXPECT_EQ(tree_.FindTask<Task>("a")->Status(), TaskStatus::Inactive);
}

TEST_F(BehaviorTreeComposites, AConditionThatAnswersRunningCountsAsFailure)
{
    Start(R"({"root": {"type": "Selector", "children": [
            {"type": "Test.Condition", "name": "c", "fields": {"answers": ["Running"]}},
            {"type": "Test.Scripted", "name": "a"}]}})");
    tree_.Tick(0.1f);
    EXPECT_EQ(tree_.ExecutionStatus(), TaskStatus::Success);
    EXPECT_EQ(tree_.FindTask<Task>("c")->Status(), TaskStatus::Failure);
    EXPECT_FALSE(tree_.FindTask<Task>("c")->IsRunning());
}

}  // namespace
}  // namespace dm::engine::bt::test
