#pragma once

#include "net/connection/GameNetManager.h"
#include "net/connection/RCxRouteRespondData.h"
#include "net/connection/RouteGuard.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Core
{
class EventData;
}

namespace Drakmoor2::Network
{

/// How leaving the account went on the wire.
enum class LogoutResult : std::uint8_t
{
    Answered,  ///< the game server confirmed the log-out
    Failed,    ///< it answered with a failure, or the connection was lost first
    TimedOut,  ///< no answer in time: closed anyway
    NotSent,   ///< no verified gateway to send it on: closed at once
};

/// The gateway's manager: the configured route server first, then the gate of the route answer;
/// up to three reconnects after a loss, with their progress on screen; the two verification
/// events of the log-in road. Main thread.
class GameHallNetManager final : public GameNetManager
{
public:
    static constexpr std::int32_t MAX_CONNECTION_COUNT = 3;
    /// How long leaving the account waits for the server's log-out answer by default.
    static constexpr std::int64_t LOGOUT_TIMEOUT = 3000;
    static constexpr std::int32_t LOGOUT_REQUEST_ID = 405;

    using LogoutDone = std::function<void(LogoutResult result, std::int32_t resultCode)>;

    /// The one manager, once `Create` made it; null before.
    static GameHallNetManager* instance();
    /// Makes the process's manager over the gateway proxy (replacing any earlier one).
    static GameHallNetManager& Create(ConnectionProxy& gatewayProxy, NetManagerHooks hooks = {},
                                      RouteGuardSettings guard = {});
    static void DestroyInstance();

    GameHallNetManager(ConnectionProxy& gatewayProxy, NetManagerHooks hooks, RouteGuardSettings guard);
    ~GameHallNetManager() override;

    /// The configured route server, used while no route data is stored.
    void SetConfiguredServer(std::string address, std::int32_t port);
    /// Stores the route answer; refused (false, logged, nothing stored) when its gate is not an
    /// acceptable address. None forgets it.
    bool SetRCxRouteRespondData(std::optional<RCxRouteRespondData> data);
    const std::optional<RCxRouteRespondData>& RouteData() const { return _gateway; }
    /// True when the route answer's HTTP root may replace the configured one.
    bool AcceptHttpUrl(const std::string& url) const;
    /// A hop to another route server: false (logged) for a hostile address or past the hop limit.
    bool ConnectRoute(const std::string& address, std::int32_t port);

    static std::string GetwayIP(const RCxRouteRespondData& data);
    std::string GetServerIP() const override;
    std::int32_t GetServerPort() const override;
    /// A fresh connect of the log-in road (not a reconnect).
    void Connect() override;
    using GameNetManager::Connect;
    void ReConnect() override;
    /// Dropped without callback when no connection is up.
    void SendMsg(std::int32_t messageId, const Quillmere::Protocol::IMessage& message,
                 SuccessCallback success = {}, FailCallback fail = {}) override;
    bool Chcek() const;
    /// Verified, and verified at the gate of the stored route answer.
    bool IsGatewayOnline() const;
    void Dispose() override;

    /// Leaving the account: the log-out request goes out first, and the connections close (as a
    /// requested close, "TcpNetToNoConnect") on its answer or once the time-out passed; then `done`
    /// hears how it went. The next log-in road starts from the configured route server. No
    /// reconnect is tried meanwhile. A second call while one is under way just waits for it.
    void Logout(LogoutDone done = {});
    bool LoggingOut() const { return logoutDeadline_ != 0; }
    void SetLogoutTimeout(std::int64_t milliseconds) { logoutTimeout_ = milliseconds; }
    /// The once-a-second check of the log-out time-out (on the second ticker; tests may call it).
    void CheckLogoutTimeOut();

protected:
    const char* ClassName() const override { return "GameHallNetManager"; }
    void OnConnectionVerifySuccess(const std::any& payload) override;
    void ConnectionTimeout(const NetworkEvent& event) override;
    void ConnectionClosed(const NetworkEvent& event) override;

private:
    void ToReconnect(Quillmere::Core::EventData& data);
    void Track(const NetworkEvent& event) const;
    void FinishLogout(LogoutResult result, std::int32_t resultCode);

    std::optional<RCxRouteRespondData> _gateway;
    RouteGuard guard_;
    std::string serverAddress_;
    std::int32_t serverPort_ = 0;
    std::int64_t logoutTimeout_ = LOGOUT_TIMEOUT;
    /// UTC ms when a log-out under way gives up waiting; 0 when none is.
    std::int64_t logoutDeadline_ = 0;
    std::vector<LogoutDone> logoutDone_;
    /// Held while a log-out waits; its answer callbacks do nothing once it is gone.
    std::shared_ptr<int> logoutToken_;
};

}  // namespace Drakmoor2::Network
