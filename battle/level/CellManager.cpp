/*
 * Lays, times out and looks up fire, ice and toxic cells on the world grid and on the grids of
 * moving floors. A world position first goes through GridFor, which picks the grid and turns the
 * point into its frame, then through GetCoordinatesOnGrid, and a cell to be laid ends in
 * SetCellType. OnSimulate drops the cells whose time is over and emits their particles. The cell
 * types, the three counts and the list of set world cells describe the same state, so a change of
 * type has to keep the counts in step. A cleared world cell may stay listed until the next pass
 * over the grid, so readers of the list check the type again.
 */
#include "battle/level/CellManager.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelServices.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

namespace
{

int Columns(const HazardCellGrid& grid)
{
    return static_cast<int>(grid.Columns());
}
// The outer index of a grid is the row, so a cell is read as grid[y][x] and the grid's size is its
// number of rows.
int Rows(const HazardCellGrid& grid)
{
    return static_cast<int>(grid.size());
}

// Half to even, as the default float rounding does; absurd quotients come back as far off the grid.
int RoundHalfEven(float q)
{
    // The limit also keeps the cast below within the range of int, outside which it would be
    // undefined. NaN is not below zero, so it comes back as +1000000. A quotient of 2.5 gives 2,
    // and 3.5 gives 4.
    if (!std::isfinite(q) || std::fabs(q) > 1.0e6f)
    {
        return q < 0.0f ? -1000000 : 1000000;
    }
    return static_cast<int>(std::nearbyint(q));
}

// The plus neighbourhood: the cell, then up, down, right, left, clamped at the edges.
std::array<CellManager::Coordinates, 5> Plus(CellManager::Coordinates c, const HazardCellGrid& grid)
{
    const int rows = Rows(grid);
    const int cols = Columns(grid);
    // At an edge the clamp repeats the cell itself: on the world grid (0, 0) yields (0, 0), (0,
    // 1), (0, 0), (1, 0), (0, 0). Users of the result must therefore bear with duplicates.
    return {{{c.x, c.y},
             {c.x, std::min(c.y + 1, rows - 1)},
             {c.x, std::max(c.y - 1, 0)},
             {std::min(c.x + 1, cols - 1), c.y},
             {std::max(c.x - 1, 0), c.y}}};
}

}  // namespace

CellManager::CellManager(BattleContext& context)
    : cellGridStatic(static_cast<std::size_t>(gridSize), static_cast<std::size_t>(gridSize)),
      context_(context),
      random_(context.Stream("hazardCells")),
      listed_(static_cast<std::size_t>(gridSize * gridSize), 0)
{
    // Room for the cells that trails and pools mark in a match, so that marking one allocates nothing.
    active_.reserve(std::min<std::size_t>(listed_.size(), 1024));
    // The callback holds this, so the destructor has to take it out of the context again before
    // the object is gone.
    context_.SetHashFolder("level.hazardCells", [this](StateHasher& hasher) { FoldState(hasher); });
}

CellManager::~CellManager()
{
    context_.RemoveHashFolder("level.hazardCells");
}

// Takes the cell's old type, so it must run before that type is overwritten; None leaves the
// counts alone.
void CellManager::CountOut(CellType type)
{
    switch (type)
    {
        case CellType::Fire:
            --numFireCells;
            break;
        case CellType::Ice:
            --numIceCells;
            break;
        case CellType::Toxi:
            --numToxicCells;
            break;
        case CellType::None:
            break;
    }
}

void CellManager::CountIn(CellType type)
{
    switch (type)
    {
        case CellType::Fire:
            ++numFireCells;
            break;
        case CellType::Ice:
            ++numIceCells;
            break;
        case CellType::Toxi:
            ++numToxicCells;
            break;
        case CellType::None:
            break;
    }
}

// Puts a world cell on the active list once. Cells of moving floors are not listed, because their
// grids are walked in full.
void CellManager::MarkSet(HazardCellGrid& grid, int x, int y)
{
    if (&grid != &cellGridStatic)
    {
        return;
    }
    // Row by row: (102, 100) becomes 100 × 200 + 102 = 20102, and the step gets x and y back as
    // the remainder and the quotient by 200.
    const std::size_t index = static_cast<std::size_t>(y * gridSize + x);
    // A cell that was cleared and set again before the next pass still has its flag, so it does
    // not enter the list twice.
    if (listed_[index] == 0)
    {
        listed_[index] = 1;
        // Only an index below the last one breaks the ascending order; the sort is left to the
        // next pass that needs it.
        if (!active_.empty() && active_.back() > index)
        {
            activeSorted_ = false;
        }
        active_.push_back(static_cast<std::uint32_t>(index));
    }
}

