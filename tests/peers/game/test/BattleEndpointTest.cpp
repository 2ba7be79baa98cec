/*
 * Runs the client's battle connection and a BattleEndpoint in one process over loopback, and
 * checks log-in, the course of a match, refusals and the limits on clients. EndpointFixture joins
 * the two sides: the endpoint starts first because its port and public key go into the client's
 * settings, and RunUntil then drives the client until a condition holds. Pushes and message boxes
 * collect in two vectors that the tests compare in order. The last test leaves the client out and
 * sends hand-made datagrams through Hostile, so that it can break the handshake on purpose.
 */
#include "net/connection/GamePlayNetManager.h"
#include "net/connection/NetEventManager.h"
#include "net/frame/NetCryptoManager.h"
#include "net/kcp/KCP.h"
#include "net/kcp/SegmentHeader.h"
#include "net/kcp/UdpSocket.h"
#include "net/transports/NetworkTransports.h"

#include "tests/peers/battle/Waiting.h"
#include "tests/peers/game/BattleEndpoint.h"
#include "tests/peers/game/PeerFaults.h"
#include "tests/support/LogCapture.h"

#include "generated/protocol/battle.dm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

namespace Battle = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::peers::game::BattleEndpoint;
using dm::tests::peers::game::BattleEndpointCounts;
using dm::tests::peers::game::BattleEndpointOptions;
using dm::tests::peers::game::FaultAction;
using dm::tests::peers::game::FaultRule;
using dm::tests::peers::game::PeerFaults;
using Drakmoor2::DM2Proxy::GamePlayNetManager;
using Drakmoor2::Network::ConnectionFactory;
using Drakmoor2::Network::NetEventManager;
using Drakmoor2::Network::NetManagerHooks;
using Drakmoor2::Network::NetworkSettings;
using Drakmoor2::Network::NetworkTransports;
using KcpProject::KCP;
using KcpProject::SegmentHeader;
using KcpProject::UdpAddress;
using KcpProject::UdpSocket;

constexpr std::int64_t kRoleId = 4242;
// The endpoint is told this token through Expect and the client is given one through the roomToken
// hook. A log-in passes when token and role both match.
constexpr const char* kToken = "17";
constexpr std::int32_t kGameModelId = 3;

/// The client's battle connection (its real KCP transport, key exchange and manager) against the
/// endpoint; one frame of the main loop at a time.
class EndpointFixture
{
public:
    explicit EndpointFixture(BattleEndpointOptions options = {}, std::string token = kToken)
        : token_(std::move(token))
    {
        logs.SilenceAll();
        // The endpoint gets a pointer to the fixture's own rules, so a rule added after Start
        // still takes effect. The faults member is declared before endpoint and therefore outlives
        // it.
        options.faults = &faults;
        endpoint = std::make_unique<BattleEndpoint>(std::move(options));
        EXPECT_TRUE(endpoint->Start());
        // This call and the next clear state that is shared by the whole process, so that the
        // client starts without events or a key from an earlier fixture.
        NetEventManager::DestroyInstance();
        Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
        NetworkSettings settings;
        // The key is held by value in the loader, which therefore does not depend on the endpoint
        // when it is called.
        settings.loadPublicKey = [key = endpoint->ClientPublicKey()]
        { return std::optional<std::string>(key); };
        NetworkTransports::Initialize(factory, settings);
        // The session pointer is dereferenced here, so Initialize has to fill the factory first.
        manager = std::make_unique<GamePlayNetManager>(*factory.gameplaySession(), Hooks());
        manager->SetConfiguredServer("127.0.0.1", endpoint->Port());
        // Arrivals of these ids are recorded in order. A message with another id leaves no trace
        // in pushes, so the exact comparisons below speak for this list alone.
        for (const std::int32_t id : {108, 110, 115, 119, 121, 122, 129})
        {
            manager->RegisterNetworkHandler(
                id, [this, id](const Drakmoor2::Network::NetworkMessage&) { pushes.push_back(id); });
        }
    }

