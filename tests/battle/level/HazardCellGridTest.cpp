#include "battle/level/HazardCell.h"

#include <gtest/gtest.h>

#include <utility>

using GamePlay::HazardCell;
using GamePlay::HazardCellGrid;

namespace battle_level_test
{
namespace
{

TEST(HazardCellGrid, StartsWithEveryCellEmptyAndRowsReachTheCellsThemselves)
{
    HazardCellGrid grid(3, 5);
    ASSERT_EQ(grid.size(), 3u);
    ASSERT_EQ(grid.Columns(), 5u);
    ASSERT_EQ(grid.front().size(), 5u);
    for (auto& row : grid)
    {
        for (HazardCell& cell : row)
        {
            EXPECT_EQ(cell.cellType, HazardCell::CellType::None);
            EXPECT_EQ(cell.duration, 0.0f);
            EXPECT_EQ(cell.owner, nullptr);
            cell.duration = 2.0f;
        }
    }
    grid[2][4].cellType = HazardCell::CellType::Ice;
    EXPECT_EQ(grid[1][3].duration, 2.0f);
    EXPECT_EQ(std::as_const(grid)[2][4].cellType, HazardCell::CellType::Ice);
}

TEST(HazardCellGrid, ACopyIsItsOwnAndAnEmptyExtentHoldsNothing)
{
    HazardCellGrid grid(2, 2);
    grid[1][0].cellType = HazardCell::CellType::Fire;
    HazardCellGrid copy = grid;
    grid[1][0].cellType = HazardCell::CellType::None;
    EXPECT_EQ(copy[1][0].cellType, HazardCell::CellType::Fire);
    HazardCellGrid moved = std::move(copy);
    EXPECT_EQ(moved[1][0].cellType, HazardCell::CellType::Fire);
    moved.Assign(4, 0);
    EXPECT_TRUE(moved.empty());
    EXPECT_TRUE(moved.begin() == moved.end());
    // Assigned again, the cells are empty ones, not what the grid held.
    grid.Assign(2, 2);
    EXPECT_EQ(grid[1][0].cellType, HazardCell::CellType::None);
}

}  // namespace
}  // namespace battle_level_test
