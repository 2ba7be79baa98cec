#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector2.h"
#include "engine/physics/PhysicsHandles.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/StateHasher.h"
#include "battle/level/HazardCell.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace GamePlay
{

class Actor;
class BattleContext;
class MovingFloor;

/// The hazard cells on the arena floor (fire, ice, toxic): a 200 × 200 grid of 1.2-unit cells centred
/// on the world origin, plus each moving floor's own grid. One per battle, in the battle context
/// (Instance()); times out its cells once per battle step.
///
/// The world grid keeps a list of its set cells, so a step costs what is set, not the grid; the
/// three counts follow every change of a cell's type over all grids and stop the step at zero.
class CellManager
{
public:
    using Cell = HazardCell;
    using CellType = HazardCell::CellType;

    struct Coordinates
    {
        int x = -1;
        int y = -1;
        friend constexpr bool operator==(Coordinates a, Coordinates b) = default;
    };

    static constexpr float cellSize = 1.2f;
    static constexpr float firePFXThreshold = 0.3f;
    static constexpr float icePFXThreshold = 1.0f;
    static constexpr int gridSize = 200;

    explicit CellManager(BattleContext& context);
    ~CellManager();
    CellManager(const CellManager&) = delete;
    CellManager& operator=(const CellManager&) = delete;

    /// The calling thread's battle's grid.
    static CellManager& Instance() { return BattleContext::Current().Slot<CellManager>(); }

    // Laying and removing.
    void RegisterCell(CellType type, dm::engine::fixmath::FloatVector2 position, float duration, Actor* owner,
                      bool checkMovingFloors);
    void RegisterCellsWithinRadius(CellType type, dm::engine::fixmath::FloatVector2 position, float duration,
                                   Actor* owner, int radius, bool checkMovingFloors, bool checkForObstacles);
    /// The change rule of one cell of `grid` at (x, y); point is where particles and decals appear.
    void SetCellType(HazardCellGrid& grid, int x, int y, CellType type, float duration, float now,
                     Actor* owner, dm::engine::fixmath::FloatVector2 point);
    void DeregisterCell(Cell& cell);
    void ExtinguishCellsAt(dm::engine::fixmath::FloatVector2 position, CellType type, bool checkMovingFloors,
                           int radius);
    void DeregisterCellsNear(Coordinates coordinates, CellType type, HazardCellGrid& grid);
    void ExtinguishCellsTouchingCollider2D(dm::engine::physics::ColliderHandle collider);
    void CleanUp();
    void CleanUpCellGrid(HazardCellGrid& grid);
    /// Clears the owner of every cell laid by the actor (it is going away).
    void ForgetOwner(const Actor* actor);

    // Queries.
    bool IsPositionTouchingCellType(dm::engine::fixmath::FloatVector2 position, CellType type,
                                    bool checkMovingFloors);
    bool IsPositionTouchingCellType(dm::engine::fixmath::FloatVector2 position, CellType type, Actor*& owner,
                                    bool checkMovingFloors);
    static bool IsPositionTouchingCellInGrid(Coordinates c, CellType type, const HazardCellGrid& grid);
    static Actor* GetCellTypeOwnerInGrid(Coordinates c, CellType type, const HazardCellGrid& grid);
    /// Half to even on a single-precision quotient; (-1, -1) off the grid unless forced onto it.
    static Coordinates GetCoordinatesOnGrid(dm::engine::fixmath::FloatVector2 position,
                                            const HazardCellGrid& grid, bool forceOnGrid);
    static bool IsIndexOnGrid(int x, int y, const HazardCellGrid& grid);
    static dm::engine::fixmath::FloatVector2 GetWorldPositionOnStaticGrid(int x, int y,
                                                                          const HazardCellGrid& grid);
    static dm::engine::fixmath::FloatVector2 GetWorldPositionOnRelativeGrid(int x, int y,
                                                                            const HazardCellGrid& grid,
                                                                            const MovingFloor& parent);
    /// The disc of cells around (x, y), column by column, each column's rows upwards.
    static void GetCoordsWithinRadius(int x, int y, int radius, const HazardCellGrid& grid,
                                      const std::function<void(Coordinates)>& visit);
    /// The cells of a kind set in every grid; 0 for None.
    int CountOf(CellType type) const
    {
        switch (type)
        {
            case CellType::Fire:
                return numFireCells;
            case CellType::Ice:
                return numIceCells;
            case CellType::Toxi:
                return numToxicCells;
            case CellType::None:
                break;
        }
        return 0;
    }
    bool AreMovingFloorsInLevel() const;
    MovingFloor* MovingFloorAtPosition(dm::engine::fixmath::FloatVector2 position) const;
    static HazardCellGrid* GetCellGridOnMovingFloor(MovingFloor* floor);

    // Stepping and presentation.
    void StartBattle() {}
    void OnSimulate(dm::engine::fixmath::Fixed dt);
    void UpdateCellsOnGrid(HazardCellGrid& grid, float now, MovingFloor* parent);
    void PlaySteamPFXAt(dm::engine::fixmath::FloatVector2 position);
    void PlayLeafBurstPFXAt(dm::engine::fixmath::FloatVector2 position, bool autumnLeaves);
    void PlayFirePFXAt(dm::engine::fixmath::FloatVector2 position);

    void FoldState(StateHasher& hasher) const;

    bool emitCellPFX = false;
    float cellPFXTimeStamp = 0.0f;
    float timeBetweenCellPFX = 0.092f;
    HazardCellGrid cellGridStatic;
    int numFireCells = 0;
    int numIceCells = 0;
    int numToxicCells = 0;

private:
    // The grid to use for a point and the point in its frame.
    HazardCellGrid& GridFor(dm::engine::fixmath::FloatVector2& position, bool checkMovingFloors,
                            MovingFloor** floor);
    void CountOut(CellType type);
    void CountIn(CellType type);
    void Decorate(const Cell& cell, float age, dm::engine::fixmath::FloatVector2 at);
    void MarkSet(HazardCellGrid& grid, int x, int y);

    BattleContext& context_;
    dm::engine::fixmath::EngineRandom& random_;
    // Indexes (y × 200 + x) of world-grid cells that may be set; cleared ones drop out in the step.
    std::vector<std::uint32_t> active_;
    std::vector<std::uint8_t> listed_;
    bool activeSorted_ = true;
};

}  // namespace GamePlay
