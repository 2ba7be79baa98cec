#pragma once

#include <cstdint>
#include <span>
#include <vector>

/// Framing, not encryption: marks data with a fixed 11-byte prefix or one zero byte, and strips it.
/// The stripped bytes are not compared with the marker. Keep it out of anything that must be secret.
class SimpleEncryptor
{
public:
    static const std::vector<std::uint8_t> KEY;

    static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> data);
    /// Throws std::invalid_argument for data shorter than the marker.
    static std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> data);
    static std::vector<std::uint8_t> EncryptSimple(std::span<const std::uint8_t> data);
    /// Throws std::invalid_argument for empty data.
    static std::vector<std::uint8_t> DecryptSimple(std::span<const std::uint8_t> data);
};
