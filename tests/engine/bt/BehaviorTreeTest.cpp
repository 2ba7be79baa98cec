#include "engine/bt/BehaviorTree.h"
#include "engine/bt/TreeLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestTasks.h"

namespace dm::engine::bt::test
{
namespace
{

using Lines = std::vector<std::string>;

// Sequence of a (succeeds), b (runs for two ticks, then succeeds) and c (succeeds).
constexpr const char* kThreeSteps = R"({"root": {"type": "Sequence", "children": [
    {"type": "Test.Scripted", "name": "a"},
    {"type": "Test.Scripted", "name": "b", "fields": {"answers": ["Running", "Running", "Success"]}},
    {"type": "Test.Scripted", "name": "c"}]}})";

using BehaviorTreeTest = TreeTest;

TEST_F(BehaviorTreeTest, CarriesARunningTaskAcrossTicksWithoutStartingItAgain)
{
    Start(kThreeSteps);
    EXPECT_EQ(log_.Take(), (Lines{"a:awake", "b:awake", "c:awake"}));
    tree_.Tick(0.1f);
    EXPECT_EQ(log_.Take(), (Lines{"a:start", "a:update", "a:end", "b:start", "b:update"}));
    EXPECT_EQ(tree_.ExecutionStatus(), TaskStatus::Running);
    tree_.Tick(0.1f);
    EXPECT_EQ(log_.Take(), (Lines{"b:update"}));
    tree_.Tick(0.1f);
    EXPECT_EQ(log_.Take(), (Lines{"b:update", "b:end", "c:start", "c:update", "c:end", "a:complete",
                                  "b:complete", "c:complete"}));
    EXPECT_EQ(tree_.ExecutionStatus(), TaskStatus::Success);
    EXPECT_FALSE(tree_.IsRunning());
    tree_.Tick(0.1f);
    EXPECT_TRUE(log_.Take().empty());
}

TEST_F(BehaviorTreeTest, RestartsWhenCompleteAtTheNextTick)
{
    tree_.restartWhenComplete = true;
    Start(
        R"({"root": {"type": "Test.Scripted", "name": "a", "fields": {"answers": ["Running", "Failure"]}}})");
    log_.Take();
    tree_.Tick(0.1f);
    tree_.Tick(0.1f);
    EXPECT_EQ(log_.Take(), (Lines{"a:start", "a:update", "a:update", "a:end", "a:restart"}));
    EXPECT_TRUE(tree_.IsRunning());
    EXPECT_EQ(tree_.ExecutionStatus(), TaskStatus::Failure);
    tree_.Tick(0.1f);
    EXPECT_EQ(log_.Take(), (Lines{"a:start", "a:update", "a:end", "a:restart"}));
}

TEST_F(BehaviorTreeTest, DisablingAbortsTheRunningBranchAndEnablingAwakesAndStartsOver)
{
    Start(kThreeSteps);
    tree_.Tick(0.1f);
    log_.Take();
    tree_.DisableBehavior();
    EXPECT_EQ(log_.Take(), (Lines{"b:end", "a:complete", "b:complete", "c:complete"}));
    EXPECT_FALSE(tree_.IsRunning());
    EXPECT_EQ(tree_.FindTask<Task>("b")->Status(), TaskStatus::Inactive);
    tree_.Tick(0.1f);
    EXPECT_TRUE(log_.Take().empty());

    tree_.EnableBehavior();
    tree_.Tick(0.1f);
    EXPECT_EQ(log_.Take(), (Lines{"a:awake", "b:awake", "c:awake", "a:start", "a:update", "a:end", "b:start",
                                  "b:update"}));
}

TEST_F(BehaviorTreeTest, PausingKeepsTheRunningTaskAndResumingGoesOn)
{
    Start(kThreeSteps);
    tree_.Tick(0.1f);
    log_.Take();
    tree_.DisableBehavior(true);
    EXPECT_TRUE(tree_.IsPaused());
    tree_.Tick(0.1f);
    EXPECT_EQ(log_.Take(), (Lines{"a:pause", "b:pause", "c:pause"}));
    tree_.EnableBehavior();
    tree_.Tick(0.1f);
    EXPECT_EQ(log_.Take(), (Lines{"a:resume", "b:resume", "c:resume", "b:update"}));
    EXPECT_TRUE(tree_.FindTask<Task>("b")->IsRunning());
}

TEST_F(BehaviorTreeTest, ResetStopsTheTreeAndResetsEveryTask)
{
    Start(kThreeSteps);
    tree_.Tick(0.1f);
    tree_.Tick(0.1f);
    log_.Take();
    tree_.Reset();
    EXPECT_EQ(log_.Take(),
              (Lines{"b:end", "a:complete", "b:complete", "c:complete", "a:reset", "b:reset", "c:reset"}));
    tree_.EnableBehavior();
    tree_.Tick(0.1f);
    tree_.Tick(0.1f);
    EXPECT_TRUE(tree_.IsRunning()) << "b's script starts again from its first answer";
}

