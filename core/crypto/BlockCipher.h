#pragma once

#include <array>
#include <cstdint>
#include <memory>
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

/// The filler of ISO 10126 padding: a xoshiro256** stream seeded once from the system's secure random
/// source. The filler hides nothing (any bytes are valid), so it needs no fresh entropy per message.
class PaddingFiller
{
public:
    PaddingFiller();
    void Fill(std::span<std::uint8_t> out);

private:
    std::array<std::uint64_t, 4> s_{};
};

/// One direction of one cipher kind with its cipher context kept between messages: the key schedule
/// is made again only when the key changes, and each message only resets the IV. One thread at a time.
/// Wrong key or IV sizes, a cipher text that is empty or not a whole number of blocks, and a bad padding
/// count throw dm::core::CryptoError.
class BlockCipherContext
{
public:
    BlockCipherContext(BlockCipherKind kind, bool encrypt);
    ~BlockCipherContext();
    BlockCipherContext(const BlockCipherContext&) = delete;
    BlockCipherContext& operator=(const BlockCipherContext&) = delete;

    /// `filler` is used for ISO 10126 padding; null takes the filler from the secure source directly.
    std::vector<std::uint8_t> Encrypt(BlockPadding padding, std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> iv, std::span<const std::uint8_t> data,
                                      PaddingFiller* filler);
    std::vector<std::uint8_t> Decrypt(BlockPadding padding, std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> iv, std::span<const std::uint8_t> data);

private:
    struct Evp;
    void Start(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv);

    BlockCipherKind kind_;
    bool encrypt_;
    std::unique_ptr<Evp> evp_;
};

/// One-shot CBC encryption and decryption: each call makes its own context, so calls from several
/// threads may run at once. Failures as BlockCipherContext.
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
