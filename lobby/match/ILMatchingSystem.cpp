#include "lobby/match/ILMatchingSystem.h"

#include "core/events/EventManager.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/UtilTimer.h"

#include "net/connection/ILGameNetwork.h"
#include "net/frame/NetworkMessage.h"
#include "net/probe/BattleServerPingManager.h"

#include "battle/world/BattleMsg.h"
#include "battle/world/GamePlayNetwork.h"
#include "ui/system/UtilWindows.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "app/config/Configuration.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/figures/ILPlayerStaticDataMgr.h"
#include "lobby/match/ILBattleEntry.h"
#include "lobby/match/ILSimulateMatching.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/session.dm.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

// The match server's pushes and their handlers: one list to register and to drop.
using PushHandler = void (ILMatchingSystem::*)(const Drakmoor2::Network::NetworkMessage&);
constexpr std::pair<std::int32_t, PushHandler> kPushes[] = {
    {ILMessageID::BMCxMatchInfoEvent, &ILMatchingSystem::HandlerMatchInfoEvent},
    {ILMessageID::BMCxEndMatchInfoEvent, &ILMatchingSystem::HandlerEndMatchInfoEvent},
    {ILMessageID::BMCxSyncMatchStateEvent, &ILMatchingSystem::HandlerSyncMatchStateEvent},
    {ILMessageID::BMCxBattleInfoEvent, &ILMatchingSystem::HandlerBattleInfoEvent},
};

}  // namespace

void ILMatchingSystem::Init()
{
    ILModuleSystem::Init();
    // The tables may have been loaded again since the last start: the entry builder's index points into
    // them.
    Quillmere::Core::ILPlayerStaticDataMgr::Instance().Reset();
    for (const auto& push : kPushes)
    {
        const PushHandler handler = push.second;
        ILGameNetwork::RegisterMsg(push.first, [this, handler](const Drakmoor2::Network::NetworkMessage& m)
                                   { (this->*handler)(m); });
    }
    EventManager<>::Register(BattleMsg::kMatchingSuccess,
                             EventManager<>::Handler::Bind<&ILMatchingSystem::OnMatchingSuccess>(this));
    EventsManager::Subscrib(JOIN_PVP_BATTLE,
                            EventsManager::EventHandler::Bind<&ILMatchingSystem::OnJoinEvent>(this));
}

void ILMatchingSystem::OnJoinEvent(Quillmere::Core::EventData& ev)
{
    JoinPvpBattle(ev.intdata);
}

void ILMatchingSystem::Destroy()
{
    for (const auto& push : kPushes)
    {
        ILGameNetwork::UnRegisterMsg(push.first);
    }
    EventManager<>::UnRegister(BattleMsg::kMatchingSuccess,
                               EventManager<>::Handler::Bind<&ILMatchingSystem::OnMatchingSuccess>(this));
    EventsManager::UnSubscrib(JOIN_PVP_BATTLE,
                              EventsManager::EventHandler::Bind<&ILMatchingSystem::OnJoinEvent>(this));
    Util::ClearTimeout(matchTimeout);
    matchTimeout = {};
    Util::ClearTimeout(handOver);
    handOver = {};
    _jointBattleSuccessCallback = nullptr;
    _isMatching = false;
    LocalTeam = 0;
    matchingRoles.clear();
    matchersSerial.clear();
    matchCfg = nullptr;
}

void ILMatchingSystem::SetIsMatching(bool value)
{
    if (!value && _isMatching)
    {
        LocalTeam = 0;
        matchingRoles.clear();
        matchersSerial.clear();
        matchCfg = nullptr;
    }
    _isMatching = value;
}

void ILMatchingSystem::JoinPvpBattle(std::int32_t matchRowId, std::function<void()> done)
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
    // The developer switch picks the match service's road; the device's bots are the default.
    if (IsSimulate && !Configuration::localConfig().serverMatching)
    {
        ILSimulateMatching::Instance()->StartMatching(matchRowId);
        return;
    }
    _jointBattleSuccessCallback = std::move(done);
    Msg::GCxJoinBattleRequest request;
    request.SetGameModelId(matchRowId);
    // The battle servers' pings as the probe measured them; empty before the servers named any.
    const auto* probe = Drakmoor2::Network::BattleServerPingManager::instance();
    if (auto report = probe != nullptr ? probe->GetLocalServerPingInfoList() : std::nullopt)
    {
        request.MutableBattlePingInfo() = std::move(*report);
    }
    else
    {
        request.MutableBattlePingInfo();
    }
    Send(request, [this](const Msg::GCxJoinBattleRespond&) { ReciveJoinPvpBattle(); });
}

