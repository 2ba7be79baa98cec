#include "battle/level/BoundaryMgr.h"
#include "battle/level/LevelExt.h"

#include "tests/battle/level/LevelFixture.h"

#include <gtest/gtest.h>

using namespace GamePlay;

namespace battle_level_test
{
namespace
{

// West: floor with a wall and a pond in its south; a two-unit gap at x 0..2 holding a moving floor in its
// south; east: floor.
constexpr const char* kArena = R"(, "colliders": [
    {"name": "floorNorthWest", "layer": "Floor", "position": [-5, 1.5], "size": [10, 7]},
    {"name": "floorSouthWest1", "layer": "Floor", "position": [-9, -3.5], "size": [2, 3]},
    {"name": "pond", "layer": "Water", "position": [-6, -3.5], "size": [4, 3]},
    {"name": "floorSouthWest2", "layer": "Floor", "position": [-2, -3.5], "size": [4, 3]},
    {"name": "floorEast", "layer": "Floor", "position": [6, 0], "size": [8, 10]},
    {"name": "wall", "layer": "Wall", "position": [-3, 2], "size": [0.5, 4]}],
  "movingFloors": [{"collider": {"name": "raft", "position": [1, -3], "size": [2, 2]},
                    "stops": [[1, -3, 0], [1, 3, 0]],
                    "graph": {"origin": [0, -4], "width": 4, "depth": 4, "nodeSize": 0.5,
                              "floorLayers": ["MovingFloor"]}}],
  "graph": {"main": {"origin": [-10, -5], "width": 40, "depth": 20, "nodeSize": 0.5,
                     "obstacleLayers": ["Wall", "Water"], "floorLayers": ["Floor"], "collisionDiameter": 0.5}})";

class Queries : public LevelFixture
{
protected:
    Queries() { Load(LevelText(kArena)); }

    static FixedVector2 V(float x, float y) { return FixedVector2::FromFloat({x, y}); }
    TestActor& At(float x, float y, float vx = 0.0f, float vy = 0.0f)
    {
        hero.TS_Position(V(x, y));
        hero.velocity = V(vx, vy);
        return hero;
    }

    TestActor hero{1};
};

TEST_F(Queries, LineOfSightIsBlockedByWallsAndWaterButNotByGaps)
{
    struct Case
    {
        FloatVector2 from;
        FloatVector2 to;
        bool clear;
    };
    const Case cases[] = {{{-8, 2}, {-1, 2}, false},
                          {{-8, -1}, {-1, -1}, true},
                          {{-1, -1}, {4, -1}, true},
                          {{-9, -3.5f}, {-3, -3.5f}, false},
                          {{-2, -2}, {-2, -2}, true}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(LevelExt::IsInLineOfSight(V(c.from.x, c.from.y), V(c.to.x, c.to.y)), c.clear)
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    }
}

TEST_F(Queries, HazardAheadRestingAndAlreadyOverAHazard)
{
    EXPECT_FALSE(LevelExt::ActorWillMoveIntoHazard(At(-5, 1)));
    EXPECT_TRUE(LevelExt::ActorWillMoveIntoHazard(At(-0.3f, 1, 12, 0)));
    EXPECT_FALSE(LevelExt::ActorWillMoveIntoHazard(At(-0.3f, 1, -12, 0)));
    EXPECT_FALSE(LevelExt::ActorWillMoveIntoHazard(At(1, 1, 12, 0)));  // already over the gap
    EXPECT_TRUE(LevelExt::IsPositionOverHazard(hero, V(1, 1)));
    EXPECT_FALSE(LevelExt::IsPositionOverHazard(hero, V(1, -3)));  // the raft is floor
    EXPECT_TRUE(LevelExt::IsPositionTouchingHazard(hero, V(-0.3f, 1), 0));
}

TEST_F(Queries, APointOnTheRaftFindsTheRaft)
{
    MovingFloor* floor = nullptr;
    EXPECT_TRUE(LevelExt::IsPointOnMovingFloor(hero, V(1, -3), floor));
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->GetGameObject().Name(), "raft");
    EXPECT_FALSE(LevelExt::IsPointOnMovingFloor(hero, V(-5, 1), floor));
    EXPECT_EQ(floor, nullptr);
}

TEST_F(Queries, ALungeIsJudgedWhereItEndsAndAWallShortensIt)
{
    EXPECT_FALSE(LevelExt::IsLungeSafe(At(-1, 1), V(1, 0)));   // ends over the gap
    EXPECT_TRUE(LevelExt::IsLungeSafe(At(-5, -1), V(-1, 0)));  // ends on the floor
    EXPECT_TRUE(LevelExt::IsLungeSafe(At(-4, 2), V(1, 0)));    // stopped by the wall
}

