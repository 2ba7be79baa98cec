/*
 * Keeps a grid of cells on which pickups may land and hands them out at random. Setup tests the
 * grid against the physics world and stores the cells that pass; the free list holds pointers into
 * that store, and a table maps grid coordinates to it. Both OccupyCell overloads take a cell off
 * the free list and return its point, and UnOccupyCell finds the cell again from that point. A
 * cell's empty flag and its presence in the free list have to change together. The list's order
 * decides what a draw returns, so FoldState hashes it in order.
 */
#include "battle/level/DropCellMgr.h"

#include "engine/physics/PhysicsWorld.h"

#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/LevelLayers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::FloatVector2;

namespace
{

// Clamps before the cast, since converting a float outside int's range is undefined. As a
// coordinate the clamped value lies far off the grid, so GetCell turns it down; NaN gives 1000000.
// Ties go to the even number in the default rounding mode: 0.5 gives 0 and 1.5 gives 2.
int RoundHalfEven(float q)
{
    if (!std::isfinite(q) || std::fabs(q) > 1.0e6f)
    {
        return q < 0.0f ? -1000000 : 1000000;
    }
    return static_cast<int>(std::nearbyint(q));
}

}  // namespace

DropCellMgr::DropCellMgr(BattleContext& context) : context_(context), random_(context.Stream("dropCells"))
{
    // The callback captures this, so the destructor has to remove it under the same name before
    // the object goes.
    context_.SetHashFolder("level.dropCells", [this](StateHasher& hasher) { FoldState(hasher); });
}

DropCellMgr::~DropCellMgr()
{
    context_.RemoveHashFolder("level.dropCells");
}

std::array<int, 2> DropCellMgr::GetCoordinate(FloatVector2 position)
{
    // Rows count downwards while world y grows upwards, hence the flipped sign. The point (3,
    // -4.5) gives column 2 + 40 = 42 and row 40 + 3 = 43, and PointOf(42, 43) gives the same point
    // back.
    return {RoundHalfEven(position.x / cellSize) + 40, 40 - RoundHalfEven(position.y / cellSize)};
}

FloatVector2 DropCellMgr::PointOf(int x, int y)
{
    return {cellSize * static_cast<float>(x - 40), cellSize * static_cast<float>(40 - y)};
}

void DropCellMgr::Clear()
{
    canuselist_.clear();
    usable_.clear();
    // The table keeps its size, so Setup allocates it once; until the next set-up GetCell finds
    // nothing.
    std::fill(slotOf_.begin(), slotOf_.end(), kNoCell);
}

void DropCellMgr::Setup(const dm::engine::physics::PhysicsWorld& physics)
{
    if (BattleDefine::IsPVE())
    {
        return;
    }
    // The free list starts empty too, so a second set-up cannot hand out a cell twice.
    Clear();
    if (slotOf_.empty())
    {
        usable_.reserve(static_cast<std::size_t>(cellcount * cellcount));
        slotOf_.assign(static_cast<std::size_t>(cellcount * cellcount), kNoCell);
    }
    const dm::engine::physics::LayerMask blocking =
        LayerMaskOf(physics, {"Obstacle", "Plant", "Wall", "Water"});
    // Cells off the floor (beyond the arena, over a pit) would drop pickups nobody can reach.
    const dm::engine::physics::LayerMask floor = BattleUtil::levelLayers().floorLayers;
    const float side = cellSize * distance;
    const float half = side * 0.5f;
    // Tile by tile, as the path graph's scan: one gather of a tile's floors and obstacles, a whole tile
    // told at once where the gathered pieces decide it (no floor, an obstacle holding every point, no
    // obstacle near a floor throughout), else each cell's point and square tested against the gathered
    // pieces. The answers are the per-cell queries' (OverlapPoint, OverlapBox); the usable cells are
    // listed after, in the column-by-column order the draws depend on.
    using Answer = dm::engine::physics::PhysicsWorld::AreaOverlaps::Answer;
    constexpr int kTile = 8;
    dm::engine::physics::PhysicsWorld::AreaOverlaps floors;
    dm::engine::physics::PhysicsWorld::AreaOverlaps obstacles;
    std::array<bool, static_cast<std::size_t>(cellcount * cellcount)> usable{};
    for (int x0 = 0; x0 < cellcount; x0 += kTile)
    {
        const int x1 = std::min(x0 + kTile, cellcount) - 1;
        for (int y0 = 0; y0 < cellcount; y0 += kTile)
        {
            const int y1 = std::min(y0 + kTile, cellcount) - 1;
            // A row further down the grid lies lower in the world.
            const dm::engine::physics::Bounds centres{{PointOf(x0, y1).x, PointOf(x0, y1).y},
                                                      {PointOf(x1, y0).x, PointOf(x1, y0).y}};
            Answer onFloor = Answer::Yes;
            if (floor != 0)
            {
                floors.Gather(physics, centres, floor);
                onFloor = floors.AnswerFor(centres, 0.0f);
                if (onFloor == Answer::No)
                {
                    continue;
                }
            }
            // Each cell is tested with a square of side 3 around its point, so the gathered area
            // reaches 1.5 past the outermost points.
            obstacles.Gather(
                physics,
                {{centres.min.x - half, centres.min.y - half}, {centres.max.x + half, centres.max.y + half}},
                blocking);
            const Answer blocked = obstacles.AnswerFor(centres, half);
            if (blocked == Answer::Yes)
            {
                continue;
            }
            for (int x = x0; x <= x1; ++x)
            {
                for (int y = y0; y <= y1; ++y)
                {
                    const FloatVector2 point = PointOf(x, y);
                    // The tile's answer comes first in each pair. With no floor layers nothing was
                    // gathered into floors, and the Yes set above keeps AnyPoint from being asked.
                    usable[static_cast<std::size_t>(x * cellcount + y)] =
                        (onFloor == Answer::Yes || floors.AnyPoint(point)) &&
                        (blocked == Answer::No || !obstacles.AnyBox(point, {side, side}));
                }
            }
        }
    }
    for (int x = 0; x < cellcount; ++x)
    {
        for (int y = 0; y < cellcount; ++y)
        {
            if (usable[static_cast<std::size_t>(x * cellcount + y)])
            {
                slotOf_[static_cast<std::size_t>(x * cellcount + y)] =
                    static_cast<std::int16_t>(usable_.size());
                canuselist_.push_back(&usable_.emplace_back(Cell{x, y, PointOf(x, y), true}));
            }
        }
    }
}