void ILMatchingSystem::ReciveJoinPvpBattle()
{
    LocalTeam = 0;
    canCancelMatch = true;
    if (auto done = std::move(_jointBattleSuccessCallback))
    {
        _jointBattleSuccessCallback = nullptr;
        done();
    }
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
    Send(Msg::BMCxCancelMatchRequest{},
         [this](const Msg::BMCxCancelMatchRespond& reply) { ReciveCancelMatch(reply.CancelResult()); });
}

void ILMatchingSystem::ReciveCancelMatch(std::int32_t cancelResult)
{
    if (cancelResult != 1)
    {
        return;  // the matching goes on
    }
    Util::ClearTimeout(matchTimeout);
    matchTimeout = {};
    Util::ClearTimeout(handOver);
    handOver = {};
    SetIsMatching(false);
    CloseMatchingView();
    ILBattleEntry::Current().Clear();
}

void ILMatchingSystem::MatchSuccess()
{
    Util::ClearTimeout(matchTimeout);
    matchTimeout = {};
    Util::ClearTimeout(handOver);
    handOver = {};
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
    Util::ClearTimeout(handOver);
    handOver = {};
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
    if (const auto* push = ILGameNetwork::PushBody<Msg::BMCxMatchInfoEvent>(message))
    {
        StartMatching(push->GameModelId());
    }
}

void ILMatchingSystem::HandlerSyncMatchStateEvent(const Drakmoor2::Network::NetworkMessage& message)
{
    const auto* push = ILGameNetwork::PushBody<Msg::BMCxSyncMatchStateEvent>(message);
    if (push == nullptr || !_isMatching)
    {
        return;
    }
    matchCfg = ILCfgMgr::GetILMatchCfg(push->GameModelId());
    // The list is made anew; a record already announced keeps what it was announced with.
    matchersSerial.clear();
    for (const auto& role : push->RoleList())
    {
        auto info = std::make_shared<ILMatcherInfo>();
        info->RoleID = role.RoleID();
        info->Team = role.TeamType();
        info->Serial = role.ShowSerial();
        const auto* battle = role.RoleBattleInfo();
        const auto* hero = battle != nullptr ? battle->CharacterInfo() : nullptr;
        info->ModelID = hero != nullptr ? hero->CharacterModeID() : 0;
        info->PlayerName = role.RoleName();
        matchersSerial.push_back(info);

        PlayerStaticData entry;
        entry.PlayerID = role.RoleID();
        entry.PlayerName = role.RoleName();
        entry.Team = role.TeamType();
        entry.PlayerType = role.PlayerType();
        entry.AiDifficuId = role.AiDifficuId();
        static const Msg::SubMemberBattleInfo kNone;
        Quillmere::Core::ILPlayerStaticDataMgr::GenerateStaticInfo(battle != nullptr ? *battle : kNone, entry,
                                                                   false);
        ILBattleEntry::Current().AddMatcher(role.RoleID(), entry);
    }
    std::stable_sort(matchersSerial.begin(), matchersSerial.end(),
                     [](const auto& a, const auto& b)
                     { return a->Team != b->Team ? a->Team < b->Team : a->Serial < b->Serial; });
    std::int32_t serial = 0;
    std::int32_t team = 0;
    for (std::size_t i = 0; i < matchersSerial.size(); ++i)
    {
        serial = i == 0 || matchersSerial[i]->Team != team ? 1 : serial + 1;
        team = matchersSerial[i]->Team;
        matchersSerial[i]->Serial = serial;
    }
    for (const auto& info : matchersSerial)
    {
        AddMatcher(info);
    }
}

