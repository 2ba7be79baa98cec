#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm::core
{

/// Standard Base64 (RFC 4648 alphabet, "=" padding).
class Base64
{
public:
    static std::string Encode(std::span<const std::uint8_t> data);
    /// Skips ASCII white space (key texts are often wrapped); anything else outside the alphabet,
    /// a length that is not a multiple of 4 or misplaced padding throws dm::core::CryptoError.
    static std::vector<std::uint8_t> Decode(std::string_view text);
};

}  // namespace dm::core
