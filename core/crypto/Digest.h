#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace dm::core
{

/// The standard digests the client uses for content checks and signatures of requests.
class Digest
{
public:
    static std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data);
    static std::array<std::uint8_t, 32> Sha256(std::span<const std::uint8_t> data);
    static std::array<std::uint8_t, 32> HmacSha256(std::span<const std::uint8_t> key,
                                                   std::span<const std::uint8_t> data);
    /// CRC-32 (zlib's, the polynomial of zip and PNG); `crc` continues an earlier value.
    static std::uint32_t Crc32(std::span<const std::uint8_t> data, std::uint32_t crc = 0);

    /// Hexadecimal digits of the bytes, lower case unless asked otherwise.
    static std::string Hex(std::span<const std::uint8_t> bytes, bool upperCase = false);
};

}  // namespace dm::core
