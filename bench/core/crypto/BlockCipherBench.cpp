#include "core/crypto/BlockCipher.h"
#include "core/crypto/OpenSslSupport.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdint>
#include <vector>

using dm::core::BlockCipher;
using dm::core::BlockCipherKind;
using dm::core::BlockPadding;

namespace
{

constexpr std::size_t kMessageBytes = 1 << 20;

const std::vector<std::uint8_t> kIv(8, 0x42);

// OpenSSL's own loop over the same buffer, with its own PKCS#7 padding: the floor the wrapper is held to.
std::vector<std::uint8_t> EvpLoop(const EVP_CIPHER* cipher, const std::vector<std::uint8_t>& key,
                                  const std::vector<std::uint8_t>& data, int encrypt)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::vector<std::uint8_t> out(data.size() + 8);
    int n = 0;
    int last = 0;
    EVP_CipherInit_ex2(ctx, cipher, key.data(), kIv.data(), encrypt, nullptr);
    EVP_CipherUpdate(ctx, out.data(), &n, data.data(), static_cast<int>(data.size()));
    EVP_CipherFinal_ex(ctx, out.data() + n, &last);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + last));
    return out;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// One run times both paths on the same buffers, so the ratio is not skewed by a change of machine load.
void Compare(benchmark::State& state, BlockCipherKind kind, const char* evpName,
             std::vector<std::uint8_t> key, bool encrypt)
{
    const EVP_CIPHER* cipher = dm::core::OpenSslSupport::Cipher(evpName);
    std::vector<std::uint8_t> plain(kMessageBytes);
    for (std::size_t i = 0; i < plain.size(); ++i)
    {
        plain[i] = static_cast<std::uint8_t>(i * 7);
    }
    const auto wrapped = BlockCipher::Encrypt(kind, BlockPadding::Iso10126, key, kIv, plain);
    const auto evpCipher = EvpLoop(cipher, key, plain, 1);

    double wrapperSeconds = 0;
    double evpSeconds = 0;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        auto a = encrypt ? BlockCipher::Encrypt(kind, BlockPadding::Iso10126, key, kIv, plain)
                         : BlockCipher::Decrypt(kind, BlockPadding::Iso10126, key, kIv, wrapped);
        benchmark::DoNotOptimize(a.data());
        auto t1 = std::chrono::steady_clock::now();
        auto b = EvpLoop(cipher, key, encrypt ? plain : evpCipher, encrypt ? 1 : 0);
        benchmark::DoNotOptimize(b.data());
        auto t2 = std::chrono::steady_clock::now();
        wrapperSeconds += Seconds(t1 - t0);
        evpSeconds += Seconds(t2 - t1);
    }
    const double megabytes = static_cast<double>(state.iterations()) * kMessageBytes / 1e6;
    state.counters["wrapper_MBps"] = megabytes / wrapperSeconds;
    state.counters["evp_MBps"] = megabytes / evpSeconds;
    state.counters["wrapper_vs_evp"] = evpSeconds / wrapperSeconds;
}

const std::vector<std::uint8_t> kDesKey = {0x13, 0x34, 0x57, 0x79, 0x9b, 0xbc, 0xdf, 0xf1};
const std::vector<std::uint8_t> kThreeKey = {1,   35, 69, 103, 137, 171, 205, 239, 254, 220, 186, 152,
                                             118, 84, 50, 16,  137, 171, 205, 239, 1,   35,  69,  103};

void BM_DesCbcEncrypt(benchmark::State& s)
{
    Compare(s, BlockCipherKind::Des, "DES-CBC", kDesKey, true);
}
void BM_DesCbcDecrypt(benchmark::State& s)
{
    Compare(s, BlockCipherKind::Des, "DES-CBC", kDesKey, false);
}
void BM_TripleDesCbcEncrypt(benchmark::State& s)
{
    Compare(s, BlockCipherKind::TripleDes, "DES-EDE3-CBC", kThreeKey, true);
}
void BM_TripleDesCbcDecrypt(benchmark::State& s)
{
    Compare(s, BlockCipherKind::TripleDes, "DES-EDE3-CBC", kThreeKey, false);
}

BENCHMARK(BM_DesCbcEncrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesCbcDecrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TripleDesCbcEncrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TripleDesCbcDecrypt)->Unit(benchmark::kMillisecond);

}  // namespace
