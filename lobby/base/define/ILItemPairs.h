#pragma once

#include <cstdint>

namespace Quillmere::UI
{

/// An item id and an amount.
struct IntIntKeyValue
{
    std::int32_t key = 0;
    std::int32_t value = 0;
    friend bool operator==(const IntIntKeyValue&, const IntIntKeyValue&) = default;
};

/// One row of a reward window: a resource, a part, a treasure or (drop type 0) an item.
struct ILDropData
{
    std::int32_t dropType = 0;
    std::int32_t itemId = 0;
    std::int64_t itemNum = 0;
    friend bool operator==(const ILDropData&, const ILDropData&) = default;
};

}  // namespace Quillmere::UI
