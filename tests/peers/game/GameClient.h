#pragma once

#include "core/events/EventManager.h"

#include "protocol/runtime/IMessage.h"

#include "net/connection/ConnectionProxy.h"
#include "net/connection/GameHallNetManager.h"
#include "net/connection/TCPAsyncConnection.h"
#include "net/frame/NetworkMessage.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dm::tests::peers::game
{

/// A body of given bytes under any id: what a broken or hostile client would send.
class RawBody final : public Quillmere::Protocol::IMessage
{
public:
    explicit RawBody(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    bool MergeFrom(google::protobuf::io::CodedInputStream&) override { return false; }
    void WriteTo(google::protobuf::io::CodedOutputStream& output) const override;
    std::int32_t CalculateSize() const override { return static_cast<std::int32_t>(bytes_.size()); }
    std::uint8_t* WriteToArray(std::uint8_t* target) const override;
    nlohmann::ordered_json GetJson() const override;

private:
    std::vector<std::uint8_t> bytes_;
};

/// The client's own gateway stack (connection, proxy, gateway manager, the lobby message factory) on
/// loopback, for tests and benchmarks that talk to a game peer: it walks the road to the gate and logs
/// in, then sends requests through `ILGameNetwork` and waits for their answers. Everything runs on the
/// calling thread; one at a time (the gateway manager is one per process).
class GameClient
{
public:
    /// The answer to one request: its body, or the failure code; `answered` false when none came.
    struct Reply
    {
        bool answered = false;
        std::int32_t code = 0;
        std::shared_ptr<Quillmere::Protocol::IMessage> body;

        template <class T>
        const T* As() const
        {
            return dynamic_cast<const T*>(body.get());
        }
    };

    /// `publicKey`: the key the peer's route and gate use (GamePeer::ClientPublicKey).
    GameClient(std::string host, std::int32_t routePort, std::string publicKey);
    ~GameClient();
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    /// Route, gate and log-in as a guest (login type 1) holding `token`; false when the road did not
    /// end logged in within `timeoutMs`.
    bool LogIn(const std::string& token, std::int32_t loginType = 1, int timeoutMs = 5000);
    std::int64_t RoleId() const { return roleId_; }
    /// Log-ins ask the server to skip the novice guide, as the lobby's developer switch does.
    bool skipGuide = false;
    bool Created() const { return created_; }
    /// The last log-in answer; null before one arrived.
    const std::shared_ptr<Quillmere::Protocol::IMessage>& LoginAnswer() const { return loginAnswer_; }
    /// What happened on the road, in order ("route", "gate", "login <code>").
    const std::vector<std::string>& Road() const { return road_; }

    /// Sends through the lobby's network facade and waits for the answer.
    Reply Request(std::int32_t id, const Quillmere::Protocol::IMessage& message, int timeoutMs = 5000);
    /// Keeps the pushes of an id: they gather in `Pushes(id)`.
    void Listen(std::int32_t id);
    const std::vector<Drakmoor2::Network::NetworkMessage>& Pushes(std::int32_t id) { return pushes_[id]; }

    /// One turn of the main thread: network events, then the connection's received records.
    void Pump();
    /// Pumps until `done` or the time-out (real time); false on time-out.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = 5000);
    bool Online() const;
    Drakmoor2::Network::GameHallNetManager& Hall();
    /// Closes the connection as a log-out would not: the next LogIn starts from the route again.
    void Disconnect();

private:
    void AskForGate();
    void SendLogIn();

    std::string host_;
    std::int32_t routePort_;
    std::string publicKey_;
    std::shared_ptr<Drakmoor2::Network::TCPAsyncConnection> connection_;
    std::unique_ptr<Drakmoor2::Network::ConnectionProxy> proxy_;
    std::string token_;
    std::int32_t loginType_ = 1;
    std::int64_t roleId_ = 0;
    bool created_ = false;
    std::shared_ptr<Quillmere::Protocol::IMessage> loginAnswer_;
    std::optional<std::int32_t> loginResult_;
    std::vector<std::string> road_;
    std::map<std::int32_t, std::vector<Drakmoor2::Network::NetworkMessage>> pushes_;
    EventManager<>::Handler onRouteVerified_;
    EventManager<>::Handler onGateVerified_;
};

}  // namespace dm::tests::peers::game
