#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

/// Bit tests on flag values.
class EnumExt
{
public:
    /// True when every bit set in value is also set in property.
    template <typename E>
    static bool HasPowerup(E property, E value)
    {
        using U = std::make_unsigned_t<std::conditional_t<std::is_enum_v<E>, std::underlying_type_t<E>, E>>;
        return (static_cast<U>(property) & static_cast<U>(value)) == static_cast<U>(value);
    }
    static int CountSetFlags(std::uint64_t lValue) { return std::popcount(lValue); }
};