    // The hooks and handlers capture this and use log, pushes and token_, which are declared after
    // manager and would be destroyed before it. Resetting the manager by hand keeps them alive for
    // its whole life. It also goes before ClearAll, because it was built on a session of the
    // factory.
    ~EndpointFixture()
    {
        manager.reset();
        factory.ClearAll();
        NetEventManager::DestroyInstance();
        endpoint->Stop();
    }

    NetManagerHooks Hooks()
    {
        NetManagerHooks hooks;
        // The term comes back untranslated, so a test compares a box with its key and needs no
        // language table.
        hooks.localize = [](std::string_view term) { return std::string(term); };
        hooks.messageBoxOneBtn = [this](const std::string& text, std::function<void()>)
        { log.push_back("box " + text); };
        hooks.roleId = [] { return kRoleId; };
        hooks.roomToken = [this] { return token_; };
        return hooks;
    }

    /// A generous bound, never a measure.
    bool RunUntil(const std::function<bool()>& done, int limitMs = 15000)
    {
        // The probe itself moves the client: events and transports are updated before done is
        // asked. A plain sleep in a test would not run these updates.
        return dm::tests::peers::WaitFor(
            [&]
            {
                NetEventManager::Instance().Update();
                factory.Update();
                return done();
            },
            limitMs);
    }

    bool Pushed(std::int32_t id) const { return std::find(pushes.begin(), pushes.end(), id) != pushes.end(); }

    dm::tests::LogCapture logs;
    PeerFaults faults;
    std::unique_ptr<BattleEndpoint> endpoint;
    ConnectionFactory factory;
    std::unique_ptr<GamePlayNetManager> manager;
    std::vector<std::int32_t> pushes;
    std::vector<std::string> log;

private:
    std::string token_;
};

TEST(BattleEndpoint, TheSeatedRoleLogsInHearsTheMatchMadeAndTheMatchEndsOnItsResult)
{
    EndpointFixture f;
    f.endpoint->Expect({kToken, kRoleId, kGameModelId});
    f.manager->Connect();
    // Waiting for 122 as well as the log-in fixes it as the first entry of pushes, before a
    // request is sent.
    ASSERT_TRUE(f.RunUntil([&] { return f.manager->isLogin() && f.Pushed(122); }));
    EXPECT_EQ(f.endpoint->Counts().logins, 1);

    // Each request of the table hears its pair; the result of the room ends the match.
    f.manager->SendMsg(109, Battle::BCxBattleStartRequest{}, {}, {});
    f.manager->SendMsg(120, Battle::BCxMatchMapRequset{}, {}, {});
    // The result for another room goes out first, so an answer to it would show as an extra 121
    // ahead of the real one.
    Battle::BCxGameResultRequest other;
    other.SetBattleRoomToken("another room");
    f.manager->SendMsg(112, other, {}, {});
    Battle::BCxGameResultRequest result;
    result.SetBattleRoomToken(kToken);
    result.SetBattleResult(1);
    f.manager->SendMsg(112, result, {}, {});
    ASSERT_TRUE(f.RunUntil([&] { return f.Pushed(121); }));
    // Request 109 draws 108, 120 draws 119, the first 112 draws nothing and the second draws 121.
    // Received still lists both 112s, which shows that the other room's result arrived and was
    // passed over.
    EXPECT_EQ(f.pushes, (std::vector<std::int32_t>{122, 108, 119, 121}))
        << "one 121, for the room's own result";
    EXPECT_EQ(f.endpoint->Received(), (std::vector<std::int32_t>{109, 120, 112, 112}));

    // The client's close reaches the endpoint, which forgets it.
    f.manager->Dispose();
    // This wait does not call RunUntil, so the close must not depend on a later frame of the
    // client.
    ASSERT_TRUE(f.endpoint->WaitFor(
        [](const BattleEndpointCounts& c) { return c.disconnects == 1 && c.open == 0; }, 5000));
    EXPECT_TRUE(f.log.empty());
}

