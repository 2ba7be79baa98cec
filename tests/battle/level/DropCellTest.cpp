#include "battle/level/DropCellMgr.h"

#include "tests/battle/level/LevelFixture.h"

#include <gtest/gtest.h>

#include <set>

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

}  // namespace
}  // namespace battle_level_test
