#include "core/crypto/BlockCipher.h"

#include "core/crypto/CryptoError.h"
#include "core/crypto/OpenSslSupport.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <string>

namespace dm::core
{
namespace
{

const EVP_CIPHER* CipherFor(BlockCipherKind kind, std::size_t keyBytes)
{
    switch (kind)
    {
        case BlockCipherKind::Des:
            if (keyBytes != 8)
            {
                throw CryptoError("DES key must be 8 bytes, got " + std::to_string(keyBytes));
            }
            return OpenSslSupport::Cipher("DES-CBC");
        case BlockCipherKind::TripleDes:
            if (keyBytes == 16)
            {
                return OpenSslSupport::Cipher("DES-EDE-CBC");
            }
            if (keyBytes == 24)
            {
                return OpenSslSupport::Cipher("DES-EDE3-CBC");
            }
            throw CryptoError("triple-DES key must be 16 or 24 bytes, got " + std::to_string(keyBytes));
    }
    throw CryptoError("unknown block cipher");
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext Start(BlockCipherKind kind, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                    int encrypt)
{
    const EVP_CIPHER* cipher = CipherFor(kind, key.size());
    if (iv.size() != BlockCipher::kBlockBytes)
    {
        throw CryptoError("CBC IV must be 8 bytes, got " + std::to_string(iv.size()));
    }
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
    {
        throw CryptoError("cipher set-up failed: " + OpenSslSupport::LastError());
    }
    return ctx;
}

// Whole blocks only: padding is ours, so OpenSSL's is off and every update consumes all it is given.
void Run(EVP_CIPHER_CTX* ctx, const std::uint8_t* in, std::size_t size, std::uint8_t* out)
{
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    while (size > 0)
    {
        const std::size_t n = size < kChunk ? size : kChunk;
        int written = 0;
        if (EVP_CipherUpdate(ctx, out, &written, in, static_cast<int>(n)) != 1 ||
            static_cast<std::size_t>(written) != n)
        {
            throw CryptoError("cipher failed: " + OpenSslSupport::LastError());
        }
        in += n;
        out += n;
        size -= n;
    }
}

}  // namespace

std::vector<std::uint8_t> BlockCipher::Encrypt(BlockCipherKind kind, BlockPadding padding,
                                               std::span<const std::uint8_t> key,
                                               std::span<const std::uint8_t> iv,
                                               std::span<const std::uint8_t> data)
{
    auto ctx = Start(kind, key, iv, 1);
    const std::size_t whole = data.size() - data.size() % kBlockBytes;
    const std::size_t tail = data.size() - whole;
    const auto count = static_cast<std::uint8_t>(kBlockBytes - tail);  // 1..8, a full block when aligned

    std::uint8_t last[kBlockBytes];
    std::copy(data.begin() + static_cast<std::ptrdiff_t>(whole), data.end(), last);
    if (padding == BlockPadding::Iso10126)
    {
        if (count > 1 && RAND_bytes(last + tail, count - 1) != 1)
        {
            throw CryptoError("random filler failed: " + OpenSslSupport::LastError());
        }
    }
    else
    {
        std::fill(last + tail, last + kBlockBytes - 1, count);
    }
    last[kBlockBytes - 1] = count;

    std::vector<std::uint8_t> out(whole + kBlockBytes);
    Run(ctx.get(), data.data(), whole, out.data());
    Run(ctx.get(), last, kBlockBytes, out.data() + whole);
    return out;
}

std::vector<std::uint8_t> BlockCipher::Decrypt(BlockCipherKind kind, BlockPadding padding,
                                               std::span<const std::uint8_t> key,
                                               std::span<const std::uint8_t> iv,
                                               std::span<const std::uint8_t> data)
{
    auto ctx = Start(kind, key, iv, 0);
    if (data.empty() || data.size() % kBlockBytes != 0)
    {
        throw CryptoError("cipher text of " + std::to_string(data.size()) +
                          " bytes is not a whole number of 8-byte blocks");
    }
    std::vector<std::uint8_t> out(data.size());
    Run(ctx.get(), data.data(), data.size(), out.data());

    const std::uint8_t count = out.back();
    if (count < 1 || count > kBlockBytes)
    {
        throw CryptoError("bad padding: count byte " + std::to_string(count) + " is not between 1 and 8");
    }
    if (padding == BlockPadding::Pkcs7)
    {
        for (std::size_t i = out.size() - count; i < out.size(); ++i)
        {
            if (out[i] != count)
            {
                throw CryptoError("bad padding: filler bytes differ from the count");
            }
        }
    }
    out.resize(out.size() - count);
    return out;
}

}  // namespace dm::core
