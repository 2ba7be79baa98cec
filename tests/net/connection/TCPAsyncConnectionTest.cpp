#include "core/events/EventsManager.h"

#include "net/connection/ServerAddress.h"
#include "net/connection/TCPAsyncConnection.h"
#include "net/frame/NetMsgRouter.h"
#include "net/frame/ProtobufMsgSerializer.h"

#include "tests/peers/gateway/GatewayPeer.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace
{

namespace Msg = Com::Quillmere::Framework::Protocol::Msg;
using dm::tests::peers::GatewayPeer;
using dm::tests::peers::GatewayPeerOptions;
using Drakmoor2::Network::EConnectionError;
using Drakmoor2::Network::NetCryptoManager;
using Drakmoor2::Network::NetMsgRouter;
using Drakmoor2::Network::NetworkMessage;
using Drakmoor2::Network::TCPAsyncConnection;

constexpr int kTimeoutMs = 10000;
constexpr std::int32_t kDealTime = 6;  // a core message, made by the core's factory

GatewayPeer::Raw Answer(std::int32_t requestId, const std::string& name, std::int32_t result = 0)
{
    Msg::SubDealTime body;
    body.SetName(name);
    GatewayPeer::Raw raw;
    raw.SetOpcode(66);
    raw.SetRequestId(requestId);
    raw.SetMessageType(kDealTime);
    const auto bytes = Drakmoor2::Network::ProtobufMsgSerializer::Serialize(kDealTime, &body);
    raw.SetMessageBody(std::string(bytes.begin(), bytes.end()));
    raw.SetResultType(result);
    return raw;
}

std::vector<std::uint8_t> LengthOnly(std::int32_t length, std::int16_t id, std::size_t bodyBytes)
{
    std::vector<std::uint8_t> bytes;
    for (int shift = 0; shift < 32; shift += 8)
    {
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(length) >> shift));
    }
    bytes.push_back(static_cast<std::uint8_t>(id));
    bytes.push_back(static_cast<std::uint8_t>(id >> 8));
    bytes.resize(bytes.size() + bodyBytes, 0);
    return bytes;
}

/// The client side: one connection driven by this thread, the way the frame loop drives it.
class GatewayClient
{
public:
    explicit GatewayClient(const GatewayPeer& peer) : connection_(Settings(peer))
    {
        NetCryptoManager::ForgetPublicKey();
        connection_.OnConnectedHandler.push_back([this](std::uint32_t) { connected_ = true; });
        connection_.OnConnectionLostHandler.push_back(
            [this](std::uint32_t, EConnectionError error)
            {
                lostError_ = static_cast<int>(error);
                lost_ = true;
            });
        connection_.Router()->RegisterMsgHandler(
            3, [this](const NetworkMessage& m) { connection_.ProcessKeyExchange(m); });
        connection_.Connect(0, peer.Host(), peer.Port());
    }

    static Drakmoor2::Network::NetworkSettings Settings(const GatewayPeer& peer)
    {
        Drakmoor2::Network::NetworkSettings settings;
        settings.verificationCode = 0x1234567;
        const std::string key = peer.ClientPublicKey();
        settings.loadPublicKey = [key] { return std::optional<std::string>(key); };
        return settings;
    }

    /// Runs frames until `done` holds; false on time-out.
    template <typename Done>
    bool RunUntil(Done done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
        while (!done())
        {
            if (connected_.exchange(false))
            {
                connection_.BeginKeyExchange();
            }
            connection_.Update();
            if (std::chrono::steady_clock::now() > end)
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool Verified()
    {
        return RunUntil(
            [&]
            {
                const auto crypto = connection_.crypro();
                return crypto && crypto->isCryptoSuccess();
            });
    }

    TCPAsyncConnection connection_;
    std::atomic<bool> connected_{false};
    std::atomic<bool> lost_{false};
    std::atomic<int> lostError_{-1};
};

class TCPAsyncConnectionTest : public ::testing::TestWithParam<GatewayPeerOptions>
{
protected:
    dm::tests::LogCapture logs_;
    void SetUp() override { logs_.SilenceAll(); }
};

}  // namespace

TEST_P(TCPAsyncConnectionTest, AnswersPushesAndFailuresReachTheMainThread)
{
    GatewayPeer peer(GetParam());
    peer.SetScript(
        [](const GatewayPeer::Raw& request)
        {
            std::vector<GatewayPeer::Raw> answers;
            answers.push_back(Answer(request.RequestId(), "answer", request.MessageType() == 7 ? 9 : 0));
            answers.push_back(Answer(0, "push"));
            return answers;
        });
    GatewayClient client(peer);
    ASSERT_TRUE(client.Verified());
    EXPECT_EQ(peer.LastVerificationCode(), 0x1234567);

    const auto mainThread = std::this_thread::get_id();
    std::string answered;
    std::vector<std::string> pushes;
    client.connection_.Router()->RegisterMsgHandler(
        kDealTime,
        [&](const NetworkMessage& m)
        {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            pushes.push_back(static_cast<const Msg::SubDealTime&>(*m.MessageBody).Name());
        });
    Msg::SubDealTime request;
    request.SetName("ask");
    client.connection_.Router()->SendMsg(kDealTime, request,
                                         [&](const auto& body)
                                         {
                                             EXPECT_EQ(std::this_thread::get_id(), mainThread);
                                             answered = static_cast<const Msg::SubDealTime&>(*body).Name();
                                         });
    ASSERT_TRUE(client.RunUntil([&] { return !answered.empty() && pushes.size() == 1; }));
    EXPECT_EQ(answered, "answer");
    EXPECT_EQ(pushes, std::vector<std::string>{"push"});

    int failedCode = 0;
    int events = 0;
    const std::string key = "NetFailCallbackEvent";
    auto onFail = Quillmere::Core::EventsManager::EventHandler::From(
        &events, [&](Quillmere::Core::EventData&) { ++events; });
    Quillmere::Core::EventsManager::Subscrib(key, onFail);
    Msg::SubDealTime failing;
    client.connection_.Router()->SendMsg(7, failing, {},
                                         [&](std::int32_t code, const NetworkMessage& m)
                                         {
                                             failedCode = code;
                                             EXPECT_EQ(m.msgTypeID, 7);
                                         });
    const bool failed = client.RunUntil([&] { return failedCode != 0 && pushes.size() == 2; });
    Quillmere::Core::EventsManager::UnSubscrib(key, onFail);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failedCode, 9);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(client.connection_.ErrorNum(), 1);

