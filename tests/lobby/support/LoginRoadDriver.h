#pragma once

#include "tests/lobby/support/LobbyHarness.h"
#include "tests/peers/game/GamePeer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Drakmoor2::Network
{
class ConnectionProxy;
class TCPAsyncConnection;
}  // namespace Drakmoor2::Network

namespace dm::tests::lobby
{

class WholeLobby;

/// The lobby's log-in road against an in-process game peer over loopback TCP: the gateway stack, the
/// player and log-in systems started as the start object starts them, the windows the road opened, and
/// the lobby's window layer in the calling thread. Its local files live in a folder of its own. One at a
/// time (the gateway manager and the systems are one per process).
class LoginRoadDriver
{
public:
    /// The guest's device id, which is its token.
    static constexpr const char* kToken = "guest-device-7f3a9c2e5b1d";

    /// `peer`: how the game peer runs (by default in memory, keeping nothing past it).
    explicit LoginRoadDriver(std::filesystem::path data, peers::game::GamePeerOptions peer = {});
    ~LoginRoadDriver();
    LoginRoadDriver(const LoginRoadDriver&) = delete;
    LoginRoadDriver& operator=(const LoginRoadDriver&) = delete;

    peers::game::GamePeer& Peer() { return *peer_; }
    LobbyHarness& Harness() { return *harness_; }
    const std::filesystem::path& Data() const { return data_; }
    /// How long a request may wait for its answer (the network's own time-out).
    void SetRequestTimeout(std::int64_t ms) { requestTimeoutMs_ = ms; }
    /// The next LogIn starts every feature system as the start object does, so each chain step goes
    /// through its feature's own sender (by default only the player and log-in systems run).
    void UseWholeLobby() { wholeLobby_ = true; }

    /// Starts the road as a guest whose agreement is current; true once every start-up answer arrived,
    /// false when `until` held first or the time ran out.
    bool LogIn(int timeoutMs = 5000, std::function<bool()> until = {});
    /// Turns of the main thread until `done` (asked once a turn: it may act); false past the time.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs);
    /// Presses OK on the shown message box once it takes input.
    bool PressOk();
    bool Opened(std::string_view window) const;
    bool Entered() const { return entered_; }
    /// Starts another pass of the road on the same connection (the route answer is held).
    void Reconnect();
    /// Ends the client's connection and its log-in and player systems, and starts the peer again from its
    /// store, as a restart of both would; LogIn then walks the road anew.
    void Restart();

private:
    void CloseClient();

    std::filesystem::path data_;
    peers::game::GamePeerOptions options_;
    std::unique_ptr<LobbyHarness> harness_;
    std::unique_ptr<peers::game::GamePeer> peer_;
    std::shared_ptr<Drakmoor2::Network::TCPAsyncConnection> connection_;
    std::unique_ptr<Drakmoor2::Network::ConnectionProxy> proxy_;
    std::vector<std::string> windows_;
    std::int64_t requestTimeoutMs_ = 15000;
    bool wholeLobby_ = false;
    std::unique_ptr<WholeLobby> start_;
    bool entered_ = false;
    bool subscribed_ = false;
};

}  // namespace dm::tests::lobby
