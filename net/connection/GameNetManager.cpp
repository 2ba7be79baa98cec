#include "net/connection/GameNetManager.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/TimeTool.h"

#include "net/connection/NetEventManager.h"

namespace Drakmoor2::Network
{

GameNetManager::GameNetManager(ConnectionProxy& connection, EConnection type, std::int32_t maxReconnects,
                               NetManagerHooks hooks)
    : connection_(connection), connectionType_(type), hooks_(std::move(hooks)), counter_(maxReconnects)
{
    NetEventManager& events = NetEventManager::Instance();
    events.Register(NetworkEvent::CONNECTION_CONNECTED,
                    NetEventManager::ParamHandler::Bind<&GameNetManager::OnConnected>(this));
    events.Register(NetworkEvent::CONNECTION_LOST,
                    NetEventManager::ParamHandler::Bind<&GameNetManager::OnConnectionLost>(this));
    events.Register(NetworkEvent::CONNECTION_VERIFY_SUCCESS,
                    NetEventManager::ParamHandler::Bind<&GameNetManager::OnConnectionVerifySuccess>(this));
    // Id 3 carries the key-exchange answers.
    RegisterNetworkHandler(3, [this](const NetworkMessage& message) { HandleEncryptMessage(message); });
}

GameNetManager::~GameNetManager()
{
    Dispose();
}

void GameNetManager::Log(const std::string& text) const
{
    BDebug::Log(std::string(ClassName()) + text);
}

void GameNetManager::RegisterNetworkHandler(std::int32_t messageId, NetMsgRouter::Handler handler)
{
    if (_typeHandlers.contains(messageId))
    {
        BDebug::Log("_msgEventMap 注册重复:" + std::to_string(messageId));
        return;
    }
    _typeHandlers.emplace(messageId, handler);
    connection_.RegisterNetworkHandler(messageId, std::move(handler));
}

void GameNetManager::RegisterErrorHandler(std::int32_t messageId, NetMsgRouter::ErrorHandler handler)
{
    if (_errorHandlers.contains(messageId))
    {
        BDebug::Log("_msgEventMap 注册重复:" + std::to_string(messageId));
        return;
    }
    _errorHandlers.emplace(messageId, handler);
    connection_.RegisterErrorNetworkHandler(messageId, std::move(handler));
}

void GameNetManager::UnRegisterNetworkHandler(std::int32_t messageId)
{
    if (_typeHandlers.erase(messageId) > 0)
    {
        connection_.UnRegisterNetworkHandler(messageId);
    }
}

void GameNetManager::UnRegisterErrorHandler(std::int32_t messageId)
{
    if (_errorHandlers.erase(messageId) > 0)
    {
        connection_.UnRegisterErrorNetworkHandler(messageId);
    }
}

void GameNetManager::HandleEncryptMessage(const NetworkMessage& message)
{
    if (ConnectionBase* connection = connection_.Connection())
    {
        connection->ProcessKeyExchange(message);
    }
}

void GameNetManager::Connect()
{
    Connect(GetServerIP(), GetServerPort());
}

void GameNetManager::Connect(const std::string& address, std::int32_t port)
{
    Log(", Connect serverAddress=" + address + ",serverPort=" + std::to_string(port));
    // Each connect starts a fresh key exchange once the transport is up.
    connection_.Connect(address, port);
}

void GameNetManager::ReConnect()
{
    Quillmere::Core::EventsManager::Publish("OnNetReconnect");
    Log(", ReConnect,reConnectCount:" + std::to_string(counter_.Count()));
    gameNetState_ = GameNetState::ReConnect;
    counter_.CountAttempt();
    GameNetManager::Connect(GetServerIP(), GetServerPort());
}

void GameNetManager::Close()
{
    if (connection_.isConnected())
    {
        connection_.CloseConnection();
    }
    gameNetState_ = GameNetState::Closed;
}

void GameNetManager::SendMsg(std::int32_t messageId, const Quillmere::Protocol::IMessage& message,
                             SuccessCallback success, FailCallback fail)
{
    connection_.SendMessage(messageId, message, std::move(success), std::move(fail));
}

void GameNetManager::OnPause(bool paused)
{
    if (connection_.Connection() == nullptr)
    {
        return;
    }
    if (paused)
    {
        connection_.SetLastReceiveDelayTime(TIME_DELAY);
    }
    else
    {
        connection_.SetLastReceiveDelayTime(0);
        connection_.SetLastReceiveTime(Drakmoor2::Tools::TimeTool::SteadyNowMillisec());
    }
}

void GameNetManager::Dispose()
{
    if (disposed_)
    {
        return;
    }
    disposed_ = true;
    Close();
    NetEventManager& events = NetEventManager::Instance();
    events.UnRegister(NetworkEvent::CONNECTION_CONNECTED,
                      NetEventManager::ParamHandler::Bind<&GameNetManager::OnConnected>(this));
    events.UnRegister(NetworkEvent::CONNECTION_LOST,
                      NetEventManager::ParamHandler::Bind<&GameNetManager::OnConnectionLost>(this));
    events.UnRegister(NetworkEvent::CONNECTION_VERIFY_SUCCESS,
                      NetEventManager::ParamHandler::Bind<&GameNetManager::OnConnectionVerifySuccess>(this));
    UnRegisterNetworkHandler(3);
    for (const auto& [id, handler] : _typeHandlers)
    {
        connection_.UnRegisterNetworkHandler(id);
    }
    _typeHandlers.clear();
}

bool GameNetManager::Mine(const std::any& payload, NetworkEvent* out) const
{
    const auto* event = std::any_cast<NetworkEvent>(&payload);
    if (event == nullptr || event->connectionType != connectionType_)
    {
        return false;
    }
    if (out != nullptr)
    {
        *out = *event;
    }
    return true;
}

void GameNetManager::OnConnected(const std::any& payload)
{
    if (Mine(payload))
    {
        Log(", Connected");
        gameNetState_ = GameNetState::Connected;
    }
}

void GameNetManager::OnConnectionVerifySuccess(const std::any& payload)
{
    if (Mine(payload))
    {
        if (CountsFromVerify())
        {
            counter_.OnVerified();
        }
        Log(", Connection Verify Success");
    }
}

void GameNetManager::OnConnectionLost(const std::any& payload)
{
    NetworkEvent event(connectionType_, EConnectionError::None);
    if (!Mine(payload, &event))
    {
        return;
    }
    if (event.error == EConnectionError::ConnectionTimeout)
    {
        ConnectionTimeout(event);
    }
    else
    {
        ConnectionClosed(event);
    }
}

void GameNetManager::ConnectionTimeout(const NetworkEvent&)
{
    Log(", Connection Timeout");
}

void GameNetManager::ConnectionClosed(const NetworkEvent&)
{
    Log(", Connection Closed");
}

}  // namespace Drakmoor2::Network
