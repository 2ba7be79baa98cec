#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace GamePlay
{

class Actor;

/// One square of a hazard cell grid (CellManager): the hazard, its lifetime and who laid it. A cell of
/// zero bytes is an empty one (the grid relies on it).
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

/// Rows of cells: grid[y][x], every row as long as row 0. The cells are one block of zeroed memory
/// taken from the system as it is, so a big grid costs the memory of the cells a match touches, not
/// the whole grid's at start-up (the world grid is 200 × 200, most of it never marked).
class HazardCellGrid
{
public:
    using Row = std::span<HazardCell>;
    using ConstRow = std::span<const HazardCell>;

    HazardCellGrid() = default;
    HazardCellGrid(std::size_t rows, std::size_t columns) { Assign(rows, columns); }
    HazardCellGrid(const HazardCellGrid& other);
    HazardCellGrid& operator=(const HazardCellGrid& other);
    HazardCellGrid(HazardCellGrid&& other) noexcept;
    HazardCellGrid& operator=(HazardCellGrid&& other) noexcept;
    ~HazardCellGrid() = default;

    /// Every cell empty, rows × columns of them (none when either is 0). Throws std::bad_alloc.
    void Assign(std::size_t rows, std::size_t columns);

    bool empty() const { return rows_ == 0; }
    /// Rows.
    std::size_t size() const { return rows_; }
    std::size_t Columns() const { return columns_; }
    Row operator[](std::size_t y) { return {cells_.get() + y * columns_, columns_}; }
    ConstRow operator[](std::size_t y) const { return {cells_.get() + y * columns_, columns_}; }
    Row front() { return (*this)[0]; }
    ConstRow front() const { return (*this)[0]; }

    /// Row by row, from row 0. A row is a view: `for (auto& row : grid)` reaches the cells themselves.
    template <class Grid, class R>
    class RowIterator
    {
    public:
        RowIterator(Grid* grid, std::size_t y) : grid_(grid), y_(y) {}
        const R& operator*()
        {
            row_ = (*grid_)[y_];
            return row_;
        }
        RowIterator& operator++()
        {
            ++y_;
            return *this;
        }
        bool operator==(const RowIterator& other) const { return y_ == other.y_; }

    private:
        Grid* grid_;
        std::size_t y_;
        R row_;
    };
    RowIterator<HazardCellGrid, Row> begin() { return {this, 0}; }
    RowIterator<HazardCellGrid, Row> end() { return {this, rows_}; }
    RowIterator<const HazardCellGrid, ConstRow> begin() const { return {this, 0}; }
    RowIterator<const HazardCellGrid, ConstRow> end() const { return {this, rows_}; }

private:
    struct Free
    {
        void operator()(HazardCell* cells) const;
    };
    std::unique_ptr<HazardCell[], Free> cells_;
    std::size_t rows_ = 0;
    std::size_t columns_ = 0;
};

}  // namespace GamePlay