TEST_F(Queries, DashSafetyFollowsItsFourFlags)
{
    struct Case
    {
        const char* name;
        FloatVector2 start;
        FloatVector2 direction;
        bool noObstacles;
        bool allowOut;
        bool allowHazardAhead;
        bool safe;
    };
    const Case cases[] = {
        {"on the floor", {-5, -1}, {-1, 0}, false, false, false, true},
        {"into the gap", {-3, -1}, {1, 0}, false, false, false, false},
        {"the gap one unit past the end", {-4.3f, -1}, {1, 0}, false, false, false, false},
        {"the gap past the end allowed", {-4.3f, -1}, {1, 0}, false, false, true, true},
        {"sliding along the wall", {-5, 2}, {1, 0}, false, false, false, true},
        {"the wall stops it too early", {-5, 2}, {1, 0}, true, false, false, false},
        {"the wall contact over the pond", {-6, -1.4f}, {0, -1}, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        At(c.start.x, c.start.y);
        EXPECT_EQ(LevelExt::IsDashSafe(hero, V(c.direction.x, c.direction.y), c.noObstacles, c.allowOut,
                                       c.allowHazardAhead),
                  c.safe)
            << c.name;
    }
}

TEST_F(Queries, ADashOutOfAShrunkBoxNeedsLeaveToGoOut)
{
    ShrinkBoundaryCfg row;
    row.groupID = 1;
    BoundaryMgr::Instance().BuildMatch(1, {&row});
    manager->levelBoundary->size = {4.0f, 4.0f};
    manager->levelBoundary->GetTransform().SetPosition({-5.0f, -1.0f, 0.0f});
    At(-5, -1);
    EXPECT_FALSE(LevelExt::IsDashSafe(hero, V(-1, 0), false, false, false));
    EXPECT_TRUE(LevelExt::IsDashSafe(hero, V(-1, 0), false, true, false));
}

TEST_F(Queries, TheBestGraphIsTheOneWhoseNearNodeIsNearestTheTarget)
{
    using dm::engine::scene::Vector3;
    EXPECT_EQ(manager->GetBestGraphForTarget(Vector3{-5, 1, 0}, Vector3{-6, 1, 0}), 0x1u);
    EXPECT_EQ(manager->GetBestGraphForTarget(Vector3{1, -3, 0}, Vector3{1.2f, -3.2f, 0}), 0x2u);
    // Near both graphs at the raft's west edge, the main graph's node is nearer a western target.
    EXPECT_EQ(manager->GetBestGraphForTarget(Vector3{0.5f, -3, 0}, Vector3{-6, 1, 0}), 0x1u);
    EXPECT_EQ(manager->GetBestGraphForTarget(Vector3{100, 100, 0}, Vector3{-6, 1, 0}), 0x0u);
    EXPECT_FALSE(manager->AreAnyObstaclesMoving());
}

TEST_F(Queries, TheTargetIsJudgedInTheFrameOfTheGraphItsFloorCarries)
{
    using dm::engine::scene::Vector3;
    // The raft at its northern stop: its graph keeps the frame of its first stop.
    MovingFloor& raft = *manager->currentLevel->allMovingFloors.at(0);
    raft.GetTransform().SetPosition({1.0f, 3.0f, 0.0f});
    // At the raft's west edge, near both graphs: the raft's node is the nearer to a target on the raft
    // only once the target is in the raft's frame too.
    EXPECT_EQ(manager->GetBestGraphForTarget(Vector3{0.5f, 3, 0}, Vector3{1.5f, 3, 0}), 0x2u);
    EXPECT_EQ(manager->GetBestGraphForTarget(Vector3{0.5f, 3, 0}, Vector3{-6, 3, 0}), 0x1u);
}

TEST_F(Queries, APathToTheRaftUsesTheRaftsGraph)
{
    dm::engine::nav::PathQuery query{.start = {0.25f, -3.75f}, .end = {1.75f, -2.25f}};
    query.graphMask = manager->GetBestGraphForTarget({0.25f, -3.75f, 0}, {1.75f, -2.25f, 0});
    dm::engine::nav::Path path;
    manager->pathfinder.Search(query, path);
    ASSERT_FALSE(path.IsError());
    for (const auto node : path.nodes)
    {
        EXPECT_EQ(manager->pathfinder.GraphOf(node), 1);
    }
}

}  // namespace
}  // namespace battle_level_test
