#pragma once

#include "protocol/battle/EnumEntry.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Com::Quillmere::Drakmoor2::Protocol::Msg
{

/// The kind of account a player logs in with; a fresh account record holds Visitor.
enum class LoginType : std::int32_t
{
    None = 0,
    Visitor = 1,
    GooglePlay = 2,
    Facebook = 3,
    Apple = 4,
};

/// Every value of LoginType with its name, in rising value order (5 entries).
std::span<const dm::protocol::EnumEntry> LoginTypeEntries();

/// The name of a LoginType value, or an empty view for a value the list does not hold.
std::string_view LoginTypeName(std::int32_t value);

}  // namespace Com::Quillmere::Drakmoor2::Protocol::Msg
