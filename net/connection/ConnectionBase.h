#pragma once

#include "net/buffer/ByteBuffer.h"
#include "net/connection/EConnection.h"
#include "net/frame/IRouterOwner.h"
#include "net/frame/NetCryptoManager.h"
#include "net/frame/NetMsgRouter.h"
#include "net/frame/NetOutMessage.h"
#include "net/frame/NetworkSettings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Drakmoor2::Network
{

/// The transport-neutral connection: address and state, status callbacks, the send pump that hands
/// the transport one frame at a time under the send lock, the entry for received bytes, the key
/// exchange of each connect attempt, and a round-trip estimator.
///
/// Threads: Connect, a requested Close, the key-exchange steps and Update run on the main thread.
/// ReceiveMessages runs on the transport's receiving thread under the receive lock. A lost Close may
/// come from any thread. Status callbacks run on the thread that saw the event; receivers move what
/// the main thread needs there themselves.
/// Lock order: transport completion lock -> receive lock -> queue locks; send lock -> queue locks.
class ConnectionBase : public IRouterOwner
{
public:
    using TypeCallback = std::function<void(std::uint32_t connectionType)>;
    using LostCallback = std::function<void(std::uint32_t connectionType, EConnectionError error)>;

    static constexpr float RTTS_WEIGHT = 0.125F;
    static constexpr float RTTD_WEIGHT = 0.25F;
    static constexpr std::int32_t MAX_RTO = 2147483647;

    explicit ConnectionBase(NetworkSettings settings = {});
    ~ConnectionBase() override;
    ConnectionBase(const ConnectionBase&) = delete;
    ConnectionBase& operator=(const ConnectionBase&) = delete;

    // Callback lists; fill them before connecting.
    std::vector<TypeCallback> OnConnectedHandler;
    std::vector<LostCallback> OnConnectionLostHandler;
    std::vector<TypeCallback> OnConnectionClosedHandler;
    std::vector<TypeCallback> OnReceivedHandler;
    std::vector<TypeCallback> OnSentHandler;
    std::vector<TypeCallback> OnStartConnectHandler;

    // Virtual operations of a transport.
    virtual bool Connected() const { return true; }
    virtual std::int32_t RealRto() const { return 0; }
    virtual bool DoConnect(const std::string& ip, std::int32_t port);
    virtual ConnectionBase& SetAttribute(std::string_view name, std::int32_t value);
    virtual ConnectionBase& SetAttribute(std::string_view name, float value);
    virtual void DoClose() = 0;
    virtual void Update();
    virtual void DoSend(NetOutMessage& message) = 0;
    virtual void SendPendingMessage() override;
    virtual float GetPacketLossRate() const { return 0.0F; }

    void Connect(std::uint32_t type, std::string ip, std::int32_t port);
    void Connect();
    void ReConnect();
    /// A requested close (lost false) drops queues, pending callbacks and the address; a loss keeps
    /// them for the reconnect and raises the lost callbacks every time.
    void Close(bool lost, EConnectionError error);
    /// Receiving thread: every whole frame of the buffer goes to the router.
    void ReceiveMessages(DM2System::ByteBuffer& buffer);
    void InputRTT(std::int32_t rtt);
    void HandleException(std::string_view text, bool connecting = false) const;

    /// Main thread: a fresh key exchange for this connect attempt, step 1 queued. False (and the
    /// connection lost) when the packaged key is unusable.
    bool BeginKeyExchange();
    /// Main thread: one step answer; an answer that cannot continue closes the connection as lost.
    void ProcessKeyExchange(const NetworkMessage& record);

    std::uint32_t ConnectionType() const { return connectionType_.load(std::memory_order_relaxed); }
    const std::string& IP() const { return ip_; }
    std::int32_t Port() const { return port_; }
    bool Closed() const { return closed_.load(std::memory_order_acquire); }
    std::uint32_t Configure() const { return configure_; }
    void SetConfigure(std::uint32_t configure) { configure_ = configure; }
    const NetworkSettings& Settings() const { return settings_; }

    NetMsgRouter* Router() const { return router_.get(); }
    std::shared_ptr<NetMsgRouter> SharedRouter() const { return router_; }
    /// Takes the router over (its owner becomes this connection).
    void SetRouter(std::shared_ptr<NetMsgRouter> router);

    std::shared_ptr<NetCryptoManager> crypro() const;
    void SetCrypto(std::shared_ptr<NetCryptoManager> crypto);

    std::int32_t ErrorNum() const { return errorNum_.load(std::memory_order_relaxed); }
    std::int32_t Ping() const { return ping_.load(std::memory_order_relaxed); }
    void SetPing(std::int32_t ping) { ping_.store(ping, std::memory_order_relaxed); }
    std::int32_t RTTS() const { return rtts_.load(std::memory_order_relaxed); }
    std::int32_t RTTD() const { return rttd_.load(std::memory_order_relaxed); }
    std::int32_t RTO() const { return rto_.load(std::memory_order_relaxed); }

    // IRouterOwner.
    std::uint32_t RouterConnectionType() const override { return ConnectionType(); }
    bool RouterOwnerClosed() const override { return Closed(); }
    std::shared_ptr<NetCryptoManager> RouterCrypto() const override { return crypro(); }
    bool HoldsEveryEarlyFrame() const override { return false; }
    void ReportFailure(std::string_view text) override { HandleException(text); }
    void CloseOnBadInput() override { Close(true, EConnectionError::ConnectionTimeout); }
    void CountErrorAnswer() override { errorNum_.fetch_add(1, std::memory_order_relaxed); }

protected:
    void NotifyStatus(const std::vector<TypeCallback>& callbacks) const;
    /// The class name in log lines.
    virtual const char* ClassName() const { return "ConnectionBase"; }

private:
    const NetworkSettings settings_;
    std::atomic<std::uint32_t> connectionType_{0};
    std::string ip_;
    std::int32_t port_ = 0;
    std::atomic<bool> closed_{false};
    std::uint32_t configure_ = 0;
    std::shared_ptr<NetMsgRouter> router_;

    mutable std::mutex cryptoLock_;
    std::shared_ptr<NetCryptoManager> crypto_;  // guarded by cryptoLock_

    std::recursive_mutex _lock;  // the send pump
    std::mutex receiveLock_;     // the router's receive side

    std::atomic<std::int32_t> errorNum_{0};
    std::atomic<std::int32_t> ping_{0};
    std::atomic<std::int32_t> rtts_{0};
    std::atomic<std::int32_t> rttd_{0};
    std::atomic<std::int32_t> rto_{0};
};

}  // namespace Drakmoor2::Network