bool CellManager::AreMovingFloorsInLevel() const
{
    const LevelManager* manager = LevelManager::Instance();
    return manager != nullptr && manager->currentLevel && !manager->currentLevel->allMovingFloors.empty();
}

// Tests the floors in the level's order and returns the first whose collider holds the point, so
// that order decides where floors overlap. Without a physics world or a current level there is no
// floor.
MovingFloor* CellManager::MovingFloorAtPosition(FloatVector2 position) const
{
    const LevelManager* manager = LevelManager::Instance();
    const dm::engine::physics::PhysicsWorld* physics = manager != nullptr ? manager->Physics() : nullptr;
    if (physics == nullptr || !manager->currentLevel)
    {
        return nullptr;
    }
    for (MovingFloor* floor : manager->currentLevel->allMovingFloors)
    {
        if (floor->collider != nullptr && physics->ContainsPoint(floor->collider->handle, position))
        {
            return floor;
        }
    }
    return nullptr;
}

// A floor without cells of its own counts as no floor here, which makes GridFor fall back to the
// world grid.
HazardCellGrid* CellManager::GetCellGridOnMovingFloor(MovingFloor* floor)
{
    return floor != nullptr && !floor->cellGrid.empty() ? &floor->cellGrid : nullptr;
}

// Overwrites position with the floor's local point when a floor's grid is chosen, and leaves it in
// world space otherwise. Callers that still need the world point, for rays or effects, must keep
// their own copy. floorOut is set only together with a floor's grid, so null means the world grid.
HazardCellGrid& CellManager::GridFor(FloatVector2& position, bool checkMovingFloors, MovingFloor** floorOut)
{
    if (floorOut != nullptr)
    {
        *floorOut = nullptr;
    }
    if (checkMovingFloors)
    {
        MovingFloor* floor = MovingFloorAtPosition(position);
        if (HazardCellGrid* grid = GetCellGridOnMovingFloor(floor))
        {
            const dm::engine::scene::Vector3 local =
                floor->GetTransform().InverseTransformPoint({position.x, position.y, 0.0f});
            position = {local.x, local.y};
            if (floorOut != nullptr)
            {
                *floorOut = floor;
            }
            return *grid;
        }
    }
    return cellGridStatic;
}

CellManager::Coordinates CellManager::GetCoordinatesOnGrid(FloatVector2 position, const HazardCellGrid& grid,
                                                           bool forceOnGrid)
{
    const int rows = Rows(grid);
    const int cols = Columns(grid);
    int x = RoundHalfEven(position.x / cellSize) + cols / 2;
    int y = RoundHalfEven(position.y / cellSize) + rows / 2;
    if (forceOnGrid)
    {
        x = std::clamp(x, 0, std::max(cols - 1, 0));
        y = std::clamp(y, 0, std::max(rows - 1, 0));
    }
    return IsIndexOnGrid(x, y, grid) ? Coordinates{x, y} : Coordinates{};
}

bool CellManager::IsIndexOnGrid(int x, int y, const HazardCellGrid& grid)
{
    return y >= 0 && y < Rows(grid) && x >= 0 && x < Columns(grid);
}

// Gives the centre of the cell, the reverse of GetCoordinatesOnGrid, and must halve the grid size
// in the same integer way. On the world grid column 102 lies at 2.4, column 0 at -120 and column
// 199 at 118.8.
FloatVector2 CellManager::GetWorldPositionOnStaticGrid(int x, int y, const HazardCellGrid& grid)
{
    return {cellSize * static_cast<float>(x - Columns(grid) / 2),
            cellSize * static_cast<float>(y - Rows(grid) / 2)};
}

