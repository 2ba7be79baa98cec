/*
 * Computes keyed SHA-256 digests through Digest, with the text overload reusing the raw one and
 * encoding its 32 bytes as Base64.
 */
#include "core/crypto/SHA.h"

#include "core/crypto/Base64.h"
#include "core/crypto/Digest.h"

namespace Common
{
namespace
{

std::span<const std::uint8_t> Bytes(std::string_view text)
{
    // A view without a copy, so the text must outlive the span.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::array<std::uint8_t, 32> SHA::HmacSHA256(std::span<const std::uint8_t> key,
                                             std::span<const std::uint8_t> content)
{
    return dm::core::Digest::HmacSha256(key, content);
}

std::string SHA::HmacSHA256(std::string_view key, std::string_view content)
{
    return dm::core::Base64::Encode(HmacSHA256(Bytes(key), Bytes(content)));
}

}  // namespace Common