DropCellMgr::Cell* DropCellMgr::GetCell(int x, int y)
{
    // Checked per axis, because x * 80 + y alone would let row 80 of one column pass as row 0 of
    // the next.
    if (x < 0 || y < 0 || x >= cellcount || y >= cellcount)
    {
        return nullptr;
    }
    const std::size_t at = static_cast<std::size_t>(x * cellcount + y);
    if (at >= slotOf_.size() || slotOf_[at] == kNoCell)
    {
        return nullptr;
    }
    return &usable_[static_cast<std::size_t>(slotOf_[at])];
}

DropCellMgr::Cell* DropCellMgr::GetCell(FloatVector2 position)
{
    const auto c = GetCoordinate(position);
    return GetCell(c[0], c[1]);
}

std::size_t DropCellMgr::UsableCount() const
{
    return usable_.size();
}

FloatVector2 DropCellMgr::OccupyCell()
{
    if (canuselist_.empty())
    {
        BDebug::LogWarning(
            "DropCellMgr: no free drop cell left; dropping at a random point of the level box");
        const LevelBox& box = BattleUtil::levelBox();
        return {box.offset.x + random_.Range(-box.size.x * 0.5f, box.size.x * 0.5f),
                box.offset.y + random_.Range(-box.size.y * 0.5f, box.size.y * 0.5f)};
    }
    const std::size_t index =
        static_cast<std::size_t>(random_.Range(0, static_cast<int>(canuselist_.size())));
    Cell* cell = canuselist_[index];
    // Erasing keeps the order of the remaining cells; moving the last one into the gap would
    // change later draws and the hash.
    canuselist_.erase(canuselist_.begin() + static_cast<std::ptrdiff_t>(index));
    cell->empty = false;
    return cell->position;
}

FloatVector2 DropCellMgr::OccupyCell(FloatVector2 centre, float min, float max)
{
    // Both distances become whole cells. With max 4.5 and min 1.5, a is 3 and b is 1: columns c -
    // 3 to c + 2 are scanned and c itself is left out, and the same holds for rows. A cell has to
    // pass on both axes.
    const int a = RoundHalfEven(max / cellSize);
    const int b = RoundHalfEven(min / cellSize);
    const auto c = GetCoordinate(centre);
    candidates_.clear();
    for (int i = c[0] - a; i < c[0] + a; ++i)
    {
        for (int j = c[1] - a; j < c[1] + a; ++j)
        {
            Cell* cell = GetCell(i, j);
            if (cell != nullptr && cell->empty && (i <= c[0] - b || i >= c[0] + b) &&
                (j <= c[1] - b || j >= c[1] + b))
            {
                candidates_.push_back(cell);
            }
        }
    }
    if (!candidates_.empty())
    {
        Cell* cell =
            candidates_[static_cast<std::size_t>(random_.Range(0, static_cast<int>(candidates_.size())))];
        cell->empty = false;
        // The cell was empty, so it is in the free list and find cannot return end.
        canuselist_.erase(std::find(canuselist_.begin(), canuselist_.end(), cell));
        return cell->position;
    }
    FloatVector2 direction = random_.InsideUnitCircle();
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // A zero vector is left as it is instead of being divided by zero; the result is then the
    // centre.
    if (length > 0.0f)
    {
        direction = {direction.x / length, direction.y / length};
    }
    const float reach = random_.Range(min, max);
    return {centre.x + direction.x * reach, centre.y + direction.y * reach};
}

void DropCellMgr::UnOccupyCell(FloatVector2 position)
{
    Cell* cell = GetCell(position);
    // The flag test stops a second return of the same cell from listing it twice. A point with no
    // usable cell, which the fallbacks of OccupyCell can give, changes nothing.
    if (cell != nullptr && !cell->empty)
    {
        cell->empty = true;
        canuselist_.push_back(cell);
    }
}

void DropCellMgr::FoldState(StateHasher& hasher) const
{
    hasher.Fold(static_cast<std::uint64_t>(canuselist_.size()));
    for (const Cell* c : canuselist_)
    {
        hasher.Fold(static_cast<std::int32_t>(c->x * cellcount + c->y));
    }
}

}  // namespace GamePlay
