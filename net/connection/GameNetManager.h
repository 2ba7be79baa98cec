#pragma once

#include "net/connection/ConnectionProxy.h"
#include "net/connection/GameNetState.h"
#include "net/connection/NetManagerHooks.h"
#include "net/connection/NetworkEvent.h"
#include "net/connection/ReconnectCounter.h"

#include <any>
#include <cstdint>
#include <map>
#include <string>

namespace Drakmoor2::Network
{

/// The common owner of one connection: where it connects, a handler map mirrored into the router,
/// reconnect attempts and the reactions to connection events. Main thread.
class GameNetManager
{
public:
    static constexpr std::int64_t TIME_DELAY = 300000;

    GameNetManager(ConnectionProxy& connection, EConnection type, std::int32_t maxReconnects,
                   NetManagerHooks hooks);
    virtual ~GameNetManager();
    GameNetManager(const GameNetManager&) = delete;
    GameNetManager& operator=(const GameNetManager&) = delete;

    /// Keeps the first handler of an id; a second one is logged and dropped.
    void RegisterNetworkHandler(std::int32_t messageId, NetMsgRouter::Handler handler);
    void RegisterErrorHandler(std::int32_t messageId, NetMsgRouter::ErrorHandler handler);
    void UnRegisterNetworkHandler(std::int32_t messageId);
    void UnRegisterErrorHandler(std::int32_t messageId);

    /// Connects to this manager's server.
    virtual void Connect();
    void ConnectAddress(const std::string& address, std::int32_t port) { Connect(address, port); }
    virtual void Connect(const std::string& address, std::int32_t port);
    virtual void ReConnect();
    void Close();
    virtual void SendMsg(std::int32_t messageId, const Quillmere::Protocol::IMessage& message,
                         SuccessCallback success = {}, FailCallback fail = {});
    virtual std::string GetServerIP() const = 0;
    virtual std::int32_t GetServerPort() const = 0;
    /// Paused: the receive time-out grows by TIME_DELAY; resumed: it counts again from now.
    void OnPause(bool paused);
    virtual void Dispose();

    ConnectionProxy& Connection() const { return connection_; }
    GameNetState State() const { return gameNetState_; }
    std::int32_t ReconnectCount() const { return counter_.Count(); }

protected:
    virtual const char* ClassName() const = 0;
    virtual void OnConnected(const std::any& payload);
    virtual void OnConnectionVerifySuccess(const std::any& payload);
    /// Whether a verified key exchange ends an outage (the reconnect count starts again).
    virtual bool CountsFromVerify() const = 0;
    void OnConnectionLost(const std::any& payload);
    virtual void ConnectionTimeout(const NetworkEvent& event);
    virtual void ConnectionClosed(const NetworkEvent& event);
    bool Mine(const std::any& payload, NetworkEvent* out = nullptr) const;
    void Log(const std::string& text) const;

    ConnectionProxy& connection_;
    const EConnection connectionType_;
    NetManagerHooks hooks_;
    ReconnectCounter counter_;
    GameNetState gameNetState_ = GameNetState::None;

private:
    void HandleEncryptMessage(const NetworkMessage& message);

    std::map<std::int32_t, NetMsgRouter::Handler> _typeHandlers;
    std::map<std::int32_t, NetMsgRouter::ErrorHandler> _errorHandlers;
    bool disposed_ = false;
};

}  // namespace Drakmoor2::Network
