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

}  // namespace Quillmere::UI
