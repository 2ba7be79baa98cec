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

int RoundHalfEven(float q)
{
    if (!std::isfinite(q) || std::fabs(q) > 1.0e6f)
    {
        return q < 0.0f ? -1000000 : 1000000;
    }
    return static_cast<int>(std::nearbyint(q));
}

// The bounds of the colliders on the floor layers. A point query tests only the pieces whose bounds
// hold the point, so a grid point outside all of them is off the floor without asking. Too many to
// hold, and every point is asked.
class FloorBounds
{
public:
    FloorBounds(const dm::engine::physics::PhysicsWorld& physics, dm::engine::physics::LayerMask floor)
    {
        if (floor == 0)
        {
            return;
        }
        for (const dm::engine::physics::ColliderHandle c : physics.Colliders())
        {
            const int layer = physics.LayerOf(c);
            if (layer < 0 || (floor & (dm::engine::physics::LayerMask{1} << layer)) == 0)
            {
                continue;
            }
            // No bounds: no piece in the physics, nothing a query could meet.
            const auto bounds = physics.BoundsOf(c);
            if (!bounds)
            {
                continue;
            }
            if (count_ == boxes_.size())
            {
                return;
            }
            boxes_[count_++] = *bounds;
            all_ = count_ == 1
                       ? *bounds
                       : dm::engine::physics::Bounds{
                             {std::min(all_.min.x, bounds->min.x), std::min(all_.min.y, bounds->min.y)},
                             {std::max(all_.max.x, bounds->max.x), std::max(all_.max.y, bounds->max.y)}};
        }
        known_ = true;
    }

    /// True only where no floor piece's bounds hold the point (touching counts as holding).
    bool Outside(FloatVector2 p) const
    {
        if (!known_)
        {
            return false;
        }
        // Outside the boxes' union is outside each of them.
        if (count_ == 0 || !Holds(all_, p))
        {
            return true;
        }
        for (std::size_t i = 0; i < count_; ++i)
        {
            if (Holds(boxes_[i], p))
            {
                return false;
            }
        }
        return true;
    }

private:
    static bool Holds(const dm::engine::physics::Bounds& b, FloatVector2 p)
    {
        return !(p.x < b.min.x) && !(p.x > b.max.x) && !(p.y < b.min.y) && !(p.y > b.max.y);
    }

    static constexpr std::size_t kMaxFloors = 32;
    std::array<dm::engine::physics::Bounds, kMaxFloors> boxes_{};
    dm::engine::physics::Bounds all_{};
    std::size_t count_ = 0;
    bool known_ = false;
};

}  // namespace

DropCellMgr::DropCellMgr(BattleContext& context) : context_(context), random_(context.Stream("dropCells"))
{
    context_.SetHashFolder("level.dropCells", [this](StateHasher& hasher) { FoldState(hasher); });
}

DropCellMgr::~DropCellMgr()
{
    context_.RemoveHashFolder("level.dropCells");
}

std::array<int, 2> DropCellMgr::GetCoordinate(FloatVector2 position)
{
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
    const FloorBounds floors(physics, floor);
    std::array<dm::engine::physics::ColliderHandle, 1> hit{};
    const float side = cellSize * distance;
    for (int x = 0; x < cellcount; ++x)
    {
        for (int y = 0; y < cellcount; ++y)
        {
            const FloatVector2 point = PointOf(x, y);
            // The floor first: both are asked unless one decides, and the point test is the cheaper.
            if ((floor != 0 && (floors.Outside(point) || physics.OverlapPoint(point, floor, hit) == 0)) ||
                physics.OverlapBox(point, {side, side}, 0.0f, blocking, hit) > 0)
            {
                continue;
            }
            slotOf_[static_cast<std::size_t>(x * cellcount + y)] = static_cast<std::int16_t>(usable_.size());
            canuselist_.push_back(&usable_.emplace_back(Cell{x, y, point, true}));
        }
    }
}

DropCellMgr::Cell* DropCellMgr::GetCell(int x, int y)
{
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
    canuselist_.erase(canuselist_.begin() + static_cast<std::ptrdiff_t>(index));
    cell->empty = false;
    return cell->position;
}

FloatVector2 DropCellMgr::OccupyCell(FloatVector2 centre, float min, float max)
{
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
        canuselist_.erase(std::find(canuselist_.begin(), canuselist_.end(), cell));
        return cell->position;
    }
    FloatVector2 direction = random_.InsideUnitCircle();
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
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
