/*
 * Backs the LoginType name lookup with a constant table searched by binary search; an unlisted
 * value such as 7 yields an empty view.
 */
#include "protocol/battle/LoginType.h"

#include <array>

namespace Com::Quillmere::Drakmoor2::Protocol::Msg
{

namespace
{

constexpr std::array<dm::protocol::EnumEntry, 5> kEntries{{
    {0, "None"},
    {1, "Visitor"},
    {2, "GooglePlay"},
    {3, "Facebook"},
    {4, "Apple"},
}};

// Out-of-order or duplicate values stop the build here.
static_assert(dm::protocol::IsStrictlyAscending(kEntries), "the lookup needs the values in rising order");

}  // namespace

std::span<const dm::protocol::EnumEntry> LoginTypeEntries()
{
    return kEntries;
}

std::string_view LoginTypeName(std::int32_t value)
{
    return dm::protocol::FindEnumName(kEntries, value);
}

}  // namespace Com::Quillmere::Drakmoor2::Protocol::Msg
