#include "battle/level/CellManager.h"

#include "tests/battle/level/LevelFixture.h"

#include <gtest/gtest.h>

#include <random>

using namespace GamePlay;

namespace battle_level_test
{
namespace
{

using CellType = CellManager::CellType;
using Coordinates = CellManager::Coordinates;

// Every particle and decal asked for, with every system present.
class View : public ILevelPresentation
{
public:
    std::vector<std::string> log;
    bool HasCellParticles(std::string_view) override { return true; }
    void EmitCellParticle(std::string_view system, dm::engine::fixmath::FloatVector3, int) override
    {
        log.emplace_back(system);
    }
    void SpawnIceDecal(MovingFloor*, dm::engine::fixmath::FloatVector3, float) override
    {
        log.emplace_back("ice decal");
    }
    void SpawnToxiDecal(MovingFloor*, dm::engine::fixmath::FloatVector3, float) override
    {
        log.emplace_back("toxic decal");
    }
};

class Cells : public LevelFixture
{
protected:
    Cells()
    {
        context.Slot<LevelServices>().presentation = &view;
        // A floor everywhere but a pit in the north-east, a pond in the south.
        Load(LevelText(R"(, "colliders": [
            {"name": "floor", "layer": "Floor", "size": [100, 100]},
            {"name": "pond", "layer": "Water", "position": [0, -20], "size": [4, 4]}])"));
    }

