#pragma once

#include <cstdint>
#include <vector>

namespace GamePlay
{

class Actor;

/// One square of a hazard cell grid (CellManager): the hazard, its lifetime and who laid it.
struct HazardCell
{
    enum class CellType : std::int32_t
    {
        None = 0,
        Fire = 1,
        Ice = 2,
        Toxi = 3,
    };

    CellType cellType = CellType::None;
    /// Seconds of life counted from timeStamp.
    float duration = 0.0f;
    /// Battle-clock seconds of the last registration.
    float timeStamp = 0.0f;
    /// Not owned; CellManager::ForgetOwner clears it when the actor goes.
    Actor* owner = nullptr;
};

/// Rows of cells: grid[y][x]. Every row has the length of row 0.
using HazardCellGrid = std::vector<std::vector<HazardCell>>;

}  // namespace GamePlay
