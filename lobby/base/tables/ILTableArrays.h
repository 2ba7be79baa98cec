#pragma once

#include "tables/blob/TableValue.h"

#include <cstddef>
#include <vector>

namespace Quillmere::UI
{

/// A table array column's elements (none for an absent column).
template <class T>
const std::vector<T>& ArrayItems(const dm::tables::Array<T>& array)
{
    static const std::vector<T> kNone;
    return array ? *array : kNone;
}

/// The length of a table array column (0 for none).
template <class T>
std::size_t ArraySize(const dm::tables::Array<T>& array)
{
    return array ? array->size() : 0;
}

/// Element i of a table array column, or the zero value past its end: the parallel arrays of a row
/// may be of different lengths in authored content.
template <class T>
T ArrayAt(const dm::tables::Array<T>& array, std::size_t i)
{
    return array && i < array->size() ? (*array)[i] : T{};
}

}  // namespace Quillmere::UI
