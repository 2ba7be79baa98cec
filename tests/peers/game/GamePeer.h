#pragma once

#include "protocol/runtime/IMessage.h"

#include "tests/peers/battle/PingResponder.h"
#include "tests/peers/game/AnswerTable.h"
#include "tests/peers/game/BattleEndpoint.h"
#include "tests/peers/game/GameData.h"
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/PeerFaults.h"
#include "tests/peers/game/answers/Answers.h"
#include "tests/peers/session/SessionPeer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dm::tests::peers::game
{

struct GamePeerOptions
{
    /// The player store (made when missing); ":memory:" keeps nothing past the peer.
    std::filesystem::path store = ":memory:";
    /// Start from an empty store: the file and its log are removed first.
    bool fresh = false;
    /// The sample tables (the JSON sources) and the seed of new roles.
    std::filesystem::path tables = DM_PEER_TABLES_DIR;
    std::filesystem::path seed = DM_PEER_SEED_FILE;
    /// The RSA key the client packages as "public" (PEM); empty: one made afresh for this peer.
    std::filesystem::path keyFile;
    std::string host = "127.0.0.1";
    /// 0: a free port.
    std::uint16_t routePort = 0;
    std::uint16_t gatePort = 0;
    bool operatorOrders = true;
    /// Server time in UTC milliseconds; none: the system clock.
    std::function<std::int64_t()> clock;
};

/// A loopback game server: the route and the gate of the gateway road, each on its own port, with
/// the key exchange, envelope cipher and framing of the session peer, answering every request by its
/// id from the answer table out of a player state kept in SQLite. Each request runs in one store
/// transaction. Scripted faults drop, delay, refuse or cut answers, push messages unasked and end the
/// process mid-request. Each connection is served on its own thread; the public operations may be
/// used from any thread.
class GamePeer
{
public:
    /// Throws StoreError or std::runtime_error (tables, seed, key, sockets) when it cannot start.
    explicit GamePeer(GamePeerOptions options, AnswerTable answers = StandardAnswers());
    ~GamePeer();
    GamePeer(const GamePeer&) = delete;
    GamePeer& operator=(const GamePeer&) = delete;

    const std::string& Host() const { return options_.host; }
    std::uint16_t RoutePort() const { return routePort_; }
    std::uint16_t GatePort() const { return gatePort_; }
    /// The battle servers' ping port the battle link names, and the pings it answered.
    std::uint16_t PingPort() const { return ping_->Port(); }
    int PingsAnswered() const { return ping_->PingsSeen(); }
    /// The battle endpoint (UDP) the match service's hand-over (144) names; it shares the peer's key
    /// file, so a peer without one has a battle key of its own that no client is given.
    BattleEndpoint& Battle() { return *battle_; }
    const std::string& ClientPublicKey() const { return session_.ClientPublicKey(); }

    PeerFaults& Faults() { return faults_; }
    GameStore& Store() { return *store_; }
    const GameData& Data() const { return data_; }

    /// Sent unasked to every connection with a role logged in (roleId 0), or to that role's.
    void Push(std::int32_t id, const Quillmere::Protocol::IMessage& body, std::int64_t roleId = 0);
    /// The payment service's verdict on a store purchase of `roleId`: granted in one transaction (once per
    /// receipt) and pushed as the purchase result (410) to that role's connections. The result type.
    std::int32_t GrantStorePurchase(std::int64_t roleId, const StorePurchase& purchase);
    /// Closes every open connection, as a lost network would.
    void DropConnections();

    /// The ids of the requests that reached the answers, in arrival order.
    std::vector<std::int32_t> Requests() const;
    bool WaitForRequests(std::size_t count, int timeoutMs) const;
    int OpenConnections() const;

    /// The process exit status of a scripted crash.
    static constexpr int kCrashStatus = 86;

private:
    struct Connection;
    using Raw = SessionPeer::Raw;

    void Listen(int& fd, std::uint16_t& port, std::uint16_t wanted);
    void Accept();
    void Serve(const std::shared_ptr<Connection>& connection);
    std::vector<Raw> Dispatch(const Raw& request);
    Raw Answered(const Raw& request, const Answer& answer) const;
    Raw Pushed(std::int32_t id, const Quillmere::Protocol::IMessage& body) const;
    void QueuePushes(Connection& connection, std::int32_t after);

    /// The connection whose request is being answered, on its own thread.
    static thread_local Connection* current_;

    GamePeerOptions options_;
    AnswerTable answers_;
    GameData data_;
    std::unique_ptr<GameStore> store_;
    PeerSettings settings_;
    PeerFaults faults_;
    SessionPeer session_;
    int routeFd_ = -1;
    int gateFd_ = -1;
    std::uint16_t routePort_ = 0;
    std::uint16_t gatePort_ = 0;
    std::unique_ptr<PingResponder> ping_;
    std::unique_ptr<BattleEndpoint> battle_;
    std::atomic<bool> stop_{false};
    /// A trickle fault met: every connection sends one byte a second from then on.
    std::atomic<bool> trickling_{false};
    std::thread acceptor_;

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::list<std::shared_ptr<Connection>> connections_;  // guarded by lock_
    std::vector<std::int32_t> requests_;                  // guarded by lock_
};

}  // namespace dm::tests::peers::game
