#include "lobby/match/ILMatchingSystem.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/UtilTimer.h"

#include "net/connection/ILGameNetwork.h"
#include "net/frame/NetworkMessage.h"

#include "ui/system/UtilWindows.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "lobby/match/ILBattleEntry.h"
#include "lobby/match/ILPlayerStaticDataMgr.h"
#include "lobby/match/ILSimulateMatching.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/session.dm.h"

namespace Quillmere::UI
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Core::EventsManager;
using Quillmere::Protocol::ILGameNetwork;
using Quillmere::Protocol::ILMessageID;

void ILMatchingSystem::Init()
{
    ILModuleSystem::Init();
    // The tables may have been loaded again since the last start: the entry builder's index points into
    // them.
    Quillmere::Core::ILPlayerStaticDataMgr::Instance().Reset();
    ILGameNetwork::RegisterMsg(ILMessageID::BMCxMatchInfoEvent,
                               [this](const Drakmoor2::Network::NetworkMessage& m)
                               { HandlerMatchInfoEvent(m); });
    ILGameNetwork::RegisterMsg(ILMessageID::BMCxEndMatchInfoEvent,
                               [this](const Drakmoor2::Network::NetworkMessage& m)
                               { HandlerEndMatchInfoEvent(m); });
    EventsManager::Subscrib(JOIN_PVP_BATTLE,
                            EventsManager::EventHandler::Bind<&ILMatchingSystem::OnJoinEvent>(this));
}

void ILMatchingSystem::OnJoinEvent(Quillmere::Core::EventData& ev)
{
    JoinPvpBattle(ev.intdata);
}

void ILMatchingSystem::Destroy()
{
    ILGameNetwork::UnRegisterMsg(ILMessageID::BMCxMatchInfoEvent);
    ILGameNetwork::UnRegisterMsg(ILMessageID::BMCxEndMatchInfoEvent);
    EventsManager::UnSubscrib(JOIN_PVP_BATTLE,
                              EventsManager::EventHandler::Bind<&ILMatchingSystem::OnJoinEvent>(this));
    Util::ClearTimeout(matchTimeout);
    matchTimeout = {};
    _isMatching = false;
    LocalTeam = 0;
    matchingRoles.clear();
    matchCfg = nullptr;
}

void ILMatchingSystem::SetIsMatching(bool value)
{
    if (!value && _isMatching)
    {
        LocalTeam = 0;
        matchingRoles.clear();
        matchCfg = nullptr;
    }
    _isMatching = value;
}

void ILMatchingSystem::JoinPvpBattle(std::int32_t matchRowId, std::function<void()> /*done*/)
{
    const ILMatchCfg* cfg = ILCfgMgr::GetILMatchCfg(matchRowId);
    if (cfg == nullptr)
    {
        BDebug::LogError("ILMatchingSystem: the table \"Match\" has no row " + std::to_string(matchRowId));
        Util::ShowAlert(UiTerms::Translate("MATCHING_UNAVAILABLE"));
        return;
    }
    if (_isMatching)
    {
        return;  // one matching at a time: a second press joins nothing
    }
    ILBattleSystem::Instance()->SetMatchType(cfg->MatchType);
    // Only the simulated road is played: the server road's join request is never sent.
    ILSimulateMatching::Instance()->StartMatching(matchRowId);
}

void ILMatchingSystem::StartMatching(std::int32_t matchRowId)
{
    matchCfg = ILCfgMgr::GetILMatchCfg(matchRowId);
    SetIsMatching(true);
    canCancelMatch = true;
    ILBattleEntry::Current().Clear();
    Util::ClearTimeout(matchTimeout);
    matchTimeout = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILMatchingSystem::MatchTimedOut>(this),
                                    kMatchTimeoutSeconds);
    WindowManager::OpenWindow(std::string(kMatchingUI), {}, -1, false, false);
}

void ILMatchingSystem::AddMatcher(std::shared_ptr<ILMatcherInfo> info)
{
    if (!info || matchingRoles.count(info->RoleID) != 0)
    {
        return;
    }
    if (info->RoleID == ILPlayerSystem::RoleID())
    {
        LocalTeam = info->Team;
    }
    matchingRoles[info->RoleID] = info;
    EventsManager::Publish(ROOM_ENTER_PLAYER, std::any(info));
}

void ILMatchingSystem::CancelMatching(bool initiative)
{
    if (!initiative)
    {
        SetIsMatching(false);
        CloseMatchingView();
        return;
    }
    if (!_isMatching)
    {
        return;
    }
    ILGameNetwork::SendMsg(ILMessageID::BMCxCancelMatchRequest, Msg::BMCxCancelMatchRequest{},
                           [this](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
                           {
                               const auto* reply =
                                   dynamic_cast<const Msg::BMCxCancelMatchRespond*>(answer.get());
                               if (reply != nullptr && reply->CancelResult() == 1)
                               {
                                   SetIsMatching(false);
                                   CloseMatchingView();
                               }
                           });
}

void ILMatchingSystem::MatchSuccess()
{
    Util::ClearTimeout(matchTimeout);
    matchTimeout = {};
    SetIsMatching(false);
    WindowManager::CloseWindow(std::string(kMatchingUI), WindowType::Window, true);
    if (ILBattleEntry::changeGameState)
    {
        ILBattleEntry::changeGameState(Quillmere::Core::ILGameState::Battle);
    }
}

void ILMatchingSystem::MatchFailed(const std::string& message)
{
    Util::ClearTimeout(matchTimeout);
    matchTimeout = {};
    ILSimulateMatching::Instance()->canAddBot = false;
    SetIsMatching(false);
    CloseMatchingView();
    ILBattleEntry::Current().Clear();
    BDebug::LogWarning("ILMatchingSystem: " + message);
    Util::ShowAlert(message);
    EventsManager::Publish(MATCHING_FAILED, std::any(message));
}

void ILMatchingSystem::MatchTimedOut()
{
    matchTimeout = {};
    if (_isMatching)
    {
        MatchFailed(UiTerms::Translate("MATCHING_TIMEOUT"));
    }
}

void ILMatchingSystem::CloseMatchingView()
{
    WindowManager::CloseWindow(std::string(kMatchingUI), WindowType::Window, true);
}

void ILMatchingSystem::HandlerMatchInfoEvent(const Drakmoor2::Network::NetworkMessage& message)
{
    if (const auto* push = dynamic_cast<const Msg::BMCxMatchInfoEvent*>(message.MessageBody.get()))
    {
        StartMatching(push->GameModelId());
    }
}

void ILMatchingSystem::HandlerEndMatchInfoEvent(const Drakmoor2::Network::NetworkMessage& message)
{
    if (dynamic_cast<const Msg::BMCxEndMatchInfoEvent*>(message.MessageBody.get()) != nullptr)
    {
        CancelMatching(false);
    }
}

}  // namespace Quillmere::UI
