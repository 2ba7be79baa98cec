#pragma once

#include "core/crypto/BlockCipher.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace dm::core
{

/// Encrypts whole messages under a held key and IV (8 bytes) in CBC mode, with the padding its creator
/// chose. Key and IV may be replaced between messages. Each direction keeps its own cipher context
/// (and ISO 10126 filler stream) under its own lock, so a send and a receive run on two threads at
/// once without waiting for each other. Failures throw dm::core::CryptoError.
template <BlockCipherKind Kind>
class CbcMessageCipher
{
public:
    explicit CbcMessageCipher(BlockPadding padding = BlockPadding::Iso10126) : padding_(padding) {}
    /// A copy holds the same key, IV and padding with contexts of its own.
    CbcMessageCipher(const CbcMessageCipher& other) : iv(other.iv), key(other.key), padding_(other.padding_)
    {
    }
    CbcMessageCipher& operator=(const CbcMessageCipher& other)
    {
        iv = other.iv;
        key = other.key;
        padding_ = other.padding_;
        return *this;
    }

    std::vector<std::uint8_t> iv;
    std::vector<std::uint8_t> key;

    std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> data) const
    {
        std::lock_guard guard(encrypt_.lock);
        if (!encrypt_.context)
        {
            encrypt_.context = std::make_unique<BlockCipherContext>(Kind, true);
            encrypt_.filler = std::make_unique<PaddingFiller>();
        }
        return encrypt_.context->Encrypt(padding_, key, iv, data, encrypt_.filler.get());
    }
    std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> data) const
    {
        std::lock_guard guard(decrypt_.lock);
        if (!decrypt_.context)
        {
            decrypt_.context = std::make_unique<BlockCipherContext>(Kind, false);
        }
        return decrypt_.context->Decrypt(padding_, key, iv, data);
    }

private:
    // Made on first use, so a cipher that is only ever copied or kept costs no OpenSSL state.
    struct Lane
    {
        std::mutex lock;
        std::unique_ptr<BlockCipherContext> context;
        std::unique_ptr<PaddingFiller> filler;
    };

    BlockPadding padding_;
    mutable Lane encrypt_;
    mutable Lane decrypt_;
};

}  // namespace dm::core
