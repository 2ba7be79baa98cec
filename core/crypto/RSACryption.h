#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Drakmoor2::Tools
{

/// RSA encryption of one block with PKCS#1 v1.5 padding (not OAEP), the public key given as XML key
/// text: an "<RSAKeyValue>" element with "Modulus" and "Exponent" in Base64 (big-endian unsigned).
/// A key text that does not parse and data longer than the key's size minus 11 bytes throw
/// dm::core::CryptoError.
class RSACryption
{
public:
    static std::vector<std::uint8_t> RSAEncryptBytes(std::string_view xmlPublicKey,
                                                     std::span<const std::uint8_t> data);
};

}  // namespace Drakmoor2::Tools
