#include "engine/nav/PathModifiers.h"
#include "engine/nav/PathRequester.h"

#include "tests/engine/nav/NavTestGrids.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dm::engine::nav
{
namespace
{

using testing::AddDrawnGraph;
using testing::CellCentre;

class Requests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graph_ = AddDrawnGraph(world_, {
                                           "..........",
                                           "..........",
                                           "......#...",
                                           "......#...",
                                           "..........",
                                       });
    }

    NavWorld world_;
    int graph_ = 0;
};

TEST_F(Requests, AreAnsweredAtTheNextUpdateInTheOrderAsked)
{
    PathRequester a(world_);
    PathRequester b(world_);
    std::string order;
    b.StartPath(CellCentre(0, 0), CellCentre(9, 0),
                [&](const Path& p) { order += p.IsError() ? "B!" : "B"; });
    a.StartPath(CellCentre(0, 0), CellCentre(9, 4),
                [&](const Path& p) { order += p.IsError() ? "A!" : "A"; });
    EXPECT_TRUE(a.IsPending());
    EXPECT_EQ(order, "");
    world_.Update();
    EXPECT_EQ(order, "BA");
    EXPECT_FALSE(a.IsPending());
    world_.Update();
    EXPECT_EQ(order, "BA");
}

TEST_F(Requests, OneAgentHasOneSearchOutAndADeadAgentIsNeverCalled)
{
    PathRequester agent(world_);
    int first = 0;
    int second = 0;
    agent.StartPath(CellCentre(0, 0), CellCentre(9, 0), [&](const Path&) { ++first; });
    agent.StartPath(CellCentre(0, 0), CellCentre(9, 4), [&](const Path&) { ++second; });
    {
        PathRequester gone(world_);
        gone.StartPath(CellCentre(0, 0), CellCentre(9, 4),
                       [&](const Path&) { ADD_FAILURE() << "called after death"; });
    }
    PathRequester cancelled(world_);
    cancelled.StartPath(CellCentre(0, 0), CellCentre(9, 4),
                        [&](const Path&) { ADD_FAILURE() << "cancelled"; });
    cancelled.Cancel();
    world_.Update();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(agent.LastPath().nodes.back(), world_.Node(graph_, 9, 4));
}

TEST(RequestsOutlivingTheirWorld, LoseTheirSearchAndAreDestroyedWithoutReachingBack)
{
    auto world = std::make_unique<NavWorld>();
    AddDrawnGraph(*world, {"....", "...."});
    PathRequester agent(*world);
    agent.StartPath(CellCentre(0, 0), CellCentre(3, 1), [](const Path&) { ADD_FAILURE() << "answered"; });
    world.reset();
    // The agent's destructor runs after the world's; under the sanitizers a reach back would show.
    EXPECT_FALSE(agent.IsPending());
}

TEST_F(Requests, ASearchAskedFromACallbackWaitsForTheFollowingUpdate)
{
    PathRequester agent(world_);
    PathRequester other(world_);
    int answers = 0;
    std::function<void(const Path&)> again = [&](const Path&)
    {
        ++answers;
        agent.StartPath(CellCentre(0, 0), CellCentre(9, 0), again);
        // Destroying another agent's pending search from here is safe too.
        other.Cancel();
    };
    agent.StartPath(CellCentre(0, 0), CellCentre(9, 0), again);
    other.StartPath(CellCentre(0, 0), CellCentre(9, 0), [&](const Path&) { ADD_FAILURE() << "cancelled"; });
    world_.Update();
    EXPECT_EQ(answers, 1);
    world_.Update();
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(agent.IsPending());
}

TEST_F(Requests, GraphUpdatesQueuedBeforeTheUpdateAreSeenByItsSearches)
{
    PathRequester agent(world_);
    agent.StartPath(CellCentre(0, 0), CellCentre(9, 0), [](const Path&) {});
    world_.QueueGraphUpdate({.bounds = {{0.0f, 0.0f}, {10.0f, 0.9f}}, .updatePhysics = false, .setTag = 1});
    agent.tagPenalties[1] = 4000;
    agent.StartPath(CellCentre(0, 1), CellCentre(9, 1), [](const Path&) {});
    world_.Update();
    for (const NodeRef n : agent.LastPath().nodes)
    {
        EXPECT_EQ(world_.Tag(n), 0);  // row 0 is now out of bounds and costly
    }
}

