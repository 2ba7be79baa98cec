/*
 * Computes whole-buffer digests, an HMAC and a CRC, and turns bytes into hexadecimal text. The
 * OpenSSL-backed functions compare the length OpenSSL reports with the size of the returned array
 * and throw CryptoError, carrying the drained error queue, on a failure or mismatch. The CRC uses
 * zlib and reports no errors.
 */
#include "core/crypto/Digest.h"

#include "engine/platform/CryptoLibrary.h"

#include "core/crypto/CryptoError.h"
#include "core/crypto/OpenSslSupport.h"

#include <zlib.h>

namespace dm::core
{

using dm::engine::platform::Crypto;

namespace
{

template <std::size_t N>
std::array<std::uint8_t, N> Hash(const EVP_MD* md, std::span<const std::uint8_t> data)
{
    std::array<std::uint8_t, N> out{};
    unsigned int size = 0;
    if (Crypto().EVP_Digest(data.data(), data.size(), out.data(), &size, md, nullptr) != 1 || size != N)
    {
        throw CryptoError("digest failed: " + OpenSslSupport::LastError());
    }
    return out;
}

}  // namespace

std::array<std::uint8_t, 16> Digest::Md5(std::span<const std::uint8_t> data)
{
    return Hash<16>(Crypto().EVP_md5(), data);
}

std::array<std::uint8_t, 32> Digest::Sha256(std::span<const std::uint8_t> data)
{
    return Hash<32>(Crypto().EVP_sha256(), data);
}

std::array<std::uint8_t, 32> Digest::HmacSha256(std::span<const std::uint8_t> key,
                                                std::span<const std::uint8_t> data)
{
    std::array<std::uint8_t, 32> out{};
    unsigned int size = 0;
    static const std::uint8_t kNoKey = 0;
    const void* keyData = key.empty() ? &kNoKey : key.data();  // HMAC refuses a null key pointer
    // OpenSSL takes the key length as an int, so this test must come first: it stops an oversized
    // key before the cast could change its length.
    if (key.size() > static_cast<std::size_t>(INT32_MAX) ||
        !Crypto().HMAC(Crypto().EVP_sha256(), keyData, static_cast<int>(key.size()), data.data(), data.size(),
                       out.data(), &size) ||
        size != out.size())
    {
        throw CryptoError("HMAC-SHA256 failed: " + OpenSslSupport::LastError());
    }
    return out;
}

std::uint32_t Digest::Crc32(std::span<const std::uint8_t> data, std::uint32_t crc)
{
    uLong value = crc;
    const std::uint8_t* p = data.data();
    std::size_t size = data.size();
    while (size > 0)
    {
        // zlib counts in 32-bit uInt, so the input goes in slices of at most 1 GiB, each
        // continuing the last value; 2.5 GiB takes three calls. Empty input skips the loop and
        // returns `crc` unchanged.
        const auto n = static_cast<uInt>(size < (1u << 30) ? size : (1u << 30));
        value = crc32(value, p, n);
        p += n;
        size -= n;
    }
    return static_cast<std::uint32_t>(value);
}

std::string Digest::Hex(std::span<const std::uint8_t> bytes, bool upperCase)
{
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes)
    {
        // High nibble first: 0xA7 becomes "a7".
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

}  // namespace dm::core
