// Receive path of the gateway (frame parse + triple-DES decipher + route) against OpenSSL's raw
// triple-DES CBC on the same bytes, and the round trip of one request over loopback.
#include "net/connection/TCPAsyncConnection.h"
#include "net/frame/NetMsgRouter.h"
#include "net/frame/ProtobufMsgSerializer.h"

#include "tests/peers/gateway/GatewayPeer.h"
#include "tests/peers/gateway/RsaTestKey.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace
{

namespace Msg = Com::Quillmere::Framework::Protocol::Msg;
using namespace Drakmoor2::Network;
using Bytes = std::vector<std::uint8_t>;

// The 24 bytes are the three 8-byte parts of a triple-DES key. The key exchange, the frame builder
// and the raw OpenSSL run all read this constant, so the exchanged key and the one that enciphers
// the frame cannot drift apart.
const Bytes kKey{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA, 0x98,
                 0x76, 0x54, 0x32, 0x10, 0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67};
// One cipher block long, 8 bytes, as CBC needs.
const Bytes kIv{0, 1, 2, 3, 4, 5, 6, 7};

// The least an owner can give the router: an open connection with a finished key exchange.
// Notifications are dropped, so their handling adds nothing to the measured time.
class BenchOwner : public IRouterOwner
{
public:
    std::uint32_t RouterConnectionType() const override { return 0; }
    bool RouterOwnerClosed() const override { return false; }
    std::shared_ptr<NetCryptoManager> RouterCrypto() const override { return crypto; }
    bool HoldsEveryEarlyFrame() const override { return false; }
    void SendPendingMessage() override {}
    void ReportFailure(std::string_view) override {}
    // Ends the process, so a frame the router rejects can never pass for a fast one.
    void CloseOnBadInput() override { std::abort(); }
    void CountErrorAnswer() override {}
    std::shared_ptr<NetCryptoManager> crypto;
};

// Plays both sides of the key exchange in memory, with no socket. The order matters: our first
// step, then the peer's public key, then the symmetric keys.
std::shared_ptr<NetCryptoManager> TripleDesExchange()
{
    // Static, so the RSA key is made once even though the benchmark library may call the benchmark
    // function several times while it settles on an iteration count. The loader lambda below can
    // use it without a capture for the same reason.
    static const dm::tests::peers::RsaTestKey key(1024);
    // The call is static, so it reaches state shared by all managers. It comes before the new
    // manager so that the loader set below supplies the key.
    NetCryptoManager::ForgetPublicKey();
    NetworkSettings settings;
    settings.loadPublicKey = [] { return std::optional<std::string>(key.PublicXml()); };
    auto crypto = std::make_shared<NetCryptoManager>(0, settings, nullptr);
    crypto->SendCryptoSetp1();
    NetworkMessage first;
    auto middle = std::make_shared<Msg::EncryptMiddleMessage>();
    middle->MutableAsymmetricInfo().SetPublicKey(key.PublicXml());
    middle->SymmetricInfos().emplace_back();
    first.MessageBody = middle;
    crypto->processNetCrypto(first);
    NetworkMessage second;
    auto keys = std::make_shared<Msg::EncryptMiddleMessage>();
    // Both entries hold the same key and IV, so it makes no difference which one serves which
    // direction: the receive side ends up with kKey, under which PushFrame enciphers.
    for (int i = 0; i < 2; ++i)
    {
        auto& entry = keys->SymmetricInfos().emplace_back();
        entry.SetNid(NetCryptoManager::NID_3DES);
        entry.SetKey(std::string(kKey.begin(), kKey.end()));
        entry.SetIv(std::string(kIv.begin(), kIv.end()));
    }
    second.MessageBody = keys;
    crypto->processNetCrypto(second);
    return crypto;
}

/// One server frame carrying a push whose body is `bodyBytes` long, enciphered under the receive key.
Bytes PushFrame(std::size_t bodyBytes, std::size_t& cipherBytes)
{
    std::string why;
    const auto cipher = NetCryptoManager::createCryptoInfo(4, NetCryptoManager::NID_3DES, kKey, kIv, why);
    Msg::SubDealTime body;
    body.SetName(std::string(bodyBytes, 'x'));
    // Built from the inside out: the body is serialized as type 6, wrapped in a middle message,
    // serialized as type 3 and enciphered, then put in an envelope that is framed as type 2.
    const auto app = ProtobufMsgSerializer::Serialize(6, &body);
    Msg::EncryptMiddleMessage middle;
    middle.MutableMessage().SetOpcode(66);
    // Must match the type the benchmark registers its handler for, or the push is not counted.
    middle.MutableMessage().SetMessageType(6);
    middle.MutableMessage().SetMessageBody(std::string(app.begin(), app.end()));
    const auto sealed =
        NetCryptoManager::getEncryptInfio(*cipher, ProtobufMsgSerializer::Serialize(3, &middle));
    // Counts the ciphertext alone, without envelope or frame header, so that both decipher
    // benchmarks report throughput over the same number of bytes.
    cipherBytes = sealed.size();
    Msg::EncryptMessage envelope;
    envelope.SetConnectStep(3);
    envelope.SetEncryptMessageBody(std::string(sealed.begin(), sealed.end()));
    return ProtobufMsgSerializer::TranslateSendMsg(2, envelope);
}

void BM_ReceivePath3Des(benchmark::State& state)
{
    BenchOwner owner;
    owner.crypto = TripleDesExchange();
    NetMsgRouter router(&owner);
    std::int64_t routed = 0;
    // The handler only counts, which leaves the receive path itself as nearly all of the timed
    // work.
    router.RegisterMsgHandler(6, [&](const NetworkMessage&) { ++routed; });
    std::size_t cipherBytes = 0;
    // Built once, outside the timing. Replaying the same bytes works because each frame was
    // enciphered from the starting IV, not chained to the one before.
    const auto frame = PushFrame(static_cast<std::size_t>(state.range(0)), cipherBytes);
    constexpr int kFrames = 64;
    Drakmoor2::DM2System::ByteBuffer buffer;
    for (auto _ : state)
    {
        // 64 frames arrive back to back in one buffer, so one RecvData call has to split them.
        for (int i = 0; i < kFrames; ++i)
        {
            buffer.WriteBytes(frame);
        }
        router.RecvData(buffer);
        buffer.Slice();
        router.Dispatch();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(state.iterations() * kFrames * static_cast<std::int64_t>(cipherBytes));
    // Every frame must reach the handler: 1000 iterations have to give 64000 calls. Otherwise the
    // figure would cover work that was not done.
    if (routed != state.iterations() * kFrames)
    {
        state.SkipWithError("frames lost");
    }
}
// Body sizes in bytes. The raw run below takes the same two, so the rows can be compared pair by
// pair.
BENCHMARK(BM_ReceivePath3Des)->Arg(100)->Arg(10 * 1024);

void BM_OpenSslRaw3DesCbcDecrypt(benchmark::State& state)
{
    std::size_t cipherBytes = 0;
    // Called only for the ciphertext size; the frame itself is discarded.
    PushFrame(static_cast<std::size_t>(state.range(0)), cipherBytes);
    // Filler of the right length is enough, since with padding off the cipher accepts any whole
    // number of blocks.
    Bytes in(cipherBytes, 0x5A);
    // OpenSSL asks for room for one extra block beyond the input in a decrypt update.
    Bytes out(cipherBytes + 8);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    constexpr int kFrames = 64;
    for (auto _ : state)
    {
        for (int i = 0; i < kFrames; ++i)
        {
            int length = 0;
            // Inside the loop, so each frame pays for its key setup and starts again from the IV.
            EVP_DecryptInit_ex(context, EVP_des_ede3_cbc(), nullptr, kKey.data(), kIv.data());
            // Has to follow the init. With padding on, the update would hold back the last block
            // for a final call; with it off, every block is deciphered in the update.
            EVP_CIPHER_CTX_set_padding(context, 0);
            EVP_DecryptUpdate(context, out.data(), &length, in.data(), static_cast<int>(in.size()));
            benchmark::DoNotOptimize(out.data());
        }
    }
    EVP_CIPHER_CTX_free(context);
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(state.iterations() * kFrames * static_cast<std::int64_t>(cipherBytes));
}
BENCHMARK(BM_OpenSslRaw3DesCbcDecrypt)->Arg(100)->Arg(10 * 1024);

void BM_LoopbackRequestRoundTrip(benchmark::State& state)
{
    dm::tests::peers::GatewayPeer peer;
    // Set before the connection opens, so the first request already finds its answer.
    peer.SetScript(
        [](const dm::tests::peers::GatewayPeer::Raw& request)
        {
            std::vector<dm::tests::peers::GatewayPeer::Raw> answers(1);
            answers[0].SetOpcode(66);
            // Echoes the request's id, which ties the answer to the request that is waiting for
            // it.
            answers[0].SetRequestId(request.RequestId());
            answers[0].SetMessageType(6);
            // The explicit length keeps the zero byte; built from the literal alone, the string
            // would end before it.
            answers[0].SetMessageBody(std::string("\x06\x00", 2));
            return answers;
        });
    // The benchmark above loads a different public key in the same process, and this peer needs
    // its own.
    NetCryptoManager::ForgetPublicKey();
    NetworkSettings settings;
    const std::string key = peer.ClientPublicKey();
    settings.loadPublicKey = [key] { return std::optional<std::string>(key); };
    TCPAsyncConnection connection(settings);
    std::atomic<bool> connected{false};
    connection.OnConnectedHandler.push_back([&](std::uint32_t) { connected = true; });
    // Registered before Connect, so the handler is in place when the peer's first key exchange
    // message arrives.
    connection.Router()->RegisterMsgHandler(
        3, [&](const NetworkMessage& m) { connection.ProcessKeyExchange(m); });
    connection.Connect(0, peer.Host(), peer.Port());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The crypto object may not exist yet, so the pointer is tested before its state.
    while (!(connection.crypro() && connection.crypro()->isCryptoSuccess()))
    {
        // Reads and clears the flag in one step, so one connect event starts one key exchange, and
        // it starts from this loop instead of inside the callback.
        if (connected.exchange(false))
        {
            connection.BeginKeyExchange();
        }
        connection.Update();
        if (std::chrono::steady_clock::now() > deadline)
        {
            state.SkipWithError("no key exchange");
            return;
        }
    }
    std::vector<double> micros;
    Msg::SubDealTime request;
    for (auto _ : state)
    {
        bool answered = false;
        const auto start = std::chrono::steady_clock::now();
        connection.Router()->SendMsg(6, request, [&](const auto&) { answered = true; });
        // Spins without sleeping, so the granularity of a sleep does not show up in the round
        // trip.
        while (!answered)
        {
            connection.Update();
        }
        // The end time is read before the vector grows, so a reallocation is not part of the
        // sample.
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty())
    {
        // With 2000 samples the median is index 1000 and the 99th percentile index 1980 of the
        // sorted times.
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
// A fixed count gives the percentiles the same number of samples on every run. Wall time is used
// because part of each trip is spent outside this thread.
BENCHMARK(BM_LoopbackRequestRoundTrip)->Iterations(2000)->UseRealTime();

}  // namespace