    const auto received = peer.Received();
    ASSERT_EQ(received.size(), 2U);
    EXPECT_EQ(received[0].Opcode(), 65);
    EXPECT_EQ(received[0].RequestId(), 1);
    EXPECT_EQ(received[1].RequestId(), 2);
}

TEST_P(TCPAsyncConnectionTest, PingIsAnsweredWithAPongOnTheReceivingThread)
{
    GatewayPeer peer(GetParam());
    GatewayClient client(peer);
    ASSERT_TRUE(client.Verified());
    std::atomic<int> pongs{0};
    client.connection_.Router()->OnMessagePingHandler.push_back(
        [&](const NetworkMessage& m)
        {
            EXPECT_EQ(m.SequenceID, 1);
            ++pongs;
        });
    client.connection_.Router()->SendPing();
    ASSERT_TRUE(client.RunUntil([&] { return pongs.load() == 1; }));
    EXPECT_EQ(peer.PingsAnswered(), 1);
}

INSTANTIATE_TEST_SUITE_P(Writes, TCPAsyncConnectionTest,
                         ::testing::Values(GatewayPeerOptions{},
                                           GatewayPeerOptions{2, 2, 2, 3, false, false, false},
                                           GatewayPeerOptions{3, 0, 2, 0, true, false, false},
                                           GatewayPeerOptions{0, 3, 2, 0, false, false, true}));

TEST(TCPAsyncConnection, HostileBytesCloseTheConnectionAsLost)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool wrongKey;
        bool dropAfter;
        EConnectionError expected;
    };
    const Case cases[] = {
        {"over-long frame", LengthOnly(5 * 1024 * 1024, 2, 0), false, false,
         EConnectionError::ConnectionTimeout},
        {"negative length", LengthOnly(-1, 2, 0), false, false, EConnectionError::ConnectionTimeout},
        {"length below the header", LengthOnly(5, 2, 0), false, false, EConnectionError::ConnectionTimeout},
        {"unknown frame id", LengthOnly(8, 77, 2), false, false, EConnectionError::ConnectionTimeout},
        {"truncated frame, then the end of the stream", LengthOnly(40, 2, 10), false, true,
         EConnectionError::ReceiveFailed},
        {"wrong key", {}, true, false, EConnectionError::ConnectionTimeout},
    };
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GatewayPeer peer;
        GatewayClient client(peer);
        ASSERT_TRUE(client.Verified());
        if (c.wrongKey)
        {
            peer.SendUnderWrongKey(Answer(0, "x"));
        }
        else
        {
            peer.SendBytes(c.bytes);
        }
        if (c.dropAfter)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            peer.DropConnection();
        }
        ASSERT_TRUE(client.RunUntil([&] { return client.lost_.load(); }));
        EXPECT_EQ(client.lostError_.load(), static_cast<int>(c.expected));
        EXPECT_FALSE(client.connection_.Connected());
    }
}

