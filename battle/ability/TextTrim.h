#pragma once

#include <string_view>

namespace AbilitySystem
{

/// The blanks that expression operands, enumeration parts and numbers are trimmed of.
constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

constexpr std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
    {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back()))
    {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace AbilitySystem
