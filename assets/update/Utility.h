#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Resvault
{

/// Checksum texts of files, bytes and texts.
class Utility
{
public:
    Utility() = delete;

    /// CRC-32 as eight lower-case hexadecimal digits, most significant first ("abc" gives 352441c2).
    static std::string GetCRC32Hash(std::span<const std::uint8_t> bytes);
    static std::string GetCRC32Hash(std::string_view text);
    /// No bundle is larger; a file past what its caller expects is no file to hash.
    static constexpr std::size_t kMaxHashedBytes = std::size_t{4} << 30;

    /// Of a regular file of at most `maxBytes`, read in pieces; nothing when it cannot be read (a device,
    /// a FIFO, a folder, too long).
    static std::optional<std::string> GetCRC32HashOfFile(const std::filesystem::path& file,
                                                         std::size_t maxBytes = kMaxHashedBytes);
    static std::uint32_t GetCrc(std::span<const std::uint8_t> bytes);
    /// MD5 as 32 lower-case hexadecimal digits.
    static std::string GetMD5Hash(std::string_view text);
    static std::optional<std::string> GetMD5HashOfFile(const std::filesystem::path& file,
                                                       std::size_t maxBytes = kMaxHashedBytes);
    /// SHA-256 of a file as 64 lower-case hexadecimal digits; nothing when it cannot be read.
    static std::optional<std::string> GetSHA256HashOfFile(const std::filesystem::path& file,
                                                          std::size_t maxBytes = kMaxHashedBytes);
    /// Two lower-case hexadecimal digits per byte.
    static std::string ToHash(std::span<const std::uint8_t> bytes);
    /// Equal ignoring letter case.
    static bool VerifyCrc32Hash(std::string_view a, std::string_view b);
    static bool VerifyMd5Hash(std::string_view a, std::string_view b);
};

/// Numbers out of texts: 0 when the text is not one.
class StringExtension
{
public:
    StringExtension() = delete;
    static std::int32_t IntValue(std::string_view text);
    static std::uint32_t UIntValue(std::string_view text);
    static std::int64_t Int64Value(std::string_view text);
};

}  // namespace Resvault
