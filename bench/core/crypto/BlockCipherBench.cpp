// The envelope's message ciphers against OpenSSL's own EVP calls on the same buffers, timed in turns
// inside each iteration so machine load skews both alike. "raw" keeps one context and sets the key and
// IV on it for every message, as a caller of EVP would; ours is what the envelope calls per message.
#include "core/crypto/DES.h"
#include "core/crypto/OpenSslSupport.h"
#include "core/crypto/TDES.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

const std::vector<std::uint8_t> kIv(8, 0x42);
const std::vector<std::uint8_t> kDesKey = {0x13, 0x34, 0x57, 0x79, 0x9b, 0xbc, 0xdf, 0xf1};
const std::vector<std::uint8_t> kThreeKey = {1,   35, 69, 103, 137, 171, 205, 239, 254, 220, 186, 152,
                                             118, 84, 50, 16,  137, 171, 205, 239, 1,   35,  69,  103};

struct RawEvp
{
    explicit RawEvp(const char* name)
        : cipher(dm::core::OpenSslSupport::Cipher(name)), ctx(EVP_CIPHER_CTX_new())
    {
    }
    ~RawEvp() { EVP_CIPHER_CTX_free(ctx); }

    // One whole message with OpenSSL's own PKCS#7 padding, into a buffer of the exact size.
    std::vector<std::uint8_t> Run(const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& in,
                                  int encrypt)
    {
        std::vector<std::uint8_t> out(in.size() + 8);
        int n = 0;
        int last = 0;
        EVP_CipherInit_ex2(ctx, cipher, key.data(), kIv.data(), encrypt, nullptr);
        EVP_CipherUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size()));
        EVP_CipherFinal_ex(ctx, out.data() + n, &last);
        out.resize(static_cast<std::size_t>(n + last));
        return out;
    }

    const EVP_CIPHER* cipher;
    EVP_CIPHER_CTX* ctx;
};

template <class Cipher>
void Compare(benchmark::State& state, const char* evpName, const std::vector<std::uint8_t>& key, bool encrypt)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> plain(size);
    for (std::size_t i = 0; i < plain.size(); ++i)
    {
        plain[i] = static_cast<std::uint8_t>(i * 7);
    }
    Cipher ours;
    ours.key = key;
    ours.iv = kIv;
    RawEvp raw(evpName);
    const auto oursCipher = ours.Encrypt(plain);
    const auto rawCipher = raw.Run(key, plain, 1);
    // Enough messages per turn that the clock's own cost does not count.
    const int batch = static_cast<int>(std::max<std::size_t>(1, 65536 / (size + 8)));
    double oursSeconds = 0;
    double rawSeconds = 0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i)
        {
            auto a = encrypt ? ours.Encrypt(plain) : ours.Decrypt(oursCipher);
            benchmark::DoNotOptimize(a.data());
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < batch; ++i)
        {
            auto b = raw.Run(key, encrypt ? plain : rawCipher, encrypt ? 1 : 0);
            benchmark::DoNotOptimize(b.data());
        }
        const auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double megabytes =
        static_cast<double>(state.iterations()) * batch * static_cast<double>(size) / 1e6;
    state.counters["ours_MBps"] = megabytes / oursSeconds;
    state.counters["raw_MBps"] = megabytes / rawSeconds;
    // At least 0.9 is the goal: ours runs at that share of raw EVP's speed or better.
    state.counters["ours_vs_raw"] = rawSeconds / oursSeconds;
}

void BM_DesEncrypt(benchmark::State& s)
{
    Compare<Drakmoor2::Tools::DES>(s, "DES-CBC", kDesKey, true);
}
void BM_DesDecrypt(benchmark::State& s)
{
    Compare<Drakmoor2::Tools::DES>(s, "DES-CBC", kDesKey, false);
}
void BM_TripleDesEncrypt(benchmark::State& s)
{
    Compare<Drakmoor2::Tools::TDES>(s, "DES-EDE3-CBC", kThreeKey, true);
}
void BM_TripleDesDecrypt(benchmark::State& s)
{
    Compare<Drakmoor2::Tools::TDES>(s, "DES-EDE3-CBC", kThreeKey, false);
}

BENCHMARK(BM_DesEncrypt)->Arg(64)->Arg(1024)->Arg(65536)->Arg(1 << 20);
BENCHMARK(BM_DesDecrypt)->Arg(64)->Arg(1024)->Arg(65536)->Arg(1 << 20);
BENCHMARK(BM_TripleDesEncrypt)->Arg(64)->Arg(1024)->Arg(65536)->Arg(1 << 20);
BENCHMARK(BM_TripleDesDecrypt)->Arg(64)->Arg(1024)->Arg(65536)->Arg(1 << 20);

}  // namespace
