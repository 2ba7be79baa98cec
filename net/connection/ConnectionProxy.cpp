/*
 * Ties one long-lived connection to the rest of the program by hooking its status callbacks, the
 * shared event managers and the second ticker. A connect runs from Connect through the transport's
 * callbacks to OnConnected, whose event brings ConnectionConnected to start the key exchange; the
 * finished exchange raises the event on which ConnectionVerifySuccess ends the deadline.
 * CheckTimeOut asks the shared ConnectionTime record what to do, and the callbacks feed that
 * record. OnDestroy must run before the connection is released, because it still clears the
 * router.
 */
#include "net/connection/ConnectionProxy.h"

#include "core/events/EventManager.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"

#include "net/connection/NetEventManager.h"
#include "net/connection/NetworkEvent.h"

#include <exception>

namespace Drakmoor2::Network
{

namespace
{

// The keep-alive counts on the monotonic clock: moving the device's clock must not close or keep
// a connection.
std::int64_t Now()
{
    return Drakmoor2::Tools::TimeTool::SteadyNowMillisec();
}

// Null when the payload is empty or holds another type: the pointer form of any_cast does not
// throw, so handlers test the result.
const NetworkEvent* AsEvent(const std::any& payload)
{
    return std::any_cast<NetworkEvent>(&payload);
}

}  // namespace

// `connection` must not be null: OnInit dereferences it at once.
ConnectionProxy::ConnectionProxy(EConnection type, std::shared_ptr<ConnectionBase> connection)
    : connectionType_(type), connection_(std::move(connection))
{
    OnInit();
}

ConnectionProxy::~ConnectionProxy()
{
    OnDestroy();
    // Let go of the connection while every member is still alive: when this was its last owner, its
    // transport thread ends here, after any status callback it was still running.
    connection_.reset();
}

void ConnectionProxy::OnInit()
{
    // Every hook checks that the proxy is still there: the connection's lists cannot drop one entry.
    const auto alive = alive_;
    // Wraps a hook so that it runs only while the flag is set. The flag is held by shared pointer,
    // so testing it is valid even after the proxy has gone, when the hook's own `this` is not.
    auto guard = [alive](auto fn)
    {
        return [alive, fn](auto&&... args)
        {
            if (alive->load())
            {
                fn(std::forward<decltype(args)>(args)...);
            }
        };
    };
    ConnectionBase& c = *connection_;
    c.OnConnectedHandler.push_back(guard([this](std::uint32_t t) { OnConnected(t); }));
    c.OnConnectionClosedHandler.push_back(guard([this](std::uint32_t t) { OnClosed(t); }));
    c.OnConnectionLostHandler.push_back(
        guard([this](std::uint32_t t, EConnectionError e) { OnConnectionLost(t, e); }));
    c.OnSentHandler.push_back(guard([](std::uint32_t) {}));
    c.OnReceivedHandler.push_back(guard([this](std::uint32_t t) { OnReceiveSuccess(t); }));
    if (NetMsgRouter* router = c.Router())
    {
        router->OnMessageDispatchedHandler.push_back(
            guard([this](const NetworkMessage& m) { OnMessageDispatched(m); }));
        router->OnMessagePingHandler.push_back(guard([this](const NetworkMessage& m) { OnMessagePing(m); }));
        router->OnMessagePingSendHandler.push_back(guard(
            [this](const Com::Quillmere::Framework::Protocol::Msg::RawMessage& r) { OnMessagePingSend(r); }));
    }
    c.OnStartConnectHandler.push_back(guard([this](std::uint32_t t) { OnStartConnect(t); }));

    // Made before the events and the ticker are registered below, because their handlers read and
    // write it.
    connectionTime_ = std::make_unique<ConnectionTime>(SEND_MAX_TIMEOUT, RECEIVE_TIMEOUT);

    NetEventManager& events = NetEventManager::Instance();
    events.Register(NetworkEvent::CONNECTION_CONNECTED,
                    NetEventManager::ParamHandler::Bind<&ConnectionProxy::ConnectionConnected>(this));
    events.Register(NetworkEvent::CONNECTION_VERIFY_SUCCESS,
                    NetEventManager::ParamHandler::Bind<&ConnectionProxy::ConnectionVerifySuccess>(this));
    Quillmere::Core::EventsManager::Subscrib(
        "TcpNetToNoConnect",
        Quillmere::Core::EventsManager::EventHandler::Bind<&ConnectionProxy::ConnectionNoConnect>(this));
    SecondTicker::AddHandler(Quillmere::Core::Action::Bind<&ConnectionProxy::CheckTimeOut>(this));
}

void ConnectionProxy::OnDestroy()
{
    // Dispose and the destructor both come here; the exchange lets only the first one through.
    if (!alive_->exchange(false))
    {
        return;
    }
    NetEventManager& events = NetEventManager::Instance();
    // Removal builds the same bindings again, so each one here must match one made in OnInit.
    events.UnRegister(NetworkEvent::CONNECTION_CONNECTED,
                      NetEventManager::ParamHandler::Bind<&ConnectionProxy::ConnectionConnected>(this));
    events.UnRegister(NetworkEvent::CONNECTION_VERIFY_SUCCESS,
                      NetEventManager::ParamHandler::Bind<&ConnectionProxy::ConnectionVerifySuccess>(this));
    Quillmere::Core::EventsManager::UnSubscrib(
        "TcpNetToNoConnect",
        Quillmere::Core::EventsManager::EventHandler::Bind<&ConnectionProxy::ConnectionNoConnect>(this));
    SecondTicker::RemoveHandler(Quillmere::Core::Action::Bind<&ConnectionProxy::CheckTimeOut>(this));
    Clear();
}

void ConnectionProxy::SetState(NetWorkState state)
{
    connectionTime_->connectState = state;
}

NetWorkState ConnectionProxy::State() const
{
    return connectionTime_->connectState.load();
}

void ConnectionProxy::Connect(const std::string& address, std::int32_t port)
{
    // Closed before the state is set, so that a NoConnect reported during the close does not
    // overwrite Connecting.
    connection_->Close(false, EConnectionError::None);
    SetState(NetWorkState::Connecting);
    // The record is filled in before the transport starts, since its callbacks may come from a
    // socket thread. The silence of the previous connection must not count against this one. A
    // gateway connect at 50000 has until 60000 for its key exchange; the battle connection gets 0,
    // as CheckTimeOut does not watch it.
    connectionTime_->lastReceiveTime = Now();
    connectionTime_->keyExchangeDeadline =
        connectionType_ == EConnection::Gateway ? Now() + KEY_EXCHANGE_TIMEOUT : 0;
    connection_->Connect(static_cast<std::uint32_t>(connectionType_), address, port);
}

void ConnectionProxy::CloseConnection()
{
    connection_->Close(false, EConnectionError::None);
}

void ConnectionProxy::Dispose()
{
    // Closes while the hooks are still live, so status reported during the close is passed on;
    // OnDestroy then silences them. The connection object is kept until the destructor.
    CloseConnection();
    OnDestroy();
}

// Not the opposite of isClose: a connection that is neither closed nor yet connected answers false
// to both.
bool ConnectionProxy::isConnected() const
{
    return connection_ && !connection_->Closed() && connection_->Connected();
}

// Looks at the key exchange alone, not at the socket, so a caller that needs an open link tests
// isConnected as well, as SendPing does.
bool ConnectionProxy::isOnline() const
{
    if (!connection_)
    {
        return false;
    }
    const auto crypto = connection_->crypro();
    return crypto && crypto->isCryptoSuccess();
}

bool ConnectionProxy::isClose() const
{
    return connection_ && connection_->Closed();
}

// A ping skipped here during a keep-alive tick is not made up for: Tick has already moved its send
// time, so the next one comes an interval later.
void ConnectionProxy::SendPing()
{
    if (isConnected() && isOnline() && connection_->Router() != nullptr)
    {
        connection_->Router()->SendPing();
    }
}

// Asks for isConnected only: isOnline becomes true through the exchange these steps belong to and
// would hold them back.
void ConnectionProxy::SendNetCrypto(std::int32_t step, std::vector<std::uint8_t> body)
{
    if (isConnected() && connection_->Router() != nullptr)
    {
        connection_->Router()->SendNetCrypto(step, std::move(body));
    }
}

void ConnectionProxy::RegisterNetworkHandler(std::int32_t messageId, NetMsgRouter::Handler handler)
{
    if (NetMsgRouter* router = connection_->Router())
    {
        router->RegisterMsgHandler(messageId, std::move(handler));
    }
}

void ConnectionProxy::UnRegisterNetworkHandler(std::int32_t messageId)
{
    if (NetMsgRouter* router = connection_ ? connection_->Router() : nullptr)
    {
        router->UnRegisterMsgHandler(messageId);
    }
}

void ConnectionProxy::RegisterErrorNetworkHandler(std::int32_t messageId, NetMsgRouter::ErrorHandler handler)
{
    if (NetMsgRouter* router = connection_->Router())
    {
        router->RegisterErrorMsgHandler(messageId, std::move(handler));
    }
}

void ConnectionProxy::UnRegisterErrorNetworkHandler(std::int32_t messageId)
{
    if (NetMsgRouter* router = connection_ ? connection_->Router() : nullptr)
    {
        router->UnRegisterErrorMsgHandler(messageId);
    }
}

void ConnectionProxy::Clear()
{
    if (NetMsgRouter* router = connection_->Router())
    {
        router->Clear();
    }
}

void ConnectionProxy::SendMessage(std::int32_t messageId, const Quillmere::Protocol::IMessage& message,
                                  SuccessCallback success, FailCallback fail, FailureNotice notice)
{
    // Tests Closed, not isConnected, so a message sent while the connection is still being set up
    // goes to the router. Without a router it is dropped and neither callback runs.
    if (connection_->Closed() || connection_->Router() == nullptr)
    {
        return;
    }
    connection_->Router()->SendMsg(messageId, message, std::move(success), std::move(fail), notice);
}

// Added to the receive limit: with 300000 here, a limit of 12000 allows 312000 ms of silence.
void ConnectionProxy::SetLastReceiveDelayTime(std::int64_t milliseconds)
{
    connectionTime_->lastReceiveDelayTime = milliseconds;
}

void ConnectionProxy::SetLastReceiveTime(std::int64_t steadyMilliseconds)
{
    connectionTime_->lastReceiveTime = steadyMilliseconds;
}

void ConnectionProxy::CheckTimeOut()
{
    // The battle connection keeps itself alive in its transport.
    if (connectionType_ != EConnection::Gateway || !alive_->load())
    {
        return;
    }
    // Tick answers PublishReconnect on each tick while the state is ConnectLost, so listeners get
    // the event again until a new connect changes the state.
    switch (connectionTime_->Tick(Now()))
    {
        case KeepAliveAction::PublishReconnect:
            Quillmere::Core::EventsManager::Publish("TcpNetToReconnect");
            break;
        case KeepAliveAction::CloseLost:
            connection_->Close(true, EConnectionError::ConnectionTimeout);
            break;
        case KeepAliveAction::SendPing:
            SendPing();
            break;
        case KeepAliveAction::None:
            break;
    }
}

void ConnectionProxy::OnConnected(std::uint32_t type)
{
    if (!Mine(type))
    {
        return;
    }
    SetState(NetWorkState::Connected);
    NetEventManager::Instance().Send(NetworkEvent::CONNECTION_CONNECTED,
                                     std::any(NetworkEvent(connectionType_, EConnectionError::None)));
}

void ConnectionProxy::OnClosed(std::uint32_t type)
{
    if (!Mine(type))
    {
        return;
    }
    // NoConnect leaves Tick idle, so a plain close does not lead to a reconnect; ConnectLost is
    // the one state that does.
    SetState(NetWorkState::NoConnect);
    NetEventManager::Instance().Send(NetworkEvent::CONNECTION_CLOSED,
                                     std::any(NetworkEvent(connectionType_, EConnectionError::None)));
}

void ConnectionProxy::OnConnectionLost(std::uint32_t type, EConnectionError error)
{
    if (!Mine(type))
    {
        return;
    }
    SetState(NetWorkState::ConnectLost);
    NetEventManager::Instance().Send(NetworkEvent::CONNECTION_LOST,
                                     std::any(NetworkEvent(connectionType_, error)));
}

void ConnectionProxy::OnReceiveSuccess(std::uint32_t type)
{
    if (Mine(type))
    {
        connectionTime_->lastReceiveTime = Now();
    }
}

void ConnectionProxy::OnStartConnect(std::uint32_t type)
{
    if (!Mine(type) || connectionType_ != EConnection::Gameplay)
    {
        return;
    }
    // A failed attribute is logged and the ones after it are left unset; the exception does not
    // travel out into the connection that called this hook.
    try
    {
        connection_->SetAttribute("PingInterval", 2.0F)
            .SetAttribute("ConnectionTimeout", 10.0F)
            .SetAttribute("ResendHandshakeInterval", 1.0F)
            .SetAttribute("MaximumHandshakeAttempts", std::int32_t{5});
    }
    catch (const std::exception& e)
    {
        BDebug::LogError(std::string("ConnectionProxy: battle transport attributes: ") + e.what());
    }
}

void ConnectionProxy::OnMessageDispatched(const NetworkMessage& message)
{
    // A copy, so a listener may add or remove listeners while the loop runs; the change counts
    // from the next message.
    const std::vector<MessageArrival> listeners = EVENT_MESSAGE_ARRIVAL;
    for (const MessageArrival& listener : listeners)
    {
        listener(*this, message.SequenceID, message);
    }
}

void ConnectionProxy::OnMessagePingSend(const Com::Quillmere::Framework::Protocol::Msg::RawMessage& raw)
{
    if (raw.Opcode() == static_cast<std::int32_t>(ENetOpcode::Ping))
    {
        // The id is cut to 16 bits to match the pong's SequenceID: request 65537 is filed under 1.
        m_pingMap.OnPingSent(static_cast<std::uint16_t>(raw.RequestId()), Now());
    }
}

void ConnectionProxy::OnMessagePing(const NetworkMessage& message)
{
    if (message.Opcode != ENetOpcode::Pong)
    {
        return;
    }
    const std::optional<std::int32_t> rtt = m_pingMap.OnPong(message.SequenceID, Now());
    if (!rtt)
    {
        return;
    }
    EventManager<std::int32_t>::SendWithMainThread("OnPingRTT", *rtt);
    // Averages the old figure with the new sample, so recent ones weigh more: 80 and a round trip
    // of 120 give 100, then 60 gives 80.
    connection_->SetPing((connection_->Ping() + *rtt) / 2);
    connection_->InputRTT(*rtt);
}

void ConnectionProxy::ConnectionConnected(const std::any& payload)
{
    // Both proxies listen for the same event, so each takes only the one for its own connection.
    const NetworkEvent* event = AsEvent(payload);
    if (event == nullptr || event->connectionType != connectionType_)
    {
        return;
    }
    if (!connection_->BeginKeyExchange())
    {
        return;
    }
    // The exchange's own completion hook stays; verification is announced after it.
    const auto crypto = connection_->crypro();
    auto previous = crypto->onVerified;
    const auto alive = alive_;
    const EConnection type = connectionType_;
    // Captures the flag and the type but not `this`, because the hook may be called after the
    // proxy has gone.
    crypto->onVerified = [previous, alive, type]
    {
        if (previous)
        {
            previous();
        }
        if (alive->load())
        {
            NetEventManager::Instance().Send(NetworkEvent::CONNECTION_VERIFY_SUCCESS,
                                             std::any(NetworkEvent(type, EConnectionError::None)));
        }
    };
}

void ConnectionProxy::ConnectionVerifySuccess(const std::any& payload)
{
    const NetworkEvent* event = AsEvent(payload);
    if (event == nullptr || event->connectionType != connectionType_)
    {
        return;
    }
    connectionTime_->lastReceiveTime = Now();
    // 0 ends Tick's deadline check; left in place, the deadline would close a working gateway
    // connection 10 seconds after its connect.
    connectionTime_->keyExchangeDeadline = 0;
    if (connectionType_ == EConnection::Gameplay)
    {
        connectionTime_->receiveMaxTimeout = RECEIVE_MAX_TIMEOUT;
    }
}

// Not filtered by type: each live proxy closes its own connection. Setting the state last keeps
// Tick idle whatever the close reported.
void ConnectionProxy::ConnectionNoConnect(Quillmere::Core::EventData&)
{
    connection_->Close(false, EConnectionError::None);
    SetState(NetWorkState::NoConnect);
}

}  // namespace Drakmoor2::Network