FloatVector2 CellManager::GetWorldPositionOnRelativeGrid(int x, int y, const HazardCellGrid& grid,
                                                         const MovingFloor& parent)
{
    const FloatVector2 local = GetWorldPositionOnStaticGrid(x, y, grid);
    const dm::engine::scene::Vector3 world = parent.GetTransform().TransformPoint({local.x, local.y, 0.0f});
    return {world.x, world.y};
}

// Visits only cells on the grid, so the callback can index without a check. A radius of 0 visits
// the centre alone, and a negative one visits nothing.
void CellManager::GetCoordsWithinRadius(int x, int y, int radius, const HazardCellGrid& grid,
                                        const std::function<void(Coordinates)>& visit)
{
    const int rows = Rows(grid);
    const int cols = Columns(grid);
    for (int j = std::max(0, x - radius); j <= std::min(cols - 1, x + radius); ++j)
    {
        const int d = x - j;
        // The column offset d stays within the radius, so the root is never taken of a negative
        // number. For radius 2 the half heights are 0, 2, 2, 2, 0 (√3 rounds to 2), which makes 17
        // cells away from the edges.
        const int h = RoundHalfEven(std::sqrt(static_cast<float>(radius * radius - d * d)));
        for (int k = std::max(0, y - h); k <= std::min(rows - 1, y + h); ++k)
        {
            visit({j, k});
        }
    }
}

void CellManager::RegisterCell(CellType type, FloatVector2 position, float duration, Actor* owner,
                               bool checkMovingFloors)
{
    // The world point is kept for the spawn checks and effects, while the local copy only serves
    // to find the cell.
    const FloatVector2 point = position;
    FloatVector2 local = position;
    HazardCellGrid& grid = GridFor(local, checkMovingFloors, nullptr);
    const Coordinates c = GetCoordinatesOnGrid(local, grid, false);
    // Off the grid both coordinates are -1, so testing x is enough.
    if (c.x < 0)
    {
        return;
    }
    SetCellType(grid, c.x, c.y, type, duration, LevelServices::Current().BattleTime(), owner, point);
}

// The whole disc lies in the grid chosen for its centre: a disc laid on a moving floor does not
// spill onto the world grid, nor the other way round. If the centre is off the grid nothing is
// laid, even where the disc would reach onto it.
void CellManager::RegisterCellsWithinRadius(CellType type, FloatVector2 position, float duration,
                                            Actor* owner, int radius, bool checkMovingFloors,
                                            bool checkForObstacles)
{
    MovingFloor* floor = nullptr;
    FloatVector2 local = position;
    HazardCellGrid& grid = GridFor(local, checkMovingFloors, &floor);
    const Coordinates centre = GetCoordinatesOnGrid(local, grid, false);
    if (centre.x < 0)
    {
        return;
    }
    // Read once, so that the cells of one disc share a time stamp and, with the same duration, run
    // out in the same step.
    const float now = LevelServices::Current().BattleTime();
    const LevelManager* manager = LevelManager::Instance();
    const dm::engine::physics::PhysicsWorld* physics = manager != nullptr ? manager->Physics() : nullptr;
    const ActorContext* actors = Actor::Context();
    const dm::engine::physics::LayerMask obstacles = actors != nullptr ? actors->obstacleLayer : 0;
    GetCoordsWithinRadius(centre.x, centre.y, radius, grid,
                          [&](Coordinates c)
                          {
                              // The ray and the spawn checks work in world space, so a cell on a
                              // floor has to be brought back from the floor's frame.
                              const FloatVector2 at =
                                  floor != nullptr ? GetWorldPositionOnRelativeGrid(c.x, c.y, grid, *floor)
                                                   : GetWorldPositionOnStaticGrid(c.x, c.y, grid);
                              if (checkForObstacles && physics != nullptr)
                              {
                                  const FloatVector2 d{at.x - position.x, at.y - position.y};
                                  const float length = std::sqrt(d.x * d.x + d.y * d.y);
                                  // A cell is left out when an obstacle lies between the given
                                  // position and the cell's centre, so the disc does not reach
                                  // through walls.
                                  if (physics->Raycast(position, d, length, obstacles))
                                  {
                                      return;
                                  }
                              }
                              SetCellType(grid, c.x, c.y, type, duration, now, owner, at);
                          });
}

