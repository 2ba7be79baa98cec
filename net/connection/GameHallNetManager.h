#pragma once

#include "net/connection/GameNetManager.h"
#include "net/connection/RCxRouteRespondData.h"
#include "net/connection/RouteGuard.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillmere::Core
{
class EventData;
}

namespace Drakmoor2::Network
{

/// The gateway's manager: the configured route server first, then the gate of the route answer;
/// up to three reconnects after a loss, with their progress on screen; the two verification
/// events of the log-in road. Main thread.
class GameHallNetManager final : public GameNetManager
{
public:
    static constexpr std::int32_t MAX_CONNECTION_COUNT = 3;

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

protected:
    const char* ClassName() const override { return "GameHallNetManager"; }
    void OnConnectionVerifySuccess(const std::any& payload) override;
    void ConnectionTimeout(const NetworkEvent& event) override;
    void ConnectionClosed(const NetworkEvent& event) override;

private:
    void ToReconnect(Quillmere::Core::EventData& data);
    void Track(const NetworkEvent& event) const;

    std::optional<RCxRouteRespondData> _gateway;
    RouteGuard guard_;
    std::string serverAddress_;
    std::int32_t serverPort_ = 0;
};

}  // namespace Drakmoor2::Network
