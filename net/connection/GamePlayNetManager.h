#pragma once

#include "net/connection/GameNetManager.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Drakmoor2::DM2Proxy
{

/// The battle connection's manager, one per battle: connects to the configured battle server, logs
/// in once the key exchange is done, and ends the battle through an error box when the connection
/// is lost. Main thread.
class GamePlayNetManager final : public Network::GameNetManager
{
public:
    static constexpr std::int32_t maxReConnectCount = 5;
    static constexpr std::int32_t kLoginRequestId = 116;

    explicit GamePlayNetManager(Network::ConnectionProxy& battleProxy, Network::NetManagerHooks hooks = {});
    ~GamePlayNetManager() override;

    /// The configured battle server (the configuration's battle address and port).
    void SetConfiguredServer(std::string address, std::int32_t port);
    std::string GetServerIP() const override { return battleServerAddress_; }
    std::int32_t GetServerPort() const override { return battleServerPort_; }

    /// Connected and through the key exchange.
    bool IsOnline() const { return connection_.isOnline(); }
    /// The battle server accepted the log-in.
    void HandlerLogin(const std::shared_ptr<Quillmere::Protocol::IMessage>& answer);
    /// Up to five attempts with their progress on screen; then, or while the device has no
    /// network, the box that takes the player back to the hall.
    void ReConnect() override;
    /// A one-button box with the term's text whose button leaves the battle. One box at a time:
    /// further losses of the same session add none.
    void ShowErrorBox(std::string_view term);
    /// Ends the battle network and returns to the hall.
    void PlayServerErrorAndBackHall();
    void Dispose() override;

    bool isLogin() const { return isLogin_; }
    bool isReconnectGamePlay() const { return isReconnectGamePlay_; }

protected:
    const char* ClassName() const override { return "GamePlayNetManager"; }
    /// A verified key exchange ends an outage: the attempts count again from there.
    bool CountsFromVerify() const override { return true; }
    void OnConnectionVerifySuccess(const std::any& payload) override;
    void ConnectionTimeout(const Network::NetworkEvent& event) override;
    void ConnectionClosed(const Network::NetworkEvent& event) override;

private:
    static void BackToHall(std::function<void()> dispose, std::function<void(bool)> quit);

    std::string battleServerAddress_;
    std::int32_t battleServerPort_ = 0;
    bool isLogin_ = false;
    bool isReconnectGamePlay_ = false;
    bool boxShown_ = false;
    /// Cleared when the manager goes: a log-in answer that comes later finds nobody.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace Drakmoor2::DM2Proxy
