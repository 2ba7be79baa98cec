#pragma once

#include "core/events/EventData.h"
#include "core/events/EventManager.h"
#include "core/events/EventsManager.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"

#include "net/connection/ConnectionProxy.h"
#include "net/connection/GameHallNetManager.h"
#include "net/connection/ILGameNetwork.h"
#include "net/connection/NetEventManager.h"
#include "net/connection/TCPAsyncConnection.h"
#include "net/frame/NetCryptoManager.h"
#include "net/frame/ProtobufMessageFactory.h"

#include "tests/peers/gateway/GatewayPeer.h"
#include "tests/peers/gateway/GatewayRoles.h"
#include "tests/support/LogCapture.h"

#include "generated/protocol/ILMessageFactory.h"
#include "generated/protocol/session.dm.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace dm::tests::net
{

namespace peers = dm::tests::peers;
namespace Lobby = Com::Quillmere::Drakmoor2::Protocol::Msg;

/// The lobby's side of the gateway on loopback: proxy, manager, the lobby message factory, and the
/// events the lobby listens to, recorded in order. With `drive` on it also walks the lobby's log-in
/// road (route request, hop or gate, log-in, server time), noting each step in the log.
class HallFixture
{
public:
    static constexpr std::int64_t kStartUtc = 1'700'000'000'000;
    /// The virtual time: the monotonic clock, and the device's UTC clock but for `utcShift`.
    static inline std::atomic<std::int64_t> utc{kStartUtc};
    /// How far the device's UTC clock was moved by hand (the user setting it).
    static inline std::atomic<std::int64_t> utcShift{0};

    explicit HallFixture(std::unique_ptr<peers::GatewayPeer> route,
                         std::unique_ptr<peers::GatewayPeer> gate = nullptr)
        : peer(std::move(route)), gatePeer(std::move(gate))
    {
        logs.SilenceAll();
        utc = kStartUtc;
        utcShift = 0;
        Drakmoor2::Tools::TimeTool::SetUtcSource([] { return utc.load() + utcShift.load(); });
        Drakmoor2::Tools::TimeTool::SetSteadySource([] { return utc.load(); });
        Drakmoor2::Network::NetEventManager::DestroyInstance();
        Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory(
            &Quillmere::Protocol::ILMessageFactory::CreateMessage);
        Know(*peer);
        if (gatePeer)
        {
            Know(*gatePeer);
        }
        Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
        Drakmoor2::Network::NetworkSettings settings;
        settings.verificationCode = 0x1234567;
        // Each loopback server makes its own key pair: the key of the server being reached.
        settings.loadPublicKey = [this] { return KeyOf(connection->Port()); };
        connection = std::make_shared<Drakmoor2::Network::TCPAsyncConnection>(settings);
        proxy = std::make_unique<Drakmoor2::Network::ConnectionProxy>(
            Drakmoor2::Network::EConnection::Gateway, connection);
        Drakmoor2::Network::NetManagerHooks hooks;
        hooks.localize = [](std::string_view term) { return "<" + std::string(term) + ">"; };
        hooks.showAlert = [this](const std::string& text) { log.push_back("alert " + text); };
        hooks.trackNetworkException = [this](const std::string&, const std::string& type, bool,
                                             const std::string&, const std::string& exception, std::int32_t)
        { log.push_back("track " + type + " " + exception); };
        Drakmoor2::Network::GameHallNetManager& hall =
            Drakmoor2::Network::GameHallNetManager::Create(*proxy, hooks, {});
        hall.SetConfiguredServer(peer->Host(), peer->Port());
        EventManager<>::Register("SendGetGatewayVerifySuccess", onRouteVerified);
        EventManager<>::Register("SendGameServerVerifySuccess", onGateVerified);
        for (const char* key : {"OnNetReconnect", "OnNetReconnectMaxTimes", "TcpNetToNoConnect"})
        {
            Quillmere::Core::EventsManager::Subscrib(key, onEvent);
        }
    }

    ~HallFixture()
    {
        EventManager<>::UnRegister("SendGetGatewayVerifySuccess", onRouteVerified);
        EventManager<>::UnRegister("SendGameServerVerifySuccess", onGateVerified);
        for (const char* key : {"OnNetReconnect", "OnNetReconnectMaxTimes", "TcpNetToNoConnect"})
        {
            Quillmere::Core::EventsManager::UnSubscrib(key, onEvent);
        }
        Drakmoor2::Network::GameHallNetManager::DestroyInstance();
        proxy->Dispose();
        connection.reset();  // the proxy holds the last reference and ends the transport first
        proxy.reset();
        if (blocker_ >= 0)
        {
            ::close(blocker_);
        }
        Drakmoor2::Network::NetEventManager::DestroyInstance();
        Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory({});
        Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
        Drakmoor2::Tools::TimeTool::SetUtcSource(nullptr);
        Drakmoor2::Tools::TimeTool::SetSteadySource(nullptr);
    }

    HallFixture(const HallFixture&) = delete;
    HallFixture& operator=(const HallFixture&) = delete;

    Drakmoor2::Network::GameHallNetManager& Hall()
    {
        return *Drakmoor2::Network::GameHallNetManager::instance();
    }

    /// A further loopback server the client may be sent to.
    void Know(const peers::GatewayPeer& server) { keys_[server.Port()] = server.ClientPublicKey(); }
    void Know(std::int32_t port, std::string key) { keys_[port] = std::move(key); }

    template <typename Done>
    bool RunUntil(Done done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            Drakmoor2::Network::NetEventManager::Instance().Update();
            connection->Update();
            if (std::chrono::steady_clock::now() > end)
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool Logged(const std::string& entry) const
    {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
    bool WaitFor(const std::string& entry)
    {
        return RunUntil([&] { return Logged(entry); });
    }
    /// Lets whatever is on its way arrive (nothing should): a bounded real-time wait.
    void Settle()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        RunUntil([&] { return std::chrono::steady_clock::now() > end; });
    }

    /// The server goes away and its port stays taken by a socket that does not listen, so every
    /// attempt is refused: a freed port could go to another test's server on a busy machine.
    void ServerGone()
    {
        const int port = peer->Port();
        peer.reset();
        blocker_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(blocker_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<std::uint16_t>(port));
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(blocker_, reinterpret_cast<const sockaddr*>(&at), sizeof at);
    }

    /// One virtual second: the once-a-second tick, then what the socket did in the meantime.
    void Second()
    {
        utc += 1000;
        SecondTicker::SecondTick();
        RunUntil([&] { return proxy->State() != Drakmoor2::Network::NetWorkState::Connecting; });
        Drakmoor2::Network::NetEventManager::Instance().Update();
        connection->Update();
    }

    /// A virtual second on a live gateway: also waits for the pong of a ping that tick sent.
    void AnsweredSecond()
    {
        Second();
        const Drakmoor2::Network::ConnectionTime* times = proxy->GetConnectionTime();
        RunUntil(
            [&]
            {
                return proxy->State() != Drakmoor2::Network::NetWorkState::Connected ||
                       times->lastReceiveTime.load() >= times->lastSendTime;
            });
    }

    dm::tests::LogCapture logs;
    std::unique_ptr<peers::GatewayPeer> peer;
    std::unique_ptr<peers::GatewayPeer> gatePeer;
    std::shared_ptr<Drakmoor2::Network::TCPAsyncConnection> connection;
    std::unique_ptr<Drakmoor2::Network::ConnectionProxy> proxy;
    std::vector<std::string> log;
    /// Walk the log-in road on each verification, as the lobby does.
    bool drive = false;

private:
    int blocker_ = -1;

    std::optional<std::string> KeyOf(std::int32_t port) const
    {
        const auto found = keys_.find(port);
        return found == keys_.end() ? std::nullopt : std::optional<std::string>(found->second);
    }

    /// The client caches the key it packages; loopback servers differ, so a hop forgets it.
    static void Hopping() { Drakmoor2::Network::NetCryptoManager::ForgetPublicKey(); }

    void AskForGate()
    {
        Lobby::GCxLoginRequest request;
        request.SetNeedJumpNoAcceleration(true);
        Quillmere::Protocol::ILGameNetwork::SendMsg(
            peers::kLoginRequestId, request,
            [this](const std::shared_ptr<Quillmere::Protocol::IMessage>& message)
            {
                const auto* answer = dynamic_cast<const Lobby::RCxRouteRespond*>(message.get());
                if (answer == nullptr)
                {
                    log.push_back("route answer ignored");
                    return;
                }
                OnRouteAnswer(*answer);
            },
            [this](std::int32_t code, const Drakmoor2::Network::NetworkMessage& failed)
            {
                const auto* body = dynamic_cast<const Lobby::RCxRouteRespond*>(failed.MessageBody.get());
                const std::int64_t left =
                    failed.DM2NetMessageObject ? failed.DM2NetMessageObject->LeftSeconds() : 0;
                log.push_back("route failed " + std::to_string(code) + " " +
                              (body != nullptr ? body->GameMaintenanceKey() : std::string()) + " " +
                              std::to_string(left));
            });
    }

    void OnRouteAnswer(const Lobby::RCxRouteRespond& answer)
    {
        Drakmoor2::Network::GameHallNetManager& hall = Hall();
        if (!answer.IsGateway())
        {
            hall.SetRCxRouteRespondData(std::nullopt);
            Hopping();
            log.push_back(hall.ConnectRoute(answer.GateIP(), answer.GatePort()) ? "route hop"
                                                                                : "route refused");
            return;
        }
        Drakmoor2::Network::RCxRouteRespondData data;
        data.gateIP = answer.GateIP();
        data.gatePort = answer.GatePort();
        data.gateV6Ip = answer.GateV6Ip();
        data.httpUrl = answer.HttpUrl();
        data.isGateway = true;
        if (!hall.SetRCxRouteRespondData(data))
        {
            log.push_back("route refused");
            return;
        }
        // The HTTP root is taken only from an answer whose gate was accepted.
        if (hall.AcceptHttpUrl(answer.HttpUrl()))
        {
            log.push_back("http root " + answer.HttpUrl());
        }
        log.push_back("route gate");
        Hopping();
        hall.Connect();
    }

    void LogIn()
    {
        if (!Hall().IsGatewayOnline())
        {
            log.push_back("gate not online");
            return;
        }
        Lobby::GCxLoginRequest request;
        Quillmere::Protocol::ILGameNetwork::SendMsg(
            peers::kLoginRequestId, request,
            [this](const std::shared_ptr<Quillmere::Protocol::IMessage>& message)
            {
                const auto* answer = dynamic_cast<const Lobby::GCxLoginRespond*>(message.get());
                if (answer == nullptr)
                {
                    log.push_back("login answer ignored");
                    return;
                }
                log.push_back("login " + answer->RoleName());
                AskServerTime();
            },
            [this](std::int32_t code, const Drakmoor2::Network::NetworkMessage&)
            { log.push_back("login failed " + std::to_string(code)); });
    }

    void AskServerTime()
    {
        Lobby::GCxServerTimestampRequest request;
        request.SetClientTime(utc.load());
        Quillmere::Protocol::ILGameNetwork::SendMsg(
            peers::kTimestampRequestId, request,
            [this](const std::shared_ptr<Quillmere::Protocol::IMessage>& message)
            {
                const auto* answer = dynamic_cast<const Lobby::GCxServerTimestampRespond*>(message.get());
                log.push_back(answer == nullptr
                                  ? "time answer ignored"
                                  : "time " + std::to_string(answer->ServerTime() - answer->ClientTime()));
            },
            [this](std::int32_t code, const Drakmoor2::Network::NetworkMessage&)
            { log.push_back("time failed " + std::to_string(code)); });
    }

    std::map<std::int32_t, std::string> keys_;

public:
    const EventManager<>::Handler onRouteVerified =
        EventManager<>::Handler::From(this,
                                      [this]
                                      {
                                          log.push_back("SendGetGatewayVerifySuccess");
                                          if (drive)
                                          {
                                              AskForGate();
                                          }
                                      });
    const EventManager<>::Handler onGateVerified =
        EventManager<>::Handler::From(&log,
                                      [this]
                                      {
                                          log.push_back("SendGameServerVerifySuccess");
                                          if (drive)
                                          {
                                              LogIn();
                                          }
                                      });
    const Quillmere::Core::EventsManager::EventHandler onEvent =
        Quillmere::Core::EventsManager::EventHandler::From(
            this, [this](Quillmere::Core::EventData& data) { log.push_back(data.type); });
};

}  // namespace dm::tests::net
