/*
 * Encrypts and decrypts with DES or triple DES in CBC mode, doing the padding itself rather than
 * leaving it to OpenSSL. A BlockCipherContext keeps its EVP context between messages and rebuilds
 * the key schedule just when the key changes, while the static BlockCipher calls make a context
 * for one message. Each message passes through Start, which checks key and IV and restarts the
 * chaining, before Run moves whole blocks. PaddingFiller is an optional source of filler bytes
 * that callers can hand to Encrypt.
 */
#include "core/crypto/BlockCipher.h"

#include "engine/platform/CryptoLibrary.h"

#include "core/crypto/CryptoError.h"
#include "core/crypto/OpenSslSupport.h"
#include "core/crypto/SecureRandom.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace dm::core
{

using dm::engine::platform::Crypto;

namespace
{

// The key length picks the triple-DES variant: 16 bytes for two keys, 24 for three. No length
// above 24 gets through, which is what lets Start copy the key into its 24-byte array.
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

// Whole blocks only: padding is ours, so OpenSSL's is off and every update consumes all it is given.
void Run(EVP_CIPHER_CTX* ctx, const std::uint8_t* in, std::size_t size, std::uint8_t* out)
{
    // EVP takes an int length, so larger input goes in pieces. 2^30 is a multiple of 8, so each
    // piece is still whole blocks, and the context carries the chaining from one to the next. A
    // size of 0 does nothing.
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    while (size > 0)
    {
        const std::size_t n = size < kChunk ? size : kChunk;
        int written = 0;
        if (Crypto().EVP_CipherUpdate(ctx, out, &written, in, static_cast<int>(n)) != 1 ||
            static_cast<std::size_t>(written) != n)
        {
            throw CryptoError("cipher failed: " + OpenSslSupport::LastError());
        }
        in += n;
        out += n;
        size -= n;
    }
}

// One SplitMix64 step. It advances x in place, so repeated calls on one seed give different words.
std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be 1 to 63, as a shift by 64 would be undefined; the calls here use 7 and 45.
std::uint64_t Rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

}  // namespace

// Stretches 8 random bytes over the whole state. The generator would be stuck at zero if all words
// were zero; SplitMix maps distinct inputs to distinct outputs, so at most one word can be.
PaddingFiller::PaddingFiller()
{
    std::uint64_t seed = 0;
    SecureRandom::Fill(std::span(reinterpret_cast<std::uint8_t*>(&seed), sizeof seed));
    for (auto& word : s_)
    {
        word = SplitMix(seed);
    }
}

// This is xoshiro256**, giving 8 bytes a step. The result is taken from the state before it is
// updated, and the order of the xors is part of the algorithm.
void PaddingFiller::Fill(std::span<std::uint8_t> out)
{
    for (std::size_t done = 0; done < out.size(); done += 8)
    {
        const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        // The last step may be partial: a request for 7 bytes copies 7 and drops the eighth.
        std::memcpy(out.data() + done, &result, std::min<std::size_t>(8, out.size() - done));
    }
}

struct BlockCipherContext::Evp
{
    EVP_CIPHER_CTX* ctx = Crypto().EVP_CIPHER_CTX_new();
    std::array<std::uint8_t, 24> key{};  // the key the schedule in ctx was made from
    std::size_t keyBytes = 0;            // 0 until the first message
    // Also runs when the context constructor throws because ctx is null; OpenSSL's free function
    // accepts null.
    ~Evp() { Crypto().EVP_CIPHER_CTX_free(ctx); }
};

BlockCipherContext::BlockCipherContext(BlockCipherKind kind, bool encrypt)
    : kind_(kind), encrypt_(encrypt), evp_(std::make_unique<Evp>())
{
    if (evp_->ctx == nullptr)
    {
        throw CryptoError("cipher context allocation failed");
    }
}

// Defined here, where Evp is a complete type, because unique_ptr needs that to delete it.
BlockCipherContext::~BlockCipherContext() = default;

void BlockCipherContext::Start(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv)
{
    if (iv.size() != BlockCipher::kBlockBytes)
    {
        throw CryptoError("CBC IV must be 8 bytes, got " + std::to_string(iv.size()));
    }
    Evp& e = *evp_;
    // A keyBytes of 0 means no usable schedule, so the first message always takes the full set-up
    // below.
    const bool sameKey =
        e.keyBytes != 0 && key.size() == e.keyBytes && std::equal(key.begin(), key.end(), e.key.begin());
    if (sameKey)
    {
        // The cipher and its key schedule stay; only the chaining restarts from the IV.
        if (Crypto().EVP_CipherInit_ex2(e.ctx, nullptr, nullptr, iv.data(), encrypt_ ? 1 : 0, nullptr) != 1)
        {
            throw CryptoError("cipher set-up failed: " + OpenSslSupport::LastError());
        }
        return;
    }
    // If this throws, the old schedule and its remembered key are untouched and still match.
    const EVP_CIPHER* cipher = CipherFor(kind_, key.size());
    // Forgets the old key before the context changes. If set-up fails halfway, the next call
    // starts afresh instead of reusing a schedule that no longer matches.
    e.keyBytes = 0;
    if (Crypto().EVP_CipherInit_ex2(e.ctx, cipher, key.data(), iv.data(), encrypt_ ? 1 : 0, nullptr) != 1 ||
        Crypto().EVP_CIPHER_CTX_set_padding(e.ctx, 0) != 1)
    {
        throw CryptoError("cipher set-up failed: " + OpenSslSupport::LastError());
    }
    std::copy(key.begin(), key.end(), e.key.begin());
    e.keyBytes = key.size();
}

std::vector<std::uint8_t> BlockCipherContext::Encrypt(BlockPadding padding, std::span<const std::uint8_t> key,
                                                      std::span<const std::uint8_t> iv,
                                                      std::span<const std::uint8_t> data,
                                                      PaddingFiller* filler)
{
    constexpr std::size_t kBlock = BlockCipher::kBlockBytes;
    Start(key, iv);
    // For 13 bytes, whole is 8, tail is 5 and count is 3: the last block holds 5 data bytes, 2
    // filler bytes and the count, and the output is 16 bytes.
    const std::size_t whole = data.size() - data.size() % kBlock;
    const std::size_t tail = data.size() - whole;
    const auto count = static_cast<std::uint8_t>(kBlock - tail);  // 1..8, a full block when aligned

    std::uint8_t last[kBlock];
    std::copy(data.begin() + static_cast<std::ptrdiff_t>(whole), data.end(), last);
    if (padding == BlockPadding::Iso10126)
    {
        // The count byte is not part of the filler, so this span is 0 to 7 bytes long, and empty
        // when tail is 7.
        const std::span<std::uint8_t> fill(last + tail, count - 1u);
        if (filler != nullptr)
        {
            filler->Fill(fill);
        }
        else
        {
            SecureRandom::Fill(fill);
        }
    }
    else
    {
        std::fill(last + tail, last + kBlock - 1, count);
    }
    last[kBlock - 1] = count;

    std::vector<std::uint8_t> out(whole + kBlock);
    // The order matters: CBC chains the padded block to the last cipher block of this first run.
    // Input under 8 bytes makes this run empty.
    Run(evp_->ctx, data.data(), whole, out.data());
    Run(evp_->ctx, last, kBlock, out.data() + whole);
    return out;
}

std::vector<std::uint8_t> BlockCipherContext::Decrypt(BlockPadding padding, std::span<const std::uint8_t> key,
                                                      std::span<const std::uint8_t> iv,
                                                      std::span<const std::uint8_t> data)
{
    Start(key, iv);
    // Encrypt always emits at least one block, so empty input cannot be a message. This also
    // ensures that out.back() below has a byte to read.
    if (data.empty() || data.size() % BlockCipher::kBlockBytes != 0)
    {
        throw CryptoError("cipher text of " + std::to_string(data.size()) +
                          " bytes is not a whole number of 8-byte blocks");
    }
    std::vector<std::uint8_t> out(data.size());
    Run(evp_->ctx, data.data(), data.size(), out.data());

    const std::uint8_t count = out.back();
    // Both paddings end in the count. Its range is checked before use, so neither the loop nor the
    // resize can reach before the start of out.
    if (count < 1 || count > BlockCipher::kBlockBytes)
    {
        throw CryptoError("bad padding: count byte " + std::to_string(count) + " is not between 1 and 8");
    }
    // ISO 10126 filler may hold any values, so there only the count can be checked.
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
    // A count of 8 on a single block leaves an empty result, the reverse of encrypting no data.
    out.resize(out.size() - count);
    return out;
}

std::vector<std::uint8_t> BlockCipher::Encrypt(BlockCipherKind kind, BlockPadding padding,
                                               std::span<const std::uint8_t> key,
                                               std::span<const std::uint8_t> iv,
                                               std::span<const std::uint8_t> data)
{
    // The context lives for this call alone, so the key schedule is built each time. With no
    // filler passed, ISO 10126 bytes come from SecureRandom.
    return BlockCipherContext(kind, true).Encrypt(padding, key, iv, data, nullptr);
}

std::vector<std::uint8_t> BlockCipher::Decrypt(BlockCipherKind kind, BlockPadding padding,
                                               std::span<const std::uint8_t> key,
                                               std::span<const std::uint8_t> iv,
                                               std::span<const std::uint8_t> data)
{
    return BlockCipherContext(kind, false).Decrypt(padding, key, iv, data);
}

}  // namespace dm::core
