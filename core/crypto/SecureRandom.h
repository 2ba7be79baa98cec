#pragma once

#include <cstdint>
#include <span>

namespace dm::core
{

/// The operating system's cryptographic random source (through OpenSSL). Any thread.
class SecureRandom
{
public:
    /// Throws dm::core::CryptoError when the source fails.
    static void Fill(std::span<std::uint8_t> out);
    static std::uint32_t NextUInt32();
};

}  // namespace dm::core
