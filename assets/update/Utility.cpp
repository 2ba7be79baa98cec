/*
 * Computes checksums and digests of memory and files, compares their texts and turns text into
 * integers. The file versions share ForEachPiece, which feeds the hash piece by piece, and they
 * return no value when the file cannot be read. Apart from GetCrc, which gives the number itself,
 * results come out as hex text, and the Verify methods compare such texts without regard to case.
 */
#include "assets/update/Utility.h"

#include "engine/platform/CryptoLibrary.h"
#include "engine/text/FileRead.h"

#include "core/crypto/Digest.h"
#include "core/crypto/Ed25519.h"

#include "assets/update/CRC32.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <memory>
#include <vector>

namespace Resvault
{

using dm::engine::platform::Crypto;

namespace
{

// Calls `add` with each piece of the file; false when it cannot be read to the end.
template <typename Add>
bool ForEachPiece(const std::filesystem::path& file, std::size_t maxBytes, Add&& add)
{
    // The reason for a failure is dropped: callers learn only that it failed, and must discard the
    // hash, which may already hold the first pieces.
    std::string error;
    return dm::engine::text::ReadFilePieces(
               file, maxBytes,
               [&add](std::span<const std::uint8_t> piece)
               {
                   add(piece);
                   return true;
               },
               error) == dm::engine::text::FileFault::None;
}

std::string Hex8(std::uint32_t value)
{
    // Room for eight digits and the closing zero. Leading zeros are kept, so 0x1a becomes
    // "0000001a".
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

template <typename T>
T Parse(std::string_view text)
{
    // The whole text must be one number in range: "12" gives 12, while "12a", " 12", "+12" and an
    // empty text give 0. A caller cannot tell a failure from a real 0.
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : T{};
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // Lengths are compared first because std::equal reads as many characters of `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // std::tolower is not defined for most negative
                                                  // values, which a plain char can hold, hence the
                                                  // casts.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

}  // namespace

std::string Utility::GetCRC32Hash(std::span<const std::uint8_t> bytes)
{
    return Hex8(CRC32::Compute(bytes));
}

std::string Utility::GetCRC32Hash(std::string_view text)
{
    return GetCRC32Hash(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::string> Utility::GetCRC32HashOfFile(const std::filesystem::path& file,
                                                       std::size_t maxBytes)
{
    CRC32 crc;
    if (!ForEachPiece(file, maxBytes, [&](std::span<const std::uint8_t> piece) { crc.Update(piece); }))
    {
        return std::nullopt;
    }
    return Hex8(crc.Value());
}

std::uint32_t Utility::GetCrc(std::span<const std::uint8_t> bytes)
{
    return CRC32::Compute(bytes);
}

std::string Utility::GetMD5Hash(std::string_view text)
{
    return ToHash(
        dm::core::Digest::Md5(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

std::optional<std::string> Utility::GetMD5HashOfFile(const std::filesystem::path& file, std::size_t maxBytes)
{
    // The context belongs to the unique_ptr, so each early return frees it.
    std::unique_ptr<EVP_MD_CTX, decltype(&::EVP_MD_CTX_free)> ctx(Crypto().EVP_MD_CTX_new(),
                                                                  Crypto().EVP_MD_CTX_free);
    if (!ctx || Crypto().EVP_DigestInit_ex(ctx.get(), Crypto().EVP_md5(), nullptr) != 1)
    {
        return std::nullopt;
    }
    if (!ForEachPiece(file, maxBytes,
                      [&](std::span<const std::uint8_t> piece)
                      { Crypto().EVP_DigestUpdate(ctx.get(), piece.data(), piece.size()); }))
    {
        return std::nullopt;
    }
    // An MD5 digest is 16 bytes, and EVP_DigestFinal_ex writes them without knowing the size of
    // the array, so it must not be smaller.
    std::array<std::uint8_t, 16> digest{};
    unsigned int size = 0;
    if (Crypto().EVP_DigestFinal_ex(ctx.get(), digest.data(), &size) != 1)
    {
        return std::nullopt;
    }
    return ToHash(digest);
}

std::optional<std::string> Utility::GetSHA256HashOfFile(const std::filesystem::path& file,
                                                        std::size_t maxBytes)
{
    dm::core::Sha256Stream sha;
    if (!ForEachPiece(file, maxBytes, [&](std::span<const std::uint8_t> piece) { sha.Update(piece); }))
    {
        return std::nullopt;
    }
    return ToHash(sha.Finish());
}

std::string Utility::ToHash(std::span<const std::uint8_t> bytes)
{
    return dm::core::Digest::Hex(bytes);
}

bool Utility::VerifyCrc32Hash(std::string_view a, std::string_view b)
{
    // Works for hex text of any length, not just a CRC: Download::IsValid compares SHA-256 texts
    // here too.
    return EqualsIgnoreCase(a, b);
}

bool Utility::VerifyMd5Hash(std::string_view a, std::string_view b)
{
    return EqualsIgnoreCase(a, b);
}

std::int32_t StringExtension::IntValue(std::string_view text)
{
    return Parse<std::int32_t>(text);
}

std::uint32_t StringExtension::UIntValue(std::string_view text)
{
    // A minus sign is not accepted for an unsigned type, so "-1" gives 0.
    return Parse<std::uint32_t>(text);
}

std::int64_t StringExtension::Int64Value(std::string_view text)
{
    // "2147483648" is read here but gives 0 from IntValue, whose range ends one below.
    return Parse<std::int64_t>(text);
}

}  // namespace Resvault
