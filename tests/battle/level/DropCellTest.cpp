#include "battle/level/DropCellMgr.h"

#include "tests/battle/level/LevelFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <set>
#include <string>

using namespace GamePlay;

namespace battle_level_test
{
namespace
{

class DropCells : public LevelFixture
{
protected:
    DropCells()
    {
        Load(LevelText(R"(, "colliders": [
            {"name": "floor", "layer": "Floor", "size": [30, 30]},
            {"name": "rock", "layer": "Obstacle", "position": [3, 3], "size": [1, 1]},
            {"name": "bush", "layer": "Plant", "position": [-6, 0], "shape": "circle", "radius": 0.5}])"));
    }
    DropCellMgr& drops() { return DropCellMgr::Instance(); }
};

TEST_F(DropCells, PointsMapToCellsHalfToEvenAndRowsRunDownwards)
{
    EXPECT_EQ(DropCellMgr::GetCoordinate({0.75f, 0.0f})[0], 40);
    EXPECT_EQ(DropCellMgr::GetCoordinate({2.25f, 0.0f})[0], 42);
    EXPECT_EQ(DropCellMgr::GetCoordinate({0.0f, 1.5f})[1], 39);
    EXPECT_EQ(DropCellMgr::PointOf(0, 0).x, -60.0f);
    EXPECT_EQ(DropCellMgr::PointOf(79, 79).y, -58.5f);
}

TEST_F(DropCells, BlockedCellsAndCellsOffTheFloorAreNeverHandedOut)
{
    EXPECT_EQ(drops().GetCell({3.0f, 3.0f}), nullptr);   // the rock's square
    EXPECT_EQ(drops().GetCell({-6.0f, 0.0f}), nullptr);  // the bush
    EXPECT_EQ(drops().GetCell({30.0f, 0.0f}), nullptr);  // beyond the floor
    EXPECT_NE(drops().GetCell({-3.0f, -3.0f}), nullptr);
    // A second set-up starts from nothing.
    const std::size_t usable = drops().FreeCount();
    drops().Setup(physics);
    EXPECT_EQ(drops().FreeCount(), usable);
}

TEST_F(DropCells, ARingOfOneToFiveTakesUpToTwentyFiveCellsAroundTheCentre)
{
    const FloatVector2 centre{0.0f, 0.0f};
    std::set<std::pair<int, int>> taken;
    for (int i = 0; i < 40; ++i)
    {
        const FloatVector2 p = drops().OccupyCell(centre, 1.0f, 5.0f);
        const auto c = DropCellMgr::GetCoordinate(p);
        if (drops().GetCell(p) != nullptr && !drops().GetCell(p)->empty && taken.insert({c[0], c[1]}).second)
        {
            EXPECT_GE(c[0], 37);
            EXPECT_LE(c[0], 42);
            EXPECT_GE(c[1], 37);
            EXPECT_LE(c[1], 42);
            EXPECT_NE(c[0], 40);
            EXPECT_NE(c[1], 40);
        }
    }
    // 25 cells of the ring, less six the rock blocks and two the bush blocks.
    EXPECT_EQ(taken.size(), 17u);
    // With the ring full, a point between the two distances, no cell taken.
    const std::size_t free = drops().FreeCount();
    const FloatVector2 p = drops().OccupyCell(centre, 1.0f, 5.0f);
    const float d = std::sqrt(p.x * p.x + p.y * p.y);
    EXPECT_GE(d, 1.0f - 1e-4f);
    EXPECT_LE(d, 5.0f + 1e-4f);
    EXPECT_EQ(drops().FreeCount(), free);
}

TEST_F(DropCells, WithEveryCellTakenADropStillGetsAPointAndGivingBackWorksOnce)
{
    dm::tests::LogCapture log;
    log.Expect(dm::engine::platform::LogType::Warning, "no free drop cell");
    std::vector<FloatVector2> points;
    while (drops().FreeCount() > 0)
    {
        points.push_back(drops().OccupyCell());
    }
    const FloatVector2 fallback = drops().OccupyCell();
    EXPECT_LE(std::abs(fallback.x), 10.0f);
    EXPECT_LE(std::abs(fallback.y), 5.0f);
    EXPECT_EQ(log.Count(dm::engine::platform::LogType::Warning), 1u);
    drops().UnOccupyCell(points.front());
    drops().UnOccupyCell(points.front());
    drops().UnOccupyCell({500.0f, 500.0f});
    EXPECT_EQ(drops().FreeCount(), 1u);
    EXPECT_EQ(drops().OccupyCell().x, points.front().x);
}

TEST_F(DropCells, TheSameSeedHandsOutTheSameCells)
{
    std::vector<float> first;
    for (int i = 0; i < 5; ++i)
    {
        first.push_back(drops().OccupyCell().x);
    }
    BattleContext again(context.Seed());
    BattleContextScope scope(again);
    Actor::SetContext(&actors);
    again.Slot<LevelServices>() = context.Slot<LevelServices>();
    BattleUtil::levelLayers() = {Mask("Floor"), 0, 0, 0};
    DropCellMgr& other = again.Slot<DropCellMgr>();
    other.Setup(physics);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(other.OccupyCell().x, first[static_cast<std::size_t>(i)]);
    }
    Actor::SetContext(nullptr);
}

struct FloorCase
{
    const char* name;
    std::string colliders;
    friend void PrintTo(const FloorCase& c, std::ostream* os) { *os << c.name; }
};

std::string ManySmallFloors()
{
    std::string out;
    for (int i = 0; i < 40; ++i)
    {
        out += std::string(i == 0 ? "" : ",") + R"({"name": "f)" + std::to_string(i) +
               R"(", "layer": "Floor", "position": [)" + std::to_string(i % 8 * 4 - 14) + ", " +
               std::to_string(i / 8 * 4 - 9) + R"(], "size": [2, 2]})";
    }
    return out;
}