    HazardCell& At(int x, int y)
    {
        return cells().cellGridStatic[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    }
    CellManager& cells() { return CellManager::Instance(); }
    void Step() { cells().OnSimulate(Fixed::Zero()); }
    int Set() const
    {
        int n = 0;
        for (const auto& row : CellManager::Instance().cellGridStatic)
        {
            for (const HazardCell& c : row)
            {
                n += c.cellType != CellType::None ? 1 : 0;
            }
        }
        return n;
    }

    View view;
    TestActor owner{1};
    TestActor other{2, TeamType::Red};
};

TEST_F(Cells, CoordinatesRoundHalfToEvenOnSinglePrecisionQuotients)
{
    struct Case
    {
        float x;
        int column;
    };
    const Case cases[] = {{0.6f, 100}, {3.0f, 102}, {1.8f, 101}, {-120.6f, 0}, {119.4f, -1}, {-1.0e9f, -1}};
    for (const Case& c : cases)
    {
        const Coordinates at = CellManager::GetCoordinatesOnGrid({c.x, 0.0f}, cells().cellGridStatic, false);
        EXPECT_EQ(at.x, c.column) << c.x;
    }
    EXPECT_EQ(CellManager::GetCoordinatesOnGrid({119.4f, 0.0f}, cells().cellGridStatic, true),
              (Coordinates{199, 100}));
    EXPECT_EQ(CellManager::GetWorldPositionOnStaticGrid(0, 199, cells().cellGridStatic).y, 118.8f);
}

TEST_F(Cells, TheReplaceMatrixOverwritesLifeAndOwnerWhateverTheTypeBecomes)
{
    struct Case
    {
        const char* name;
        CellType first;
        CellType second;
        CellType result;
    };
    const Case cases[] = {
        {"ice over fire", CellType::Fire, CellType::Ice, CellType::Ice},
        {"toxic over fire", CellType::Fire, CellType::Toxi, CellType::Toxi},
        {"fire over toxic", CellType::Toxi, CellType::Fire, CellType::Fire},
        {"fire on ice keeps ice", CellType::Ice, CellType::Fire, CellType::Ice},
        {"toxic over ice", CellType::Ice, CellType::Toxi, CellType::Toxi},
        {"ice over toxic", CellType::Toxi, CellType::Ice, CellType::Ice},
    };
    for (const Case& c : cases)
    {
        cells().CleanUp();
        now = 1.0f;
        cells().RegisterCell(c.first, {0.0f, 0.0f}, 4.0f, &owner, false);
        now = 2.0f;
        cells().RegisterCell(c.second, {0.0f, 0.0f}, 1.25f, &other, false);
        const HazardCell& cell = At(100, 100);
        EXPECT_EQ(cell.cellType, c.result) << c.name;
        EXPECT_EQ(cell.duration, 1.25f) << c.name;
        EXPECT_EQ(cell.timeStamp, 2.0f) << c.name;
        EXPECT_EQ(cell.owner, &other) << c.name;
        EXPECT_EQ(cells().numFireCells + cells().numIceCells + cells().numToxicCells, 1) << c.name;
    }
    // Where the floor is missing, ice and toxic cannot lie: the type stays, the record is overwritten.
    cells().CleanUp();
    cells().RegisterCell(CellType::Fire, {0.0f, -20.0f}, 1.0f, &owner, false);  // water puts fire out
    EXPECT_EQ(cells().numFireCells, 0);
}

TEST_F(Cells, ACellLivesThroughItsDurationAndGoesOnTheStepAfter)
{
    now = 10.0f;
    cells().RegisterCell(CellType::Fire, {0.0f, 0.0f}, 1.25f, &owner, false);
    now = 11.25f;
    Step();
    EXPECT_EQ(At(100, 100).cellType, CellType::Fire);
    now = 11.25f + 1.0f / 15.0f;
    Step();
    EXPECT_EQ(At(100, 100).cellType, CellType::None);
    EXPECT_EQ(cells().numFireCells, 0);
}

TEST_F(Cells, CountsReturnToZeroAndTheStepThenLooksAtNothing)
{
    now = 0.0f;
    cells().RegisterCell(CellType::Fire, {3.0f, 3.0f}, 1.0f, &owner, false);
    cells().RegisterCell(CellType::Toxi, {3.0f, 3.0f}, 1.0f, &owner, false);
    EXPECT_EQ(cells().numFireCells, 0);
    EXPECT_EQ(cells().numToxicCells, 1);
    now = 2.0f;
    Step();
    EXPECT_EQ(cells().numFireCells + cells().numIceCells + cells().numToxicCells, 0);
    // A cell set behind the counters' back is never seen: the step stops at zero counts.
    At(5, 5).cellType = CellType::Fire;
    At(5, 5).duration = -1.0f;
    Step();
    EXPECT_EQ(At(5, 5).cellType, CellType::Fire);
}

TEST_F(Cells, PuttingOutAtACornerClearsTheCellAndItsTwoNeighbours)
{
    for (int x = 0; x < 3; ++x)
    {
        for (int y = 0; y < 3; ++y)
        {
            At(x, y) = {CellType::Fire, 5.0f, 0.0f, &owner};
            ++cells().numFireCells;
        }
    }
    cells().ExtinguishCellsAt({-500.0f, -500.0f}, CellType::Fire, false, 1);  // beyond the grid: the corner
    EXPECT_EQ(At(0, 0).cellType, CellType::None);
    EXPECT_EQ(At(0, 1).cellType, CellType::None);
    EXPECT_EQ(At(1, 0).cellType, CellType::None);
    EXPECT_EQ(At(1, 1).cellType, CellType::Fire);
    EXPECT_EQ(cells().numFireCells, 6);
    // Off the grid nothing touches: no owner, false.
    Actor* who = &owner;
    EXPECT_FALSE(cells().IsPositionTouchingCellType({-500.0f, -500.0f}, CellType::Fire, who, false));
    EXPECT_EQ(who, nullptr);
    EXPECT_TRUE(cells().IsPositionTouchingCellType({-118.8f, -118.8f}, CellType::Fire, who, false));
    EXPECT_EQ(who, &owner);
}

TEST_F(Cells, OnlyAKindWithCellsSetIsTouchedAndNoneStillLooksAtTheGrid)
{
    At(100, 100) = {CellType::Ice, 5.0f, 0.0f, &owner};
    ++cells().numIceCells;
    const auto at = CellManager::GetWorldPositionOnStaticGrid(100, 100, cells().cellGridStatic);
    const auto far = CellManager::GetWorldPositionOnStaticGrid(10, 10, cells().cellGridStatic);
    Actor* who = &other;
    EXPECT_TRUE(cells().IsPositionTouchingCellType(at, CellType::Ice, who, false));
    EXPECT_EQ(who, &owner);
    // No fire anywhere: not touched and no owner, though a cell lies under the point.
    who = &other;
    EXPECT_FALSE(cells().IsPositionTouchingCellType(at, CellType::Fire, who, false));
    EXPECT_EQ(who, nullptr);
    // A fire elsewhere: the point is looked at, and is still not on fire; the fire's own cell is.
    At(10, 10) = {CellType::Fire, 5.0f, 0.0f, &other};
    ++cells().numFireCells;
    EXPECT_FALSE(cells().IsPositionTouchingCellType(at, CellType::Fire, who, false));
    EXPECT_TRUE(cells().IsPositionTouchingCellType(far, CellType::Fire, who, false));
    EXPECT_EQ(who, &other);
    // Empty cells are counted nowhere and are asked of the grid: the neighbours of the ice are empty.
    EXPECT_TRUE(cells().IsPositionTouchingCellType(at, CellType::None, false));
}

TEST_F(Cells, ADiscOfRadiusOneIsAPlusColumnByColumn)
{
    std::vector<Coordinates> order;
    CellManager::GetCoordsWithinRadius(5, 5, 1, cells().cellGridStatic,
                                       [&](Coordinates c) { order.push_back(c); });
    const std::vector<Coordinates> expected{{4, 5}, {5, 4}, {5, 5}, {5, 6}, {6, 5}};
    EXPECT_EQ(order, expected);
}

TEST_F(Cells, DecorationIsThrottledAndSkipsCellsNearTheirEnd)
{
    now = 0.0f;
    cells().RegisterCell(CellType::Fire, {0.0f, 0.0f}, 1.0f, &owner, false);
    view.log.clear();
    std::vector<int> decorated;
    for (int step = 1; step <= 15; ++step)
    {
        now = static_cast<float>(step) / 15.0f;
        view.log.clear();
        Step();
        if (!view.log.empty())
        {
            decorated.push_back(step);
        }
    }
    // Every second step, and not in the last 0.3 s of the cell's life.
    const std::vector<int> expected{2, 4, 6, 8, 10};
    EXPECT_EQ(decorated, expected);
}

TEST_F(Cells, TheSetCellListAgreesWithAFullRecountUnderRandomWork)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> where(-30.0f, 30.0f);
    std::uniform_int_distribution<int> kind(1, 3);
    for (int round = 0; round < 300; ++round)
    {
        now = static_cast<float>(round) / 15.0f;
        for (int k = 0; k < 4; ++k)
        {
            cells().RegisterCell(static_cast<CellType>(kind(rng)), {where(rng), where(rng)},
                                 0.5f + (round % 3), &owner, false);
        }
        if (round % 5 == 0)
        {
            cells().ExtinguishCellsAt({where(rng), where(rng)}, static_cast<CellType>(kind(rng)), false, 3);
        }
        Step();
        ASSERT_EQ(cells().numFireCells + cells().numIceCells + cells().numToxicCells, Set()) << round;
    }
    cells().CleanUp();
    EXPECT_EQ(Set(), 0);
    cells().ForgetOwner(&owner);
}

}  // namespace
}  // namespace battle_level_test
