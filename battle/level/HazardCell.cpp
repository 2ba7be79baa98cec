#include "battle/level/HazardCell.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace GamePlay
{

// Made by calloc and copied bytewise: a cell must be plain data whose zero bytes are the empty cell.
static_assert(std::is_trivially_copyable_v<HazardCell> && std::is_trivially_destructible_v<HazardCell>);
static_assert(static_cast<std::int32_t>(HazardCell::CellType::None) == 0);

void HazardCellGrid::Free::operator()(HazardCell* cells) const
{
    std::free(cells);
}

void HazardCellGrid::Assign(std::size_t rows, std::size_t columns)
{
    if (rows == 0 || columns == 0)
    {
        cells_.reset();
        rows_ = 0;
        columns_ = 0;
        return;
    }
    // calloc hands a large block out as fresh zero pages without writing them.
    auto* cells = static_cast<HazardCell*>(std::calloc(rows * columns, sizeof(HazardCell)));
    if (cells == nullptr)
    {
        throw std::bad_alloc();
    }
    cells_.reset(cells);
    rows_ = rows;
    columns_ = columns;
}

HazardCellGrid::HazardCellGrid(const HazardCellGrid& other)
{
    *this = other;
}

HazardCellGrid& HazardCellGrid::operator=(const HazardCellGrid& other)
{
    if (this != &other)
    {
        Assign(other.rows_, other.columns_);
        if (rows_ > 0)
        {
            std::memcpy(cells_.get(), other.cells_.get(), rows_ * columns_ * sizeof(HazardCell));
        }
    }
    return *this;
}

HazardCellGrid::HazardCellGrid(HazardCellGrid&& other) noexcept
    : cells_(std::move(other.cells_)),
      rows_(std::exchange(other.rows_, 0)),
      columns_(std::exchange(other.columns_, 0))
{
}

HazardCellGrid& HazardCellGrid::operator=(HazardCellGrid&& other) noexcept
{
    cells_ = std::move(other.cells_);
    rows_ = std::exchange(other.rows_, 0);
    columns_ = std::exchange(other.columns_, 0);
    return *this;
}

}  // namespace GamePlay
