#include "battle/level/HazardCell.h"

#include <sys/mman.h>

#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace GamePlay
{

// Made of zero pages and copied bytewise: a cell must be plain data whose zero bytes are the empty cell.
static_assert(std::is_trivially_copyable_v<HazardCell> && std::is_trivially_destructible_v<HazardCell>);
static_assert(static_cast<std::int32_t>(HazardCell::CellType::None) == 0);

namespace
{

// The mapping's length, kept in front of the cells (one cache line, so the cells stay aligned).
constexpr std::size_t kLengthRoom = 64;
static_assert(kLengthRoom % alignof(HazardCell) == 0);

}  // namespace

void HazardCellGrid::Free::operator()(HazardCell* cells) const
{
    char* block = static_cast<char*>(static_cast<void*>(cells)) - kLengthRoom;
    std::size_t bytes = 0;
    std::memcpy(&bytes, block, sizeof bytes);
    munmap(block, bytes);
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
    // A mapping of its own, not calloc: a block carved from a heap grown ahead (the battle command's) is
    // cleared whole, where fresh zero pages cost only those a match writes.
    if (rows > (std::numeric_limits<std::size_t>::max() - kLengthRoom) / columns / sizeof(HazardCell))
    {
        throw std::bad_alloc();
    }
    const std::size_t bytes = kLengthRoom + rows * columns * sizeof(HazardCell);
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
    {
        throw std::bad_alloc();
    }
    std::memcpy(block, &bytes, sizeof bytes);
    cells_.reset(static_cast<HazardCell*>(static_cast<void*>(static_cast<char*>(block) + kLengthRoom)));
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