namespace
{

// The battle connection's life around the hand-over: a matching that ends without its battle closes it.
const char kBattleLinkOwner = 0;
// The battle server's handshake gives up after 5 s, and the key exchange and the log-in take a few round
// trips more, each on the network's clock, while this one may run ahead of it (a headless run's frames).
// A server that has not made the match by then is not going to; the matching's time-out comes later.
constexpr float kBattleServerPatienceSeconds = 20.0F;

void CloseBattleLink(Quillmere::Core::EventData& /*event*/)
{
    GamePlayNetwork::instance().Dispose();
}

// What the battle connection needs of the lobby: its texts and boxes, the log-in's role and room token,
// the way back to the hall, and the lobby's ear for the battle server's match success.
BattleServerLink MakeBattleLink(std::string address, std::int32_t port, std::string token,
                                std::function<void()> onBox)
{
    BattleServerLink link;
    link.address = std::move(address);
    link.port = port;
    Drakmoor2::Network::NetManagerHooks& hooks = link.hooks;
    hooks.localize = [](std::string_view term) { return UiTerms::Translate(term); };
    hooks.showAlert = [](const std::string& text) { Util::ShowAlert(text); };
    hooks.messageBoxOneBtn =
        [onBox = std::move(onBox)](const std::string& text, std::function<void()> onClick)
    {
        onBox();
        Util::MessageBoxOneBtn(text, std::move(onClick));
    };
    hooks.roleId = [] { return ILPlayerSystem::RoleID(); };
    hooks.roomToken = [token = std::move(token)] { return token; };
    // The box's way back: a matching still waiting for its battle ends in the hall; a battle already
    // entered plays on on the device and ends through its own result.
    hooks.quitMatch = [](bool /*disconnected*/)
    {
        const auto matching = ILMatchingSystem::Instance();
        if (matching != nullptr && matching->isMatching())
        {
            matching->MatchFailed(UiTerms::Translate("MATCHING_TIMEOUT"));
        }
    };
    link.toLobby = [](std::string_view key) { EventManager<>::Send(key); };
    return link;
}

}  // namespace

void ILMatchingSystem::HandlerBattleInfoEvent(const Drakmoor2::Network::NetworkMessage& message)
{
    const auto* push = ILGameNetwork::PushBody<Msg::BMCxBattleInfoEvent>(message);
    if (push == nullptr || !_isMatching)
    {
        return;
    }
    const ILMatchCfg* cfg = ILCfgMgr::GetILMatchCfg(push->GameModelId());
    if (cfg == nullptr)
    {
        MatchFailed(UiTerms::Translate("MATCHING_UNAVAILABLE"));
        return;
    }
    // The push names no battle number; the room token carries it (a token not a number plays battle 1).
    const std::string& token = push->RoomToken();
    std::int32_t battleNum = 0;
    const auto digits = token.find_first_of("0123456789");
    if (digits == std::string::npos ||
        std::from_chars(token.data() + digits, token.data() + token.size(), battleNum).ec != std::errc{} ||
        battleNum < 1)
    {
        battleNum = 1;
    }
    ILBattleEntry::Current().SetWorldStaticInfo(cfg->MatchType, token, std::nullopt, {cfg->ID, battleNum});
    Configuration::battleServerAddress =
        push->BattleServerIPv6().empty() ? push->BattleServerIP() : push->BattleServerIPv6();
    Configuration::battleServerPort = push->BattleServerKcpPort();
    canCancelMatch = false;
    auto ev = std::make_shared<Quillmere::Core::EventData>();
    ev->type = std::string(UI_MATCHING_CANCEL_BTN);
    ev->booldata = false;
    EventsManager::Publish(ev);
    // The battle server makes the match: its success (122) enters the battle. A lost link ends in its box,
    // whose button goes back to the hall; a server that says nothing is given up after a while.
    Util::ClearTimeout(handOver);
    const auto giveUp = [this]
    {
        handOver = {};
        if (_isMatching)
        {
            MatchFailed(UiTerms::Translate("ERROR_BATTLE_SERVER_TIMEOUT"));
        }
    };
    handOver = Util::SetTimeout(Quillmere::Core::Action::From(this, giveUp), kBattleServerPatienceSeconds);
    const auto onFailed = EventsManager::EventHandler::From(&kBattleLinkOwner, &CloseBattleLink);
    EventsManager::UnSubscrib(MATCHING_FAILED, onFailed);
    EventsManager::Subscrib(MATCHING_FAILED, onFailed);
    auto link = MakeBattleLink(Configuration::battleServerAddress, Configuration::battleServerPort, token,
                               [this]
                               {
                                   Util::ClearTimeout(handOver);
                                   handOver = {};
                               });
    if (!GamePlayNetwork::instance().Connect(std::move(link)))
    {
        MatchFailed(UiTerms::Translate("ERROR_BATTLE_SERVER_FAIL"));
    }
}

void ILMatchingSystem::HandedOver()
{
    handOver = {};
    if (_isMatching)
    {
        MatchSuccess();
    }
}

void ILMatchingSystem::OnMatchingSuccess()
{
    // A battle server's success: only a matching that is under way enters the battle.
    if (_isMatching && (!IsSimulate || Configuration::localConfig().serverMatching))
    {
        MatchSuccess();
    }
}

void ILMatchingSystem::HandlerEndMatchInfoEvent(const Drakmoor2::Network::NetworkMessage& message)
{
    if (ILGameNetwork::PushBody<Msg::BMCxEndMatchInfoEvent>(message) != nullptr)
    {
        CancelMatching(false);
    }
}

}  // namespace Quillmere::UI
