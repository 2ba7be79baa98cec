#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dm::core
{

/// UTF-8 text from outside bytes.
class Utf8
{
public:
    /// The bytes as UTF-8, each maximal ill-formed subpart replaced by one U+FFFD (the Unicode
    /// standard's recommended practice), so overlong forms, surrogates and values past U+10FFFF
    /// never pass through.
    static std::string Sanitize(const std::uint8_t* p, std::size_t n);
    /// True when Sanitize would give the bytes back unchanged.
    static bool IsWellFormed(const std::uint8_t* p, std::size_t n);
};

}  // namespace dm::core
