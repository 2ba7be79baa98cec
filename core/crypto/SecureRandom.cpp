/*
 * Fills caller buffers with random bytes from OpenSSL; NextUInt32 draws its four bytes through
 * Fill, so both throw alike.
 */
#include "core/crypto/SecureRandom.h"

#include "engine/platform/CryptoLibrary.h"

#include "core/crypto/CryptoError.h"
#include "core/crypto/OpenSslSupport.h"

#include <cstring>

namespace dm::core
{

using dm::engine::platform::Crypto;

void SecureRandom::Fill(std::span<std::uint8_t> out)
{
    // RAND_bytes takes an int length, so larger requests are split: 2.5 GiB goes as 1, 1 and 0.5
    // GiB, and an empty span makes no call.
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    for (std::size_t done = 0; done < out.size();)
    {
        const std::size_t n = out.size() - done < kChunk ? out.size() - done : kChunk;
        if (Crypto().RAND_bytes(out.data() + done, static_cast<int>(n)) != 1)
        {
            throw CryptoError("secure random source failed: " + OpenSslSupport::LastError());
        }
        done += n;
    }
}

std::uint32_t SecureRandom::NextUInt32()
{
    std::uint8_t bytes[4];
    Fill(bytes);
    std::uint32_t v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

}  // namespace dm::core
