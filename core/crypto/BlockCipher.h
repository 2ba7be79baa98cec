#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dm::core
{

/// The block ciphers of the gateway envelope, in CBC mode over whole messages.
enum class BlockCipherKind : std::uint8_t
{
    Des,        ///< 8-byte key
    TripleDes,  ///< 16-byte (two-key) or 24-byte (three-key) key
};

/// How the last block is filled.
enum class BlockPadding : std::uint8_t
{
    Iso10126,  ///< random filler, last byte the count (1 to 8)
    Pkcs7,     ///< every filler byte the count
};

/// One-shot CBC encryption and decryption. Each call makes its own cipher context, so calls from
/// several threads may run at once. Wrong key or IV sizes, a cipher text that is empty or not a
/// whole number of blocks, and a bad padding count throw dm::core::CryptoError.
class BlockCipher
{
public:
    static constexpr std::size_t kBlockBytes = 8;

    static std::vector<std::uint8_t> Encrypt(BlockCipherKind kind, BlockPadding padding,
                                             std::span<const std::uint8_t> key,
                                             std::span<const std::uint8_t> iv,
                                             std::span<const std::uint8_t> data);
    static std::vector<std::uint8_t> Decrypt(BlockCipherKind kind, BlockPadding padding,
                                             std::span<const std::uint8_t> key,
                                             std::span<const std::uint8_t> iv,
                                             std::span<const std::uint8_t> data);
};

}  // namespace dm::core