TEST(BattleEndpoint, ALogInToARoomNotHandedOverToItsRoleIsRefusedAndTheClientSeesItsBox)
{
    // The token is what the client presents, while seated is the role that the endpoint expects
    // for kToken. With a fault set, both match and the scripted rule for request 116 causes the
    // refusal.
    struct Case
    {
        const char* name;
        std::string token;
        std::int64_t seated;
        std::optional<FaultRule> fault;
    };
    const std::vector<Case> cases = {
        {"no such room", "99", kRoleId, std::nullopt},
        {"another role's room", kToken, kRoleId + 1, std::nullopt},
        {"the server refuses", kToken, kRoleId,
         FaultRule{.request = 116, .action = FaultAction::Error, .code = 4}},
        {"the server hangs up", kToken, kRoleId, FaultRule{.request = 116, .action = FaultAction::Close}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new fixture for each case starts with an empty log and zero counters, so refused == 1
        // speaks for this case alone.
        EndpointFixture f({}, c.token);
        f.endpoint->Expect({kToken, c.seated, kGameModelId});
        if (c.fault)
        {
            f.faults.Add(*c.fault);
        }
        f.manager->Connect();
        ASSERT_TRUE(f.RunUntil([&] { return !f.log.empty(); }));
        EXPECT_EQ(f.log, std::vector<std::string>{"box ERROR_BATTLE_SERVER_BREAK"});
        EXPECT_FALSE(f.manager->isLogin());
        EXPECT_FALSE(f.Pushed(122));
        const BattleEndpointCounts counts = f.endpoint->Counts();
        EXPECT_EQ(counts.refused, 1);
        EXPECT_EQ(counts.logins, 0);
    }
}

TEST(BattleEndpoint, ALogInTheServerLeavesUnansweredEndsNothingOnItsOwn)
{
    EndpointFixture f;
    f.endpoint->Expect({kToken, kRoleId, kGameModelId});
    f.faults.Add(FaultRule{.request = 116, .action = FaultAction::Drop});
    f.manager->Connect();
    ASSERT_TRUE(f.RunUntil([&] { return f.manager->IsOnline(); }));
    // The condition is constantly false, so this runs frames for 500 ms and its false result is
    // expected.
    f.RunUntil([] { return false; }, 500);
    // The lobby's own time-out bounds this wait; the link itself stays up on pings.
    EXPECT_FALSE(f.manager->isLogin());
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(f.endpoint->Counts().logins, 0);
}

/// Raw datagrams from sockets of the test's own.
struct Hostile
{
    explicit Hostile(std::uint16_t port) : to(*UdpAddress::Resolve("127.0.0.1", port))
    {
        EXPECT_TRUE(socket.Open(to.Family()));
    }
    void Send(std::vector<std::uint8_t> bytes) { socket.SendTo(bytes.data(), bytes.size(), to); }
    void SendCmd(std::uint8_t cmd) { Send(SegmentHeader::Raw(cmd, KCP::DEFAULT_CONV)); }
    /// The conversation id of the endpoint's CONNECT_RESPONSE, or 0.
    std::uint32_t Answered(int waitMs = 2000)
    {
        std::vector<std::uint8_t> buffer(2048);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (std::chrono::steady_clock::now() < end)
        {
            const int n = socket.Receive(buffer.data(), buffer.size(), 20);
            // A usable answer has at least 28 bytes: the 24-byte segment header and four bytes of
            // conversation id. The length is tested before Decode reads the buffer.
            if (n >= 28 && SegmentHeader::Decode(buffer.data()).cmd == KCP::IKCP_CMD_CONNECT_RESPONSE)
            {
                // The id is little-endian: 6000 is 0x1770 and arrives as 0x70, 0x17, 0, 0. The top
                // byte is made unsigned before its shift, because 0x80 or more shifted by 24 does
                // not fit a signed int.
                return buffer[24] | (buffer[25] << 8) | (buffer[26] << 16) |
                       (static_cast<std::uint32_t>(buffer[27]) << 24);
            }
        }
        return 0;
    }
    UdpAddress to;
    UdpSocket socket;
};

TEST(BattleEndpoint, HostileAndSilentClientsAreBoundedAndForgotten)
{
    BattleEndpoint endpoint({.maxClients = 3, .idleMs = 300, .maxClientBytes = 4096});
    ASSERT_TRUE(endpoint.Start());

    // Short, lying and unknown datagrams from a stranger make no client.
    Hostile stranger(endpoint.Port());
    stranger.Send({1, 2, 3});
    stranger.SendCmd(KCP::IKCP_CMD_PUSH);
    std::vector<std::uint8_t> lying = SegmentHeader::Raw(KCP::IKCP_CMD_CONNECT, KCP::DEFAULT_CONV);
    lying[20] = 0x40;  // a payload of 64 bytes that is not there
    stranger.Send(lying);
    EXPECT_EQ(stranger.Answered(200), 0U) << "a CONNECT longer than its datagram is no handshake";
    stranger.SendCmd(KCP::IKCP_CMD_CONNECT);
    EXPECT_EQ(stranger.Answered(), 6000U);

    // No more clients than allowed: the fourth handshake goes unanswered while three are known.
    std::vector<std::unique_ptr<Hostile>> crowd;
    // All three handshakes are sent before an answer is read, while the stranger still holds one
    // of the three places. Two places are left, so two of the crowd are answered.
    for (int i = 0; i < 3; ++i)
    {
        crowd.push_back(std::make_unique<Hostile>(endpoint.Port()));
        crowd.back()->SendCmd(KCP::IKCP_CMD_CONNECT);
    }
    int answered = 0;
    for (auto& h2 : crowd)
    {
        answered += h2->Answered(500) != 0 ? 1 : 0;
    }
    EXPECT_EQ(answered, 2);
    // An upper bound is enough here, since clients may already have passed their 300 ms of silence
    // while the answers were read.
    EXPECT_LE(endpoint.Counts().open, 3);

    // Silent clients are forgotten, so a new one is taken again.
    ASSERT_TRUE(endpoint.WaitFor([](const BattleEndpointCounts& c) { return c.open == 0; }, 5000));
    // The three are the stranger and the two accepted from the crowd; the unanswered handshake was
    // no client and is not counted.
    EXPECT_EQ(endpoint.Counts().dropped, 3);

    // A client flooding the envelope with bytes that are no frame is dropped with a DISCONNECT.
    Hostile flood(endpoint.Port());
    flood.SendCmd(KCP::IKCP_CMD_CONNECT);
    const std::uint32_t conv = flood.Answered();
    ASSERT_NE(conv, 0U);
    // A real KCP object on the answered conversation wraps the junk in proper segments, so the
    // bytes pass the transport and fail in the framing above it.
    KCP kcp(
        conv,
        [&](const std::uint8_t* d, std::int32_t n) {
            flood.Send({d, d + n});
        },
        [](const auto&) {});
    // The last argument switches off KCP's congestion window, which would otherwise hold back
    // segments at the first flush.
    kcp.NoDelay(1, 20, 2, 1);
    const std::vector<std::uint8_t> junk(1000, 0xff);
    // Eight chunks make 8000 bytes against a limit of 4096, which the fifth chunk already passes
    // at 5000.
    for (int i = 0; i < 8; ++i)
    {
        kcp.Send(junk.data(), 0, static_cast<int>(junk.size()));
    }
    kcp.Update();
    ASSERT_TRUE(
        endpoint.WaitFor([](const BattleEndpointCounts& c) { return c.dropped == 4 && c.open == 0; }, 5000));
    EXPECT_EQ(endpoint.Counts().logins, 0);
}

}  // namespace