// Ice and toxic replace whatever is there if the spawn check allows it; fire does not replace ice.
// The caller must pass coordinates on the grid, since they are used as indexes unchecked. For a
// moving floor, x and y are cells of the floor's grid while point is still in world space.
void CellManager::SetCellType(HazardCellGrid& grid, int x, int y, CellType type, float duration, float now,
                              Actor* owner, FloatVector2 point)
{
    Cell& cell = grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    const FixedVector2 at = FixedVector2::FromFloat(point);
    ILevelPresentation& view = LevelServices::Current().View();
    auto decalParent = [this, point]() -> MovingFloor*
    { return AreMovingFloorsInLevel() ? MovingFloorAtPosition(point) : nullptr; };
    auto decalAt = [this, point]()
    {
        // Shifts the decal by at most 0.3 units from the point. This draws from the same stream as
        // the angle, so swapping the two calls would change the results of both.
        const FloatVector2 jitter = random_.InsideUnitCircle();
        return FloatVector3{point.x + jitter.x * 0.3f, point.y + jitter.y * 0.3f, 0.0f};
    };
    switch (type)
    {
        case CellType::Toxi:
        case CellType::Ice:
            if (BattleUtil::CanIceSpawnAt(at))
            {
                // Laying the same type again must not count the cell twice. The count changes only
                // with the type, though each laying that is allowed spawns a new decal.
                if (cell.cellType != type)
                {
                    CountOut(cell.cellType);
                    CountIn(type);
                }
                cell.cellType = type;
                MarkSet(grid, x, y);
                MovingFloor* parent = decalParent();
                const FloatVector3 where = decalAt();
                const float angle = random_.Range(0.0f, 359.0f);
                if (type == CellType::Ice)
                {
                    view.SpawnIceDecal(parent, where, angle);
                }
                else
                {
                    view.SpawnToxiDecal(parent, where, angle);
                }
            }
            break;
        case CellType::Fire:
            if (cell.cellType != CellType::Ice && BattleUtil::CanFireSpawnAt(at))
            {
                if (cell.cellType != CellType::Fire)
                {
                    CountOut(cell.cellType);
                    CountIn(CellType::Fire);
                }
                cell.cellType = CellType::Fire;
                MarkSet(grid, x, y);
                if (view.HasCellParticles("CellFirePFX"))
                {
                    view.EmitCellParticle("CellFirePFX", {point.x, point.y, 0.0f}, 1);
                    if (view.HasCellParticles("CellFireGlow"))
                    {
                        view.EmitCellParticle("CellFireGlow", {point.x, point.y, 0.0f}, 1);
                    }
                }
            }
            else if (random_.ChancePercent(85.0f))
            {
                PlaySteamPFXAt(point);
            }
            break;
        case CellType::None:
            break;
    }
    // Written after every branch, also when the type was refused: fire laid on ice leaves the ice,
    // but gives it the new duration, time stamp and owner.
    cell.duration = duration;
    cell.timeStamp = now;
    cell.owner = owner;
}

// The count must go down before the type is reset, as it is chosen by that type. The active list
// is left alone, so this may be called while the list is being walked; the pass over the grid
// removes the entry later.
void CellManager::DeregisterCell(Cell& cell)
{
    CountOut(cell.cellType);
    cell.owner = nullptr;
    cell.cellType = CellType::None;
    cell.duration = 0.0f;
}

void CellManager::DeregisterCellsNear(Coordinates c, CellType type, HazardCellGrid& grid)
{
    if (c.x < 0 || c.y < 0 || !IsIndexOnGrid(c.x, c.y, grid))
    {
        return;
    }
    for (const Coordinates n : Plus(c, grid))
    {
        Cell& cell = grid[static_cast<std::size_t>(n.y)][static_cast<std::size_t>(n.x)];
        // A cell repeated at an edge no longer has the type on the second visit, so it is not
        // counted out twice.
        if (cell.cellType == type)
        {
            DeregisterCell(cell);
        }
    }
}