// Records the order modifiers run in.
class Recorder : public PathModifier
{
public:
    Recorder(int order, std::string& log) : order_(order), log_(log) {}
    int Order() const override { return order_; }
    void Apply(Path&, const NavWorld&) override { log_ += std::to_string(order_) + " "; }

private:
    int order_;
    std::string& log_;
};

TEST_F(Requests, ModifiersRunInAscendingOrderOnFailedPathsToo)
{
    std::string log;
    Recorder smooth(50, log);
    Recorder edge(49, log);
    Recorder early(10, log);
    PathRequester agent(world_);
    agent.AddModifier(smooth);
    agent.AddModifier(edge);
    agent.AddModifier(early);
    agent.AddModifier(edge);  // twice is once
    agent.StartPath(CellCentre(0, 0), CellCentre(9, 4), [](const Path&) {});
    world_.Update();
    EXPECT_EQ(log, "10 49 50 ");
    agent.RemoveModifier(early);
    agent.graphMask = 0;
    agent.StartPath(CellCentre(0, 0), CellCentre(9, 4), [](const Path&) {});
    world_.Update();
    EXPECT_EQ(log, "10 49 50 49 50 ");
    EXPECT_EQ(agent.LastPath().error, PathError::EmptyGraphMask);
}

TEST_F(Requests, TheEdgeModifierDropsTheLastWaypointOnlyBesideAnObstacle)
{
    struct Case
    {
        const char* name;
        FloatVector2 from;
        FloatVector2 to;
        std::size_t dropped;
    };
    const Case cases[] = {
        {"ends beside the wall", CellCentre(0, 2), CellCentre(5, 2), 1},
        {"ends on the border", CellCentre(2, 2), CellCentre(9, 2), 1},
        {"ends in the open", CellCentre(0, 2), CellCentre(3, 2), 0},
        {"two waypoints only", CellCentre(4, 2), CellCentre(5, 2), 0},
    };
    EdgeModifier edge;
    for (const Case& c : cases)
    {
        Path path;
        world_.Search({.start = c.from, .end = c.to}, path);
        ASSERT_FALSE(path.IsError()) << c.name;
        const std::size_t before = path.waypoints.size();
        edge.Apply(path, world_);
        EXPECT_EQ(before - path.waypoints.size(), c.dropped) << c.name;
    }
    Path failed;
    failed.error = PathError::Unreachable;
    failed.waypoints = {{0, 0}, {1, 0}, {2, 0}};
    edge.Apply(failed, world_);
    EXPECT_EQ(failed.waypoints.size(), 3u);
}

TEST_F(Requests, SmoothingResamplesEvenlyKeepsBothEndsAndRoundsCorners)
{
    SmoothModifier smooth;
    smooth.iterations = 1;
    smooth.strength = 0.5f;
    smooth.maxSegmentLength = 1.0f;
    Path path;
    path.waypoints = {{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 3.0f}};
    smooth.Apply(path, world_);
    const auto& p = path.waypoints;
    ASSERT_EQ(p.size(), 8u);  // 7 points at every unit along the 7-unit polyline, then the end
    EXPECT_EQ(p.front().x, 0.0f);
    EXPECT_EQ(p.front().y, 0.0f);
    EXPECT_EQ(p.back().x, 4.0f);
    EXPECT_EQ(p.back().y, 3.0f);
    for (std::size_t i = 1; i < p.size(); ++i)
    {
        EXPECT_LE(std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y), 1.0f + 1e-5f) << i;
    }
    // The corner point (4, 0) moved halfway to the middle of its neighbours (3, 0) and (4, 1).
    EXPECT_FLOAT_EQ(p[4].x, 3.75f);
    EXPECT_FLOAT_EQ(p[4].y, 0.25f);
    // Points along a straight stretch stay on it.
    EXPECT_FLOAT_EQ(p[2].y, 0.0f);

    Path single;
    single.waypoints = {{1.0f, 1.0f}};
    smooth.Apply(single, world_);
    EXPECT_EQ(single.waypoints.size(), 1u);

    // At the smallest step a long path is resampled into at most 100000 pieces; one whose segments'
    // sides are long but whose length is not keeps the step (the float steps add up a little long).
    struct Case
    {
        const char* name;
        FloatVector2 end;
        std::size_t points;
    };
    const Case cases[] = {
        {"long", {1000.0f, 0.0f}, 99935},
        {"long sides, short length", {200.0f, 200.0f}, 56546},
    };
    smooth.maxSegmentLength = 0.0f;
    for (const Case& c : cases)
    {
        Path line;
        line.waypoints = {{0.0f, 0.0f}, c.end};
        smooth.Apply(line, world_);
        EXPECT_EQ(line.waypoints.size(), c.points) << c.name;
    }
}

