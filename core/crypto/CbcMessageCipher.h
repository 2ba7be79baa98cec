#pragma once

#include "core/crypto/BlockCipher.h"

#include <cstdint>
#include <span>
#include <vector>

namespace dm::core
{

/// Encrypts whole messages under a held key and IV (8 bytes) in CBC mode, with the padding its creator
/// chose. Key and IV may be replaced between messages; each call builds its own cipher context, so a
/// send and a receive may run on two threads at once. Failures throw dm::core::CryptoError.
template <BlockCipherKind Kind>
class CbcMessageCipher
{
public:
    explicit CbcMessageCipher(BlockPadding padding = BlockPadding::Iso10126) : padding_(padding) {}

    std::vector<std::uint8_t> iv;
    std::vector<std::uint8_t> key;

    std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> data) const
    {
        return BlockCipher::Encrypt(Kind, padding_, key, iv, data);
    }
    std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> data) const
    {
        return BlockCipher::Decrypt(Kind, padding_, key, iv, data);
    }

private:
    BlockPadding padding_;
};

}  // namespace dm::core