class DropCellFloors : public LevelFixture, public ::testing::WithParamInterface<FloorCase>
{
};

// Each cell is usable exactly when the floor holds its point and nothing blocks its square, asked of
// the physics point by point.
TEST_P(DropCellFloors, EachCellIsUsableExactlyWhereThePointQueriesSaySo)
{
    Load(LevelText(R"(, "colliders": [)" + GetParam().colliders + "]", "[120, 120]"));
    DropCellMgr& drops = DropCellMgr::Instance();
    drops.Setup(physics);
    const dm::engine::physics::LayerMask floor = BattleUtil::levelLayers().floorLayers;
    ASSERT_NE(floor, 0u);
    const dm::engine::physics::LayerMask blocking =
        LayerMaskOf(physics, {"Obstacle", "Plant", "Wall", "Water"});
    std::array<dm::engine::physics::ColliderHandle, 1> hit{};
    int usable = 0;
    for (int x = 0; x < DropCellMgr::cellcount; ++x)
    {
        for (int y = 0; y < DropCellMgr::cellcount; ++y)
        {
            const FloatVector2 p = DropCellMgr::PointOf(x, y);
            const bool expected = physics.OverlapPoint(p, floor, hit) > 0 &&
                                  physics.OverlapBox(p, {3.0f, 3.0f}, 0.0f, blocking, hit) == 0;
            EXPECT_EQ(drops.GetCell(x, y) != nullptr, expected) << x << ", " << y;
            usable += expected ? 1 : 0;
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(usable), drops.FreeCount());
    EXPECT_GT(usable, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DropCellFloors,
    ::testing::Values(
        FloorCase{"APlainFloorAndARock", R"({"name": "floor", "layer": "Floor", "size": [30, 30]},
            {"name": "rock", "layer": "Obstacle", "position": [3, 3], "size": [1, 1]})"},
        // Its edges run through grid points: a point on the bounds' edge is still asked.
        FloorCase{"EdgesOnTheGrid", R"({"name": "floor", "layer": "Floor", "size": [3, 3]},
            {"name": "wet", "layer": "WetFloor", "position": [6, -4.5], "size": [6, 3]})"},
        FloorCase{"ATurnedFloorAndARoundOne",
                  R"({"name": "floor", "layer": "Floor", "size": [20, 6], "rotation": 45},
            {"name": "disc", "layer": "MovingFloor", "position": [-20, 15], "shape": "circle", "radius": 7})"},
        FloorCase{"ADisabledFloorBesideAnother", R"({"name": "floor", "layer": "Floor", "size": [9, 9]},
            {"name": "off", "layer": "Floor", "position": [20, 0], "size": [9, 9], "enabled": false})"},
        // More floors than the bounds hold: every point is asked.
        FloorCase{"ManySmallFloors", ManySmallFloors()}),
    [](const ::testing::TestParamInfo<FloorCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace battle_level_test
