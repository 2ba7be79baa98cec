#pragma once

#include "net/connection/ConnectionBase.h"
#include "net/connection/ConnectionTime.h"
#include "net/connection/EConnection.h"
#include "net/connection/NetWorkState.h"
#include "net/connection/PingMap.h"
#include "net/frame/MessageCallBack.h"
#include "net/frame/NetMsgRouter.h"

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::Core
{
class EventData;
}

namespace Drakmoor2::Network
{

/// What the rest of the program holds for one connection: survives every reconnect of it, keeps
/// the gateway alive (ping after 2 s without one, lost after 12 s without a whole frame, plus the
/// pause allowance, or 10 s after the connect without a finished key exchange), turns status
/// callbacks into main-thread connection events, starts the key exchange and forwards sends and
/// handler registrations to the router.
/// Threads: status callbacks arrive on socket threads; everything else runs on the main thread.
/// Status callbacks may still run until the connection's transport thread has ended: the proxy
/// should be the connection's last owner, which it releases first when it goes.
class ConnectionProxy
{
public:
    static constexpr std::int64_t RECEIVE_MAX_TIMEOUT = 60000;
    static constexpr std::int64_t SEND_MAX_TIMEOUT = 2000;
    static constexpr std::int64_t RECEIVE_TIMEOUT = 12000;
    /// How long a gateway connect may take from the connect to the end of its key exchange.
    static constexpr std::int64_t KEY_EXCHANGE_TIMEOUT = 10000;

    using MessageArrival =
        std::function<void(ConnectionProxy& sender, std::uint16_t sequenceId, const NetworkMessage& message)>;

    ConnectionProxy(EConnection type, std::shared_ptr<ConnectionBase> connection);
    ~ConnectionProxy();
    ConnectionProxy(const ConnectionProxy&) = delete;
    ConnectionProxy& operator=(const ConnectionProxy&) = delete;

    /// Raised on the main thread after each dispatched message.
    std::vector<MessageArrival> EVENT_MESSAGE_ARRIVAL;

    void CloseConnection();
    /// Closes what is open, then connects the connection to the address.
    void Connect(const std::string& address, std::int32_t port);
    void Dispose();
    bool isConnected() const;
    /// Connected and through the key exchange.
    bool isOnline() const;
    bool isClose() const;
    void SendPing();
    void SendNetCrypto(std::int32_t step, std::vector<std::uint8_t> body);
    void RegisterNetworkHandler(std::int32_t messageId, NetMsgRouter::Handler handler);
    void UnRegisterNetworkHandler(std::int32_t messageId);
    void RegisterErrorNetworkHandler(std::int32_t messageId, NetMsgRouter::ErrorHandler handler);
    void UnRegisterErrorNetworkHandler(std::int32_t messageId);
    void Clear();
    /// Dropped without callback while the connection is closed.
    void SendMessage(std::int32_t messageId, const Quillmere::Protocol::IMessage& message,
                     SuccessCallback success = {}, FailCallback fail = {},
                     FailureNotice notice = FailureNotice::Announce);
    void OnUpdate() {}

    void SetLastReceiveDelayTime(std::int64_t milliseconds);
    void SetLastReceiveTime(std::int64_t steadyMilliseconds);

    ConnectionBase* Connection() const { return connection_.get(); }
    ConnectionTime* GetConnectionTime() const { return connectionTime_.get(); }
    EConnection ConnectionType() const { return connectionType_; }
    NetWorkState State() const;

    /// The once-a-second keep-alive (on the second ticker; tests may call it directly).
    void CheckTimeOut();

private:
    void OnInit();
    void OnDestroy();
    bool Mine(std::uint32_t type) const { return type == static_cast<std::uint32_t>(connectionType_); }
    void SetState(NetWorkState state);

    // Status callbacks (any thread).
    void OnConnected(std::uint32_t type);
    void OnClosed(std::uint32_t type);
    void OnConnectionLost(std::uint32_t type, EConnectionError error);
    void OnReceiveSuccess(std::uint32_t type);
    void OnStartConnect(std::uint32_t type);
    void OnMessagePing(const NetworkMessage& message);
    void OnMessagePingSend(const Com::Quillmere::Framework::Protocol::Msg::RawMessage& raw);
    void OnMessageDispatched(const NetworkMessage& message);

    // Main-thread events.
    void ConnectionConnected(const std::any& payload);
    void ConnectionVerifySuccess(const std::any& payload);
    void ConnectionNoConnect(Quillmere::Core::EventData& data);

    const EConnection connectionType_;
    std::shared_ptr<ConnectionBase> connection_;
    std::unique_ptr<ConnectionTime> connectionTime_;
    PingMap m_pingMap;
    /// Cleared on destroy: the hooks left in the connection's callback lists then do nothing.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace Drakmoor2::Network
