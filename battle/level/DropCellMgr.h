#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/fixmath/FloatVector2.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/StateHasher.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dm::engine::physics
{
class PhysicsWorld;
}

namespace GamePlay
{

class BattleContext;

/// A coarse 80 × 80 grid of free floor cells where pickups may land: set up per PvP level, cells handed
/// out at random (anywhere, or in a square ring around a point) and given back when collected. One per
/// battle (Instance()); its draws come from the battle's "dropCells" stream.
class DropCellMgr
{
public:
    static constexpr float cellSize = 1.5f;
    static constexpr int cellcount = 80;
    static constexpr float distance = 2.0f;

    struct Cell
    {
        int x = 0;
        int y = 0;
        dm::engine::fixmath::FloatVector2 position{};
        bool empty = true;
    };

    explicit DropCellMgr(BattleContext& context);
    ~DropCellMgr();
    DropCellMgr(const DropCellMgr&) = delete;
    DropCellMgr& operator=(const DropCellMgr&) = delete;
    static DropCellMgr& Instance() { return BattleContext::Current().Slot<DropCellMgr>(); }

    /// Marks the usable cells: a 3 × 3 square around the cell's point clear of obstacles, plants, walls
    /// and water, and (when the level names floor layers) a floor under the point. Starts from nothing,
    /// so a second set-up lists nothing twice. Nothing in PvE.
    void Setup(const dm::engine::physics::PhysicsWorld& physics);
    /// Column and row of a point (half to even on single-precision quotients).
    static std::array<int, 2> GetCoordinate(dm::engine::fixmath::FloatVector2 position);
    static dm::engine::fixmath::FloatVector2 PointOf(int x, int y);
    /// The usable cell there, or null.
    Cell* GetCell(int x, int y);
    Cell* GetCell(dm::engine::fixmath::FloatVector2 position);
    /// A random free cell's point. With no free cell left: a random point of the level box, with a log
    /// line, and nothing occupied.
    dm::engine::fixmath::FloatVector2 OccupyCell();
    /// A random free cell in the square ring around centre, or a random point min to max away from it
    /// when the ring has none (nothing occupied then).
    dm::engine::fixmath::FloatVector2 OccupyCell(dm::engine::fixmath::FloatVector2 centre, float min,
                                                 float max);
    void UnOccupyCell(dm::engine::fixmath::FloatVector2 position);
    /// Every cell back; the free list and the table emptied.
    void Clear();

    std::size_t FreeCount() const { return canuselist_.size(); }
    std::size_t UsableCount() const;
    void FoldState(StateHasher& hasher) const;

private:
    std::vector<Cell*> canuselist_;
    // The usable cells, in set-up order, and where each cell (row-major x × 80 + y) lies among them, or
    // kNoCell. Made at the first set-up with room for every cell, so the free list's pointers stay put
    // while a battle pages in only what its usable cells take, and a PvE battle nothing.
    static constexpr std::int16_t kNoCell = -1;
    std::vector<Cell> usable_;
    std::vector<std::int16_t> slotOf_;
    std::vector<Cell*> candidates_;
    BattleContext& context_;
    dm::engine::fixmath::EngineRandom& random_;
};

}  // namespace GamePlay