TEST_F(BehaviorTreeTest, SwappingTheExternalBehaviourStopsTheOldTreeAndStartsTheNew)
{
    Start(kThreeSteps);
    tree_.Tick(0.1f);
    log_.Take();
    auto next = Load(R"({"variables": {"Speed": {"type": "float", "value": 4}},
                         "root": {"type": "Test.Scripted", "name": "x", "fields": {"answers": ["Running"]}}})");
    tree_.SetExternalBehavior(next);
    EXPECT_EQ(log_.Take(), (Lines{"b:end", "a:complete", "b:complete", "c:complete", "x:awake"}));
    EXPECT_EQ(tree_.ExternalBehavior(), next);
    EXPECT_EQ(tree_.TaskCount(), 1u);
    ASSERT_NE(tree_.GetVariable("Speed"), nullptr);
    EXPECT_EQ(tree_.GetVariable("Speed")->Get<float>(), 4.0f);
    tree_.Tick(0.1f);
    EXPECT_EQ(log_.Take(), (Lines{"x:start", "x:update"}));

    // Stopped trees take a new behaviour without starting; none empties the tree.
    tree_.DisableBehavior();
    log_.Take();
    tree_.SetExternalBehavior(Load(kThreeSteps));
    EXPECT_FALSE(tree_.IsRunning());
    EXPECT_TRUE(log_.Take().empty());
    tree_.SetExternalBehavior(nullptr);
    tree_.EnableBehavior();
    tree_.Tick(0.1f);
    EXPECT_FALSE(tree_.IsRunning());
    EXPECT_EQ(tree_.TaskCount(), 0u);
    EXPECT_EQ(tree_.GetVariable("Speed"), nullptr);
}

TEST_F(BehaviorTreeTest, VariablesAreSetByNameAndSharedByTheTasksBoundToThem)
{
    Start(R"({"variables": {"Hits": {"type": "int", "value": 10}, "VisualRange": {"type": "float"}},
              "root": {"type": "Sequence", "children": [
                {"type": "Test.Counter", "fields": {"counter": {"var": "Hits"}}},
                {"type": "Test.Counter", "fields": {"counter": {"var": "Hits"}}},
                {"type": "Test.Counter", "name": "own", "fields": {"counter": 100}},
                {"type": "Test.AllFields", "name": "reader", "fields": {"sf": {"var": "VisualRange"}}}]}})");
    EXPECT_TRUE(tree_.SetVariable("VisualRange", 7.5f));
    EXPECT_EQ(tree_.FindTask<AllFields>("reader")->sf.Value(), 7.5f);
    tree_.Tick(0.1f);
    EXPECT_EQ(tree_.GetVariable("Hits")->Get<std::int32_t>(), 12);
    EXPECT_EQ(tree_.FindTask<Counter>("own")->counter.Value(), 101);
    EXPECT_EQ(tree_.FindTask<Counter>("own")->counter.Bound(), nullptr);

    EXPECT_FALSE(tree_.SetVariable("Hits", 1.0f)) << "a variable keeps its kind";
    EXPECT_EQ(tree_.GetVariable("Hits")->Get<std::int32_t>(), 12);
    EXPECT_TRUE(tree_.SetVariable("Stamp", std::int64_t{1700000000000}));
    EXPECT_EQ(tree_.GetVariable("Stamp")->Kind(), VariableKind::Int64);

    BehaviorTree empty;
    EXPECT_FALSE(empty.SetVariable("VisualRange", 1.0f)) << "no behaviour, no variables";
    EXPECT_EQ(empty.GetVariable("VisualRange"), nullptr);
}

TEST_F(BehaviorTreeTest, TreesMadeFromOneAssetKeepTheirOwnVariables)
{
    auto asset = Load(R"({"variables": {"Hits": {"type": "int"}},
                          "root": {"type": "Test.Counter", "fields": {"counter": {"var": "Hits"}}}})");
    BehaviorTree first;
    BehaviorTree second;
    for (BehaviorTree* tree : {&first, &second})
    {
        tree->restartWhenComplete = true;
        tree->SetExternalBehavior(asset);
        tree->EnableBehavior();
    }
    first.Tick(0.1f);
    first.Tick(0.1f);
    second.Tick(0.1f);
    EXPECT_EQ(first.GetVariable("Hits")->Get<std::int32_t>(), 2);
    EXPECT_EQ(second.GetVariable("Hits")->Get<std::int32_t>(), 1);
}

// A task that stops, pauses, resets or replaces its own tree from its update must not pull the tree
// out from under itself: the change waits for the end of the tick.
TEST_F(BehaviorTreeTest, ChangesRequestedFromInsideATickWaitForItsEnd)
{
    const std::string meddling = R"({"root": {"type": "Sequence", "children": [
        {"type": "Test.Scripted", "name": "a"},
        {"type": "Test.Meddler", "name": "m", "fields": {"op": "OP"}}]}})";
    struct Case
    {
        std::string op;
        Lines log;
        bool running;
    };
    const std::vector<Case> cases = {
        {"disable", {"a:start", "a:update", "a:end", "m:end", "a:complete"}, false},
        {"pause", {"a:start", "a:update", "a:end", "a:pause"}, true},
        {"reset", {"a:start", "a:update", "a:end", "m:end", "a:complete", "a:reset"}, false},
        {"swap", {"a:start", "a:update", "a:end", "m:end", "a:complete", "x:awake"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.op);
        std::string text = meddling;
        text.replace(text.find("OP"), 2, c.op);
        HookLog log;
        log.next = Load(R"({"root": {"type": "Test.Scripted", "name": "x"}})");
        BehaviorTree tree;
        Start(tree, log, text);
        log.Take();
        tree.Tick(0.1f);
        EXPECT_EQ(log.Take(), c.log);
        EXPECT_EQ(tree.IsRunning(), c.running);
    }
}

TEST_F(BehaviorTreeTest, OwnerIsReadBackOnlyAsItsOwnType)
{
    int other = 0;
    tree_.SetOwner(&log_);
    EXPECT_EQ(tree_.Owner<HookLog>(), &log_);
    EXPECT_EQ(tree_.Owner<int>(), nullptr);
    tree_.SetOwner(&other);
    EXPECT_EQ(tree_.Owner<HookLog>(), nullptr);
    tree_.SetOwner<HookLog>(nullptr);
    EXPECT_EQ(tree_.Owner<HookLog>(), nullptr);
}

}  // namespace
}  // namespace dm::engine::bt::test
