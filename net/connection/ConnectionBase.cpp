/*
 * Drives a connection's life around the transport's DoConnect, DoSend and DoClose. Connect resets
 * the counters and starts the transport, and BeginKeyExchange installs a fresh crypto manager.
 * Until that manager reports success, SendPendingMessage drains only the router's crypto queue.
 * Received bytes enter the router under the receive lock, and Update dispatches from it. Close
 * tears the transport down once per connect but reports every loss.
 */
#include "net/connection/ConnectionBase.h"

#include "core/log/BDebug.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace Drakmoor2::Network
{

// The router reads settings_ rather than the parameter, which has been moved from by then, so
// settings_ has to stay declared before router_.
ConnectionBase::ConnectionBase(NetworkSettings settings)
    : settings_(std::move(settings)),
      router_(std::make_shared<NetMsgRouter>(this, settings_.maxFrameLength, settings_.verificationCode))
{
}

ConnectionBase::~ConnectionBase()
{
    // The router is shared and may already belong to another connection through SetRouter; only an
    // owner pointer that still names this object is cleared, so the router isn't left with a
    // dangling one.
    if (router_ && router_->Owner() == this)
    {
        router_->SetOwner(nullptr);
    }
}

bool ConnectionBase::DoConnect(const std::string& /*ip*/, std::int32_t /*port*/)
{
    return true;
}

ConnectionBase& ConnectionBase::SetAttribute(std::string_view /*name*/, std::int32_t /*value*/)
{
    return *this;
}

ConnectionBase& ConnectionBase::SetAttribute(std::string_view /*name*/, float /*value*/)
{
    return *this;
}

void ConnectionBase::SetRouter(std::shared_ptr<NetMsgRouter> router)
{
    router_ = std::move(router);
    if (router_)
    {
        router_->SetOwner(this);
    }
}

// Returns an owning copy, so a caller can go on using the manager after another thread replaces
// it.
std::shared_ptr<NetCryptoManager> ConnectionBase::crypro() const
{
    std::lock_guard guard(cryptoLock_);
    return crypto_;
}

void ConnectionBase::SetCrypto(std::shared_ptr<NetCryptoManager> crypto)
{
    std::lock_guard guard(cryptoLock_);
    crypto_ = std::move(crypto);
}

void ConnectionBase::Connect(std::uint32_t type, std::string ip, std::int32_t port)
{
    ip_ = std::move(ip);
    port_ = port;
    connectionType_.store(type, std::memory_order_relaxed);
    errorNum_.store(0, std::memory_order_relaxed);
    ping_.store(0, std::memory_order_relaxed);
    rtts_.store(0, std::memory_order_relaxed);
    rttd_.store(0, std::memory_order_relaxed);
    rto_.store(0, std::memory_order_relaxed);
    Connect();
}

void ConnectionBase::Connect()
{
    // A failed attempt leaves the closed flag as it was, while the start callbacks below run
    // either way.
    if (DoConnect(ip_, port_))
    {
        closed_.store(false, std::memory_order_release);
    }
    NotifyStatus(OnStartConnectHandler);
}

void ConnectionBase::ReConnect()
{
    // Calls DoClose directly instead of Close, so the address survives and no closed or lost
    // callbacks run.
    DoClose();
    if (router_)
    {
        router_->Shutdown();
    }
    // The address is passed by value, so Connect moves from a copy and not from ip_ itself.
    Connect(ConnectionType(), ip_, port_);
}

void ConnectionBase::Close(bool lost, EConnectionError error)
{
    // The exchange lets one caller through when several close at once; later ones skip the
    // teardown until a successful connect clears the flag.
    if (!closed_.exchange(true, std::memory_order_acq_rel))
    {
        if (!lost)
        {
            if (router_)
            {
                router_->Shutdown();
            }
            ip_.clear();
            ping_.store(0, std::memory_order_relaxed);
            port_ = 0;
        }
        DoClose();
        NotifyStatus(OnConnectionClosedHandler);
    }
    // Outside the once-only block: a loss seen after the connection is already closed still
    // reaches the router and the callbacks.
    if (lost)
    {
        if (router_)
        {
            router_->NoteConnectionLost();
        }
        BDebug::Log(std::string("Close: ") + ClassName() + ",Closed= " + (Closed() ? "True" : "False") +
                        ", lost= True, type= " + std::to_string(static_cast<std::uint32_t>(error)),
                    BDebug::DebugColor::yellow);
        for (const auto& callback : OnConnectionLostHandler)
        {
            callback(ConnectionType(), error);
        }
    }
    rtts_.store(0, std::memory_order_relaxed);
    rttd_.store(0, std::memory_order_relaxed);
    rto_.store(0, std::memory_order_relaxed);
}

void ConnectionBase::Update()
{
    if (router_)
    {
        router_->Dispatch();
    }
}

void ConnectionBase::SendPendingMessage()
{
    std::lock_guard guard(_lock);
    if (!router_)
    {
        return;
    }
    // The manager is looked up again on each pass, so once the exchange succeeds the next frame
    // comes from the normal queue. An empty queue ends the pump.
    while (Connected())
    {
        const auto crypto = crypro();
        auto message =
            crypto && crypto->isCryptoSuccess() ? router_->GetPendingSend() : router_->GetPendingCryptoSend();
        if (!message)
        {
            return;
        }
        DoSend(*message);
    }
}

void ConnectionBase::ReceiveMessages(DM2System::ByteBuffer& buffer)
{
    std::lock_guard guard(receiveLock_);
    if (router_)
    {
        router_->RecvData(buffer);
    }
}

// Smooths the sample into a mean and a deviation, then sets the timeout to mean + 4 * deviation. A
// first sample of 80 gives 80, 40 and a timeout of 240. With mean 100 and deviation 50, a sample
// of 180 gives mean 110, deviation 55 and timeout 330.
void ConnectionBase::InputRTT(std::int32_t rtt)
{
    // Samples above 10000 are dropped whole, so one extreme value cannot distort the estimate.
    if (rtt > 10000)
    {
        return;
    }
    std::int32_t rtts = rtts_.load(std::memory_order_relaxed);
    std::int32_t rttd = rttd_.load(std::memory_order_relaxed);
    rtts = rtts >= 1 ? static_cast<std::int32_t>(static_cast<float>(rtts) * (1.0F - RTTS_WEIGHT) +
                                                 static_cast<float>(rtt) * RTTS_WEIGHT)
                     : rtt;
    // Uses the mean just updated above, not the previous one; swapping the two steps changes the
    // result.
    rttd = rttd >= 1 ? static_cast<std::int32_t>(static_cast<float>(std::abs(rtts - rtt)) * RTTD_WEIGHT +
                                                 static_cast<float>(rttd) * (1.0F - RTTD_WEIGHT))
                     : rtt / 2;
    // Summed in 64 bits so the cap to MAX_RTO is applied before narrowing.
    const std::int64_t rto = static_cast<std::int64_t>(rtts) + 4LL * rttd;
    rtts_.store(rtts, std::memory_order_relaxed);
    rttd_.store(rttd, std::memory_order_relaxed);
    rto_.store(static_cast<std::int32_t>(std::min<std::int64_t>(rto, MAX_RTO)), std::memory_order_relaxed);
}

void ConnectionBase::HandleException(std::string_view text, bool /*connecting*/) const
{
    BDebug::LogError(text);
}

bool ConnectionBase::BeginKeyExchange()
{
    auto crypto = std::make_shared<NetCryptoManager>(ConnectionType(), settings_,
                                                     [this](std::int32_t step, std::vector<std::uint8_t> body)
                                                     {
                                                         if (router_)
                                                         {
                                                             router_->SendNetCrypto(step, std::move(body));
                                                         }
                                                     });
    // Runs on success: frames held back during the exchange are released first, then the waiting
    // messages are sent.
    crypto->onVerified = [this]
    {
        {
            // Released before SendPendingMessage takes the send lock, so the two locks are never
            // nested here.
            std::lock_guard guard(receiveLock_);
            if (router_)
            {
                router_->ReleaseHeldFrames();
            }
        }
        SendPendingMessage();
    };
    // Installed before step 1 goes out, so ProcessKeyExchange and the send pump find this manager
    // and not that of an earlier attempt.
    SetCrypto(crypto);
    if (!crypto->SendCryptoSetp1())
    {
        Close(true, EConnectionError::ConnectionException);
        return false;
    }
    return true;
}

void ConnectionBase::ProcessKeyExchange(const NetworkMessage& record)
{
    const auto crypto = crypro();
    // With no manager installed the record is ignored; only a rejected one closes the connection.
    if (crypto && !crypto->processNetCrypto(record))
    {
        Close(true, EConnectionError::ConnectionException);
    }
}

void ConnectionBase::NotifyStatus(const std::vector<TypeCallback>& callbacks) const
{
    for (const auto& callback : callbacks)
    {
        callback(ConnectionType());
    }
}

}  // namespace Drakmoor2::Network
