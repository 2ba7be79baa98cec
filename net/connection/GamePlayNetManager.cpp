#include "net/connection/GamePlayNetManager.h"

#include "net/connection/ReconnectCounter.h"

#include "generated/protocol/battle.dm.h"

namespace Drakmoor2::DM2Proxy
{

using Network::EConnection;
using Network::NetworkEvent;

GamePlayNetManager::GamePlayNetManager(Network::ConnectionProxy& battleProxy, Network::NetManagerHooks hooks)
    : GameNetManager(battleProxy, EConnection::Gameplay, maxReConnectCount, std::move(hooks))
{
}

GamePlayNetManager::~GamePlayNetManager()
{
    alive_->store(false);
    Dispose();
}

void GamePlayNetManager::SetConfiguredServer(std::string address, std::int32_t port)
{
    battleServerAddress_ = std::move(address);
    battleServerPort_ = port;
}

void GamePlayNetManager::HandlerLogin(const std::shared_ptr<Quillmere::Protocol::IMessage>&)
{
    isLogin_ = true;
}

void GamePlayNetManager::OnConnectionVerifySuccess(const std::any& payload)
{
    GameNetManager::OnConnectionVerifySuccess(payload);
    if (!Mine(payload))
    {
        return;
    }
    boxShown_ = false;  // a new session may report a loss of its own
    isLogin_ = false;
    Com::Quillmere::Drakmoor2::Protocol::Msg::BCxLoginRequest login;
    login.SetRoleID(hooks_.roleId ? hooks_.roleId() : 0);
    login.SetDispatchToken(hooks_.roomToken ? hooks_.roomToken() : std::string());
    SendMsg(kLoginRequestId, login,
            [this, alive = alive_](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
            {
                if (alive->load())
                {
                    HandlerLogin(answer);
                }
            });
}

void GamePlayNetManager::ConnectionTimeout(const NetworkEvent& event)
{
    GameNetManager::ConnectionTimeout(event);
    ShowErrorBox("ERROR_BATTLE_SERVER_TIMEOUT");
}

void GamePlayNetManager::ConnectionClosed(const NetworkEvent& event)
{
    GameNetManager::ConnectionClosed(event);
    ShowErrorBox("ERROR_BATTLE_SERVER_BREAK");
}

void GamePlayNetManager::ReConnect()
{
    isReconnectGamePlay_ = true;
    const bool reachable = !hooks_.isNetworkReachable || hooks_.isNetworkReachable();
    if (counter_.Count() >= maxReConnectCount || !reachable)
    {
        ShowErrorBox("ERROR_BATTLE_SERVER_FAIL");
        return;
    }
    if (hooks_.showAlert)
    {
        // The battle shows the attempts made so far, not the one starting.
        hooks_.showAlert(Network::ReconnectCounter::ProgressText(hooks_.Localize("ERROR_RECONNECT"),
                                                                 counter_.Count(), maxReConnectCount));
    }
    GameNetManager::ReConnect();
}

void GamePlayNetManager::ShowErrorBox(std::string_view term)
{
    if (boxShown_)
    {
        return;
    }
    boxShown_ = true;
    if (hooks_.messageBoxOneBtn)
    {
        // The button may outlive this manager: it holds the hooks, not the manager.
        hooks_.messageBoxOneBtn(hooks_.Localize(term),
                                [dispose = hooks_.disposeBattleNetwork, quit = hooks_.quitMatch]
                                { BackToHall(dispose, quit); });
    }
}

void GamePlayNetManager::BackToHall(std::function<void()> dispose, std::function<void(bool)> quit)
{
    if (dispose)
    {
        dispose();
    }
    if (quit)
    {
        quit(false);
    }
}

void GamePlayNetManager::PlayServerErrorAndBackHall()
{
    // Disposing the battle network may end this manager: work on copies.
    BackToHall(hooks_.disposeBattleNetwork, hooks_.quitMatch);
}

void GamePlayNetManager::Dispose()
{
    GameNetManager::Dispose();
    isReconnectGamePlay_ = false;
    counter_.Reset();
}

}  // namespace Drakmoor2::DM2Proxy