void CellManager::ExtinguishCellsAt(FloatVector2 position, CellType type, bool checkMovingFloors, int radius)
{
    FloatVector2 local = position;
    HazardCellGrid& grid = GridFor(local, checkMovingFloors, nullptr);
    // Forced onto the grid, so a point outside still clears around the nearest edge cell, unlike
    // laying and touching, which ignore such a point.
    const Coordinates c = GetCoordinatesOnGrid(local, grid, true);
    if (c.x < 0)
    {
        return;
    }
    // Radius 1 and anything below it take the plus of five cells instead of the disc.
    if (radius > 1)
    {
        GetCoordsWithinRadius(c.x, c.y, radius, grid,
                              [&](Coordinates d)
                              {
                                  Cell& cell =
                                      grid[static_cast<std::size_t>(d.y)][static_cast<std::size_t>(d.x)];
                                  if (cell.cellType == type)
                                  {
                                      DeregisterCell(cell);
                                  }
                              });
        return;
    }
    DeregisterCellsNear(c, type, grid);
}

// Works on the world grid alone. The collider's bounds give the range of cells to try, and a cell
// is cleared only if its centre lies inside the collider, so a small collider between centres
// clears nothing.
void CellManager::ExtinguishCellsTouchingCollider2D(dm::engine::physics::ColliderHandle collider)
{
    const LevelManager* manager = LevelManager::Instance();
    const dm::engine::physics::PhysicsWorld* physics = manager != nullptr ? manager->Physics() : nullptr;
    if (physics == nullptr)
    {
        return;
    }
    const auto bounds = physics->BoundsOf(collider);
    if (!bounds)
    {
        return;
    }
    // Bounds wholly outside are pulled to the edge cells; the test of the centre below then
    // decides whether those are really covered.
    const Coordinates lo = GetCoordinatesOnGrid(bounds->min, cellGridStatic, true);
    const Coordinates hi = GetCoordinatesOnGrid(bounds->max, cellGridStatic, true);
    for (int y = lo.y; y <= hi.y; ++y)
    {
        for (int x = lo.x; x <= hi.x; ++x)
        {
            Cell& cell = cellGridStatic[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // The type is tested first to spare the physics query for empty cells.
            if (cell.cellType != CellType::None &&
                physics->ContainsPoint(collider, GetWorldPositionOnStaticGrid(x, y, cellGridStatic)))
            {
                DeregisterCell(cell);
            }
        }
    }
}

bool CellManager::IsPositionTouchingCellInGrid(Coordinates c, CellType type, const HazardCellGrid& grid)
{
    if (c.x < 0 || c.y < 0 || !IsIndexOnGrid(c.x, c.y, grid))
    {
        return false;
    }
    const auto plus = Plus(c, grid);
    return std::any_of(
        plus.begin(), plus.end(),
        [&](Coordinates n)
        { return grid[static_cast<std::size_t>(n.y)][static_cast<std::size_t>(n.x)].cellType == type; });
}

// The first match in the order centre, up, down, right, left gives the owner, so the cell under
// the point wins over its neighbours. Null may also mean a matching cell without an owner, so it
// does not tell whether a cell was touched.
Actor* CellManager::GetCellTypeOwnerInGrid(Coordinates c, CellType type, const HazardCellGrid& grid)
{
    if (c.x < 0 || c.y < 0 || !IsIndexOnGrid(c.x, c.y, grid))
    {
        return nullptr;
    }
    for (const Coordinates n : Plus(c, grid))
    {
        const Cell& cell = grid[static_cast<std::size_t>(n.y)][static_cast<std::size_t>(n.x)];
        if (cell.cellType == type)
        {
            return cell.owner;
        }
    }
    return nullptr;
}

bool CellManager::IsPositionTouchingCellType(FloatVector2 position, CellType type, bool checkMovingFloors)
{
    Actor* owner = nullptr;
    return IsPositionTouchingCellType(position, type, owner, checkMovingFloors);
}

bool CellManager::IsPositionTouchingCellType(FloatVector2 position, CellType type, Actor*& owner,
                                             bool checkMovingFloors)
{
    owner = nullptr;
    // Heroes and bots ask about each kind every step, and most steps no cell of it is set anywhere.
    if (type != CellType::None && CountOf(type) == 0)
    {
        return false;
    }
    FloatVector2 local = position;
    const HazardCellGrid& grid = GridFor(local, checkMovingFloors, nullptr);
    const Coordinates c = GetCoordinatesOnGrid(local, grid, false);
    if (c.x < 0)
    {
        return false;
    }
    owner = GetCellTypeOwnerInGrid(c, type, grid);
    return IsPositionTouchingCellInGrid(c, type, grid);
}

// Resets only the types and leaves the counts, so the caller has to bring those in line, as
// CleanUp does by zeroing them for all grids.
void CellManager::CleanUpCellGrid(HazardCellGrid& grid)
{
    for (auto& row : grid)
    {
        for (Cell& cell : row)
        {
            cell.cellType = CellType::None;
        }
    }
}

void CellManager::CleanUp()
{
    if (AreMovingFloorsInLevel())
    {
        for (MovingFloor* floor : LevelManager::Instance()->currentLevel->allMovingFloors)
        {
            CleanUpCellGrid(floor->cellGrid);
        }
    }
    numFireCells = 0;
    numIceCells = 0;
    numToxicCells = 0;
    // Every set cell of the world grid is listed: the rest of it is never written, so never paged in.
    for (const std::uint32_t index : active_)
    {
        cellGridStatic[index / gridSize][index % gridSize].cellType = CellType::None;
        // The flags must be cleared along with the list; a flag left at 1 would keep MarkSet from
        // listing that cell again, and it would never time out.
        listed_[index] = 0;
    }
    active_.clear();
    activeSorted_ = true;
    LevelServices::Current().View().ClearCellParticles();
}

// Cells stay set and keep harmless null owners in place of pointers to the actor. The world grid
// is searched through its list, the floors' grids cell by cell.
void CellManager::ForgetOwner(const Actor* actor)
{
    if (actor == nullptr)
    {
        return;
    }
    for (const std::uint32_t index : active_)
    {
        Cell& cell = cellGridStatic[index / gridSize][index % gridSize];
        if (cell.owner == actor)
        {
            cell.owner = nullptr;
        }
    }
    if (AreMovingFloorsInLevel())
    {
        for (MovingFloor* floor : LevelManager::Instance()->currentLevel->allMovingFloors)
        {
            for (auto& row : floor->cellGrid)
            {
                for (Cell& cell : row)
                {
                    if (cell.owner == actor)
                    {
                        cell.owner = nullptr;
                    }
                }
            }
        }
    }
}

void CellManager::Decorate(const Cell& cell, float age, FloatVector2 at)
{
    // Particles stop a while before the cell ends: a fire cell of 2 seconds emits until its age
    // reaches 1.7, an ice cell of 2 seconds until 1.0.
    const float threshold = cell.cellType == CellType::Ice ? icePFXThreshold : firePFXThreshold;
    if (!(cell.duration > threshold + age))
    {
        return;
    }
    ILevelPresentation& view = LevelServices::Current().View();
    const FloatVector3 where{at.x, at.y, 0.0f};
    switch (cell.cellType)
    {
        case CellType::Fire:
            PlayFirePFXAt(at);
            break;
        case CellType::Ice:
            // The chance is drawn before the view is asked, so an ice cell that gets this far uses
            // up one draw whether or not the sparkle system exists.
            if (random_.ChancePercent(8.0f) && view.HasCellParticles("CellIceSparklePFX"))
            {
                view.EmitCellParticle("CellIceSparklePFX", where, 1);
            }
            break;
        case CellType::Toxi:
        case CellType::None:
            break;
    }
}

void CellManager::UpdateCellsOnGrid(HazardCellGrid& grid, float now, MovingFloor* parent)
{
    if (grid.empty() || grid.front().empty())
    {
        return;
    }
    auto visit = [&](int x, int y)
    {
        Cell& cell = grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        if (cell.cellType == CellType::None)
        {
            return;
        }
        const float age = now - cell.timeStamp;
        // Strictly greater, so a cell still lives in the step where its age equals its duration.
        if (age > cell.duration)
        {
            DeregisterCell(cell);
            return;
        }
        if (emitCellPFX)
        {
            Decorate(cell, age,
                     parent != nullptr ? GetWorldPositionOnRelativeGrid(x, y, grid, *parent)
                                       : GetWorldPositionOnStaticGrid(x, y, grid));
        }
    };
    if (&grid != &cellGridStatic)
    {
        for (int y = 0; y < Rows(grid); ++y)
        {
            for (int x = 0; x < Columns(grid); ++x)
            {
                visit(x, y);
            }
        }
        return;
    }
    // Rows from 0 up, columns from 0 up, as a full pass would; cells cleared meanwhile drop out.
    if (!activeSorted_)
    {
        std::sort(active_.begin(), active_.end());
        activeSorted_ = true;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < active_.size(); ++i)
    {
        const std::uint32_t index = active_[i];
        visit(static_cast<int>(index % gridSize), static_cast<int>(index / gridSize));
        if (cellGridStatic[index / gridSize][index % gridSize].cellType == CellType::None)
        {
            listed_[index] = 0;
        }
        else
        {
            // Packs the remaining entries to the front in place. kept never passes i, so no entry
            // is overwritten before it is read, and the order stays ascending.
            active_[kept++] = index;
        }
    }
    active_.resize(kept);
}

void CellManager::OnSimulate(Fixed)
{
    // Cleared cells may still be listed when the step ends here. Their flags are still set too, so
    // list and flags agree until a later pass or CleanUp.
    if (numFireCells == 0 && numIceCells == 0 && numToxicCells == 0)
    {
        return;
    }
    LevelServices& services = LevelServices::Current();
    const float now = services.BattleTime();
    if (services.View().HasCellParticles("CellFirePFX"))
    {
        // One decision for the whole step: all grids emit together, at most once per interval of
        // 0.092 seconds, compared in fixed point.
        emitCellPFX = Fixed::FromFloat(now - cellPFXTimeStamp) >= Fixed::FromFloat(timeBetweenCellPFX);
        if (emitCellPFX)
        {
            cellPFXTimeStamp = now;
        }
    }
    else
    {
        emitCellPFX = false;
    }
    UpdateCellsOnGrid(cellGridStatic, now, nullptr);
    if (AreMovingFloorsInLevel())
    {
        for (MovingFloor* floor : LevelManager::Instance()->currentLevel->allMovingFloors)
        {
            UpdateCellsOnGrid(floor->cellGrid, now, floor);
        }
    }
}

void CellManager::PlaySteamPFXAt(FloatVector2 position)
{
    ILevelPresentation& view = LevelServices::Current().View();
    if (view.HasCellParticles("CellSteamPFX"))
    {
        view.EmitCellParticle("CellSteamPFX", {position.x, position.y, 0.0f}, 1);
    }
}

// Touches no cell, and draws the number of leaves from the shared stream only if the chosen system
// exists.
void CellManager::PlayLeafBurstPFXAt(FloatVector2 position, bool autumnLeaves)
{
    ILevelPresentation& view = LevelServices::Current().View();
    const std::string_view system = autumnLeaves ? "CellLeafBurstAutumnPFX" : "CellLeafBurstPFX";
    if (view.HasCellParticles(system))
    {
        view.EmitCellParticle(system, {position.x, position.y, 0.0f}, random_.Range(2, 5));
    }
}

void CellManager::PlayFirePFXAt(FloatVector2 position)
{
    ILevelPresentation& view = LevelServices::Current().View();
    if (view.HasCellParticles("CellFirePFX"))
    {
        view.EmitCellParticle("CellFirePFX", {position.x, position.y, 0.0f}, 1);
        if (view.HasCellParticles("CellFireGlow"))
        {
            view.EmitCellParticle("CellFireGlow", {position.x, position.y, 0.0f}, 1);
        }
    }
}

// Folds the world cells in the list's present order, which is the order of laying until the next
// pass sorts it. Cells of moving floors enter through the counts only.
void CellManager::FoldState(StateHasher& hasher) const
{
    hasher.Fold(static_cast<std::int32_t>(numFireCells));
    hasher.Fold(static_cast<std::int32_t>(numIceCells));
    hasher.Fold(static_cast<std::int32_t>(numToxicCells));
    for (const std::uint32_t index : active_)
    {
        const Cell& cell = cellGridStatic[index / gridSize][index % gridSize];
        // Whether a cleared cell is still listed depends on when the last pass ran, so such
        // entries are kept out of the hash.
        if (cell.cellType == CellType::None)
        {
            continue;
        }
        hasher.Fold(index);
        hasher.Fold(static_cast<std::int32_t>(cell.cellType));
        hasher.Fold(Fixed::FromFloat(cell.duration));
        hasher.Fold(Fixed::FromFloat(cell.timeStamp));
    }
}

}  // namespace GamePlay
