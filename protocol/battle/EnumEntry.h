#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

namespace dm::protocol
{

/// One value of a wire enumeration with its name, as the schema spells it.
struct EnumEntry
{
    std::int32_t value;
    std::string_view name;
};

/// True when the values rise strictly, which FindEnumName relies on.
template <typename Range>
constexpr bool IsStrictlyAscending(const Range& entries)
{
    return std::adjacent_find(std::begin(entries), std::end(entries),
                              [](const EnumEntry& a, const EnumEntry& b)
                              { return a.value >= b.value; }) == std::end(entries);
}

/// The name of value among entries sorted by value, or an empty view when none holds it.
constexpr std::string_view FindEnumName(std::span<const EnumEntry> entries, std::int32_t value)
{
    const auto it = std::lower_bound(entries.begin(), entries.end(), value,
                                     [](const EnumEntry& entry, std::int32_t v) { return entry.value < v; });
    return it != entries.end() && it->value == value ? it->name : std::string_view{};
}

}  // namespace dm::protocol