// The requester's path and the smoothing's points keep room made ahead: a bot's first long path after
// short ones is answered without allocating (the world's search fills its own buffers once).
TEST_F(Requests, ALongerPathThanBeforeIsAnsweredWithoutAllocating)
{
    {
        // The world's search fills its own buffers at another agent's long search.
        PathRequester other(world_);
        other.StartPath(CellCentre(0, 0), CellCentre(9, 4), [](const Path&) {});
        world_.Update();
    }
    PathRequester agent(world_);
    SmoothModifier smooth;
    smooth.maxSegmentLength = 0.25f;
    agent.AddModifier(smooth);
    std::size_t points = 0;
    const auto answered = [&points](const Path& p) { points = p.IsError() ? 0 : p.waypoints.size(); };
    agent.StartPath(CellCentre(0, 0), CellCentre(1, 0), answered);
    world_.Update();
    const std::size_t shortPoints = points;

    agent.StartPath(CellCentre(0, 0), CellCentre(9, 4), answered);
    const std::int64_t before = dm::tests::AllocationCount();
    world_.Update();
    EXPECT_EQ(dm::tests::AllocationCount() - before, 0);
    EXPECT_GT(points, 4 * shortPoints);
}

// What the world keeps for its searches has room made with it or with the graphs: many agents asking in
// one step, searches longer than the first, free connections the heuristic takes as shortcuts and a
// region read after links were made allocate nothing.
TEST_F(Requests, ManyAgentsLongSearchesShortcutsAndARegionReadAllocateNothing)
{
    {
        PathRequester first(world_);
        first.StartPath(CellCentre(0, 0), CellCentre(1, 0), [](const Path&) {});
        world_.Update();
    }
    std::vector<std::unique_ptr<PathRequester>> agents;
    for (int i = 0; i < 24; ++i)
    {
        agents.push_back(std::make_unique<PathRequester>(world_));
    }
    const NodeRef corner = world_.Node(graph_, 0, 0);
    const NodeRef across = world_.Node(graph_, 9, 4);
    ASSERT_TRUE(world_.AddLink(corner, across, 0));
    ASSERT_TRUE(world_.AddLink(world_.Node(graph_, 0, 4), across, 0));
    ASSERT_TRUE(world_.AddLink(world_.Node(graph_, 9, 0), corner, 0));
    int answered = 0;
    const std::int64_t before = dm::tests::AllocationCount();
    for (int i = 0; i < 24; ++i)
    {
        agents[static_cast<std::size_t>(i)]->StartPath(
            CellCentre(i % 10, i % 5), CellCentre(9 - i % 10, 4 - i % 5),
            [&answered](const Path& p) { answered += p.IsError() ? 0 : 1; });
    }
    world_.Update();
    EXPECT_NE(world_.Region(corner), 0u);
    EXPECT_EQ(dm::tests::AllocationCount() - before, 0);
    EXPECT_EQ(answered, 24);
}

}  // namespace
}  // namespace dm::engine::nav
