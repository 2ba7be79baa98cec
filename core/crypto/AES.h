#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Common
{

/// AES-256 in ECB mode with PKCS#7 padding over a whole buffer, the key given as text whose UTF-8
/// bytes (exactly 32) are the key. ECB without a MAC hides nothing of a file's structure and does not
/// detect tampering: it is obfuscation for packaged settings, never a place for secrets.
/// Failures (key length, cipher text length, bad padding) throw dm::core::CryptoError.
class AES
{
public:
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr std::size_t kBlockBytes = 16;

    /// The length rounds up to the next multiple of 16; a full block of padding when already aligned.
    static std::vector<std::uint8_t> AesEncrypt(std::span<const std::uint8_t> data, std::string_view key);
    static std::vector<std::uint8_t> AesDecrypt(std::span<const std::uint8_t> data, std::string_view key);
};

}  // namespace Common
