#pragma once

#include "tables/blob/TableValue.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace dm::tables
{

/// An integer range: its start and its length.
struct RangeInt
{
    std::int32_t start = 0;
    std::int32_t length = 0;
    friend bool operator==(const RangeInt&, const RangeInt&) = default;
};

struct Cell;

/// The elements of an array cell.
struct CellArray
{
    std::vector<Cell> items;
};

/// The pairs of a dictionary cell, in text order. Its special members are defined below Cell: a pair of
/// cells cannot be destroyed or copied before Cell is complete (clang instantiates them where Cell's
/// variant names this type).
struct CellMap
{
    std::vector<std::pair<Cell, Cell>> pairs;

    CellMap();
    CellMap(const CellMap& other);
    CellMap(CellMap&& other) noexcept;
    CellMap& operator=(const CellMap& other);
    CellMap& operator=(CellMap&& other) noexcept;
    ~CellMap();
};

/// The elements of a tuple cell, in order.
struct CellTuple
{
    std::vector<Cell> items;
};

/// One parsed cell of a text table. `std::monostate` is "none" (a class-typed cell whose text was empty or
/// did not parse).
struct Cell
{
    std::variant<std::monostate, std::string, std::int32_t, std::int64_t, std::int16_t, char, bool, float,
                 double, Table::Timestamp, Vector2f, Vector3f, Vector4f, RangeInt, CellArray, CellMap,
                 CellTuple>
        value;
};

inline CellMap::CellMap() = default;
inline CellMap::CellMap(const CellMap& other) = default;
inline CellMap::CellMap(CellMap&& other) noexcept = default;
inline CellMap& CellMap::operator=(const CellMap& other) = default;
inline CellMap& CellMap::operator=(CellMap&& other) noexcept = default;
inline CellMap::~CellMap() = default;

}  // namespace dm::tables
