/*
 * Encrypts and decrypts a whole buffer in one call through OpenSSL's EVP interface. Both public
 * methods go through Run and differ just in the direction flag; Run checks its input, sets up a
 * fresh context, and trims the output to the bytes actually written. No state is kept between
 * calls.
 */
#include "core/crypto/AES.h"

#include "engine/platform/CryptoLibrary.h"

#include "core/crypto/CryptoError.h"
#include "core/crypto/OpenSslSupport.h"

#include <memory>
#include <string>

namespace Common
{

using dm::engine::platform::Crypto;

namespace
{

using dm::core::CryptoError;
using dm::core::OpenSslSupport;

std::vector<std::uint8_t> Run(std::span<const std::uint8_t> data, std::string_view key, int encrypt)
{
    if (key.size() != AES::kKeyBytes)
    {
        throw CryptoError("AES-256 key must be 32 bytes of UTF-8, got " + std::to_string(key.size()));
    }
    // Encryption accepts any length, even zero, but padded cipher text has at least one block: 0
    // or 20 bytes are refused here, 32 pass.
    if (!encrypt && (data.empty() || data.size() % AES::kBlockBytes != 0))
    {
        throw CryptoError("AES cipher text of " + std::to_string(data.size()) +
                          " bytes is not a whole number of 16-byte blocks");
    }
    // EVP lengths are int; leaving room for one more block keeps written + last in range too.
    if (data.size() > static_cast<std::size_t>(INT32_MAX) - AES::kBlockBytes)
    {
        throw CryptoError("AES input too large for one call");
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&::EVP_CIPHER_CTX_free)> ctx(Crypto().EVP_CIPHER_CTX_new(),
                                                                          Crypto().EVP_CIPHER_CTX_free);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    // ECB takes no IV, hence the null. EVP padding is on by default, and Run relies on that.
    if (!ctx || Crypto().EVP_CipherInit_ex2(ctx.get(), OpenSslSupport::Cipher("AES-256-ECB"), keyBytes,
                                            nullptr, encrypt, nullptr) != 1)
    {
        throw CryptoError("AES set-up failed: " + OpenSslSupport::LastError());
    }
    // Padding can add up to one block. 20 bytes get a 36-byte buffer: the update writes 16, the
    // final call 16, and the result shrinks to 32.
    std::vector<std::uint8_t> out(data.size() + AES::kBlockBytes);
    int written = 0;
    int last = 0;
    // When decrypting, the final call is the one that checks and strips the padding.
    if (Crypto().EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(),
                                  static_cast<int>(data.size())) != 1 ||
        Crypto().EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
    {
        OpenSslSupport::LastError();
        throw CryptoError(encrypt ? "AES encryption failed"
                                  : "AES decryption failed: bad padding (wrong key or damaged data)");
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace

std::vector<std::uint8_t> AES::AesEncrypt(std::span<const std::uint8_t> data, std::string_view key)
{
    return Run(data, key, 1);
}

std::vector<std::uint8_t> AES::AesDecrypt(std::span<const std::uint8_t> data, std::string_view key)
{
    return Run(data, key, 0);
}

}  // namespace Common