TEST(TCPAsyncConnection, ARequestWrittenBeforeALossFailsWithTheLocalCode)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    GatewayPeer peer;
    peer.SetScript([](const GatewayPeer::Raw&) { return std::vector<GatewayPeer::Raw>{}; });
    GatewayClient client(peer);
    ASSERT_TRUE(client.Verified());
    int code = 0;
    Msg::SubDealTime request;
    client.connection_.Router()->SendMsg(kDealTime, request, {},
                                         [&](std::int32_t c, const NetworkMessage&) { code = c; });
    ASSERT_TRUE(client.RunUntil([&] { return peer.Received().size() == 1; }));
    peer.DropConnection();
    ASSERT_TRUE(client.RunUntil([&] { return code != 0; }));
    EXPECT_EQ(code, NetMsgRouter::kConnectionLostResult);
    EXPECT_EQ(client.lostError_.load(), static_cast<int>(EConnectionError::ReceiveFailed));
    EXPECT_EQ(client.connection_.Router()->PendingCallbackCount(), 0U);
}

TEST(TCPAsyncConnection, StepTwoAnswerWithOneEntryLeavesTheClientUnableToSend)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    GatewayPeerOptions options;
    options.step2Entries = 1;
    GatewayPeer peer(options);
    GatewayClient client(peer);
    ASSERT_TRUE(client.RunUntil([&] { return peer.Exchanges() == 1; }));
    for (int i = 0; i < 50; ++i)
    {
        client.connection_.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(client.connection_.crypro()->isCryptoSuccess());
    EXPECT_EQ(client.connection_.crypro()->currentSetp(), 2);
}

TEST(TCPAsyncConnection, ARefusedConnectIsLostAsATimeOut)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    std::uint16_t port = 0;
    {
        GatewayPeer closed;  // a port that was just free, with nobody listening any more
        port = closed.Port();
    }
    TCPAsyncConnection connection;
    std::atomic<int> error{-1};
    connection.OnConnectionLostHandler.push_back([&](std::uint32_t, EConnectionError e)
                                                 { error = static_cast<int>(e); });
    connection.Connect(0, "127.0.0.1", port);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (error.load() < 0 && std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(error.load(), static_cast<int>(EConnectionError::ConnectionTimeout));
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Log, "OnConnect-Fail"));
    EXPECT_FALSE(connection.Connected());
}

// The platform's say on the address: the text it gives is where the connection goes, its family is
// tried first and the other after, and a platform that fails leaves the address as given.
TEST(TCPAsyncConnection, ThePlatformChoosesTheAddressAndTheFamilyTriedFirst)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    GatewayPeer v4;
    GatewayPeerOptions only6;
    only6.ipv6 = true;
    GatewayPeer v6(only6);
    using Drakmoor2::Network::AddressFamily;
    const struct
    {
        const char* name;
        const GatewayPeer& peer;
        std::string asked;
        std::string answer;
        AddressFamily family;
        bool fails;
    } cases[] = {
        {"the given address", v4, v4.Host(), "", AddressFamily::InterNetwork, false},
        {"the platform's text", v4, "gateway.invalid", v4.Host(), AddressFamily::InterNetwork, false},
        {"an IPv4 host asked in IPv6 first", v4, "gateway.invalid", v4.Host(), AddressFamily::InterNetworkV6,
         false},
        {"an IPv6 host asked in IPv4 first", v6, v6.Host(), "", AddressFamily::InterNetwork, false},
        {"a failing platform", v4, v4.Host(), "gateway.invalid", AddressFamily::InterNetworkV6, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string askedPort;
        Drakmoor2::Network::SetServerAddressChooser(
            [&](const std::string&, const std::string& port, std::string& newIp, AddressFamily& family)
            {
                askedPort = port;
                newIp = c.answer;
                family = c.family;
                if (c.fails)
                {
                    throw std::runtime_error("no answer");
                }
            });
        TCPAsyncConnection connection;
        std::atomic<bool> connected{false};
        std::atomic<bool> lost{false};
        connection.OnConnectedHandler.push_back([&](std::uint32_t) { connected = true; });
        connection.OnConnectionLostHandler.push_back([&](std::uint32_t, EConnectionError) { lost = true; });
        connection.Connect(0, c.asked, c.peer.Port());
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
        while (!connected && !lost && std::chrono::steady_clock::now() < end)
        {
            connection.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(connected.load());
        EXPECT_EQ(askedPort, std::to_string(c.peer.Port()));
        EXPECT_EQ(logs.Contains(dm::engine::platform::LogType::Error, "GetTcpIPv6 error:no answer"), c.fails);
    }
    Drakmoor2::Network::SetServerAddressChooser({});
}

TEST(TCPAsyncConnection, ASessionCipherTheClientCannotRunEndsTheConnection)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    for (const std::int32_t nid : {4, 7})
    {
        GatewayPeerOptions options;
        options.clientSendNid = nid;
        GatewayPeer peer(options);
        GatewayClient client(peer);
        ASSERT_TRUE(client.RunUntil([&] { return client.lost_.load(); })) << nid;
        EXPECT_EQ(client.lostError_.load(), static_cast<int>(EConnectionError::ConnectionException)) << nid;
        EXPECT_FALSE(client.connection_.crypro()->isCryptoSuccess()) << nid;
        EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, "is not supported")) << nid;
    }
}
