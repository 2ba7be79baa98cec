#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Common
{

/// HMAC-SHA256, raw or as Base64 text.
class SHA
{
public:
    static std::array<std::uint8_t, 32> HmacSHA256(std::span<const std::uint8_t> key,
                                                   std::span<const std::uint8_t> content);
    /// Over the UTF-8 bytes of both texts; the result is standard Base64 (44 characters with padding).
    static std::string HmacSHA256(std::string_view key, std::string_view content);
};

}  // namespace Common
