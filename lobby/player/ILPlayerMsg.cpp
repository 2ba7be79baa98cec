/*
 * Sends the player's requests, routes server pushes to the player system and turns result codes
 * into notices. Init and Destroy work through a single toggle that runs Hook, which sets up or
 * takes down the error table and all handlers together. Answers are mostly stored by a player
 * system method named in the send call. Failed requests arrive as an event and go through
 * HandleErrorCode to FailureTip, which either words the notice itself or leaves it to ErrorTip.
 */
#include "lobby/player/ILPlayerMsg.h"

#include "core/events/EventDefine.h"
#include "core/events/EventManager.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/UtilText.h"

#include "net/connection/GameHallNetManager.h"
#include "net/connection/ILGameNetwork.h"
#include "net/probe/BattleServerPingManager.h"

#include "ui/system/UtilWindows.h"

#include "app/shell/GameManager.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/window/ILSubscriber.h"
#include "lobby/player/ILPlayerSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/battle.dm.h"
#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/envelope.dm.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <map>
#include <string>

namespace Quillmere::UI
{

using Drakmoor2::Network::GameHallNetManager;
using Drakmoor2::Network::NetworkMessage;
using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

namespace
{

// The battle servers a link record names are what the join-battle request reports the pings of.
void ProbeBattleServers(const Msg::SubBattleLinkInfo* link)
{
    // Shared by the answer to the battle-list request and by the push. A missing probe, record or
    // server list is passed over, and the probe keeps the servers it had.
    auto* probe = Drakmoor2::Network::BattleServerPingManager::instance();
    if (probe != nullptr && link != nullptr && link->BattlePingInfo() != nullptr)
    {
        probe->InitServerIPList(*link->BattlePingInfo());
    }
}
constexpr std::int32_t kBattleLinkPush = 211;

// Identities for the static handlers, so the same one is taken off again.
const int kToken = 0;

EventsManager::EventHandler FailedRequests()
{
    // Built anew for both the subscribe and the unsubscribe call; the address of kToken is what
    // ties the two handlers together, so both calls must go through this function.
    return EventsManager::EventHandler::From(
        &kToken, [](Quillmere::Core::EventData& ev) { ILPlayerMsg::HandleErrorCode(ev); });
}

EventManager<>::Handler GameServerVerified()
{
    return EventManager<>::Handler::From(&kToken, [] { ILPlayerMsg::GameServerVerifySuccessHandler(); });
}

/// A role push, handed to the player system as its class.
template <class Push, void (ILPlayerSystem::*Apply)(const Push&)>
Drakmoor2::Network::NetMsgRouter::Handler ToPlayer()
{
    // The method is a template argument, so the lambda captures nothing, and the player system is
    // looked up when a push arrives, not when the table below is built.
    return OnPush<Push>([](const Push& push) { ((*ILPlayerSystem::Instance()).*Apply)(push); });
}

// Hook walks this table both to register and to unregister, so a push added here is also taken off
// again.
const std::pair<std::int32_t, Drakmoor2::Network::NetMsgRouter::Handler> kPushes[] = {
    {ILMessageID::GCxBuyGoldShowChangeEvent,
     ToPlayer<Msg::GCxBuyGoldShowChangeEvent, &ILPlayerSystem::ReciveBuyGoldInfoEvent>()},
    {ILMessageID::GCxChangeRoleBasicEvent,
     ToPlayer<Msg::GCxChangeRoleBasicEvent, &ILPlayerSystem::ReciveChangeRoleBasicEvent>()},
    {ILMessageID::RCxPopUpNoticeDataEvent,
     ToPlayer<Msg::RCxPopUpNoticeDataEvent, &ILPlayerSystem::ReciveRCxPopUpNoticeDataEvent>()},
    {ILMessageID::SCxGameMaintenanceReminderEvent,
     ToPlayer<Msg::SCxGameMaintenanceReminderEvent,
              &ILPlayerSystem::ReciveSCxGameMaintenanceReminderEvent>()},
};

}  // namespace

void ILPlayerMsg::Init()
{
    Hooks().Subscribe(true);
}

void ILPlayerMsg::Destroy()
{
    Hooks().Subscribe(false);
}

ILSubscriber& ILPlayerMsg::Hooks()
{
    // The messages are all static: one toggle stands for them, so a second Init or a Destroy without
    // one touches no handler.
    struct Toggle final : ILSubscriber
    {
        void OnSubscribe(bool on) override { ILPlayerMsg::Hook(on); }
    };
    static Toggle toggle;
    return toggle;
}

void ILPlayerMsg::Hook(bool on)
{
    GameHallNetManager* hall = GameHallNetManager::instance();
    if (on)
    {
        // The table comes before the handlers, because a kick or a failed request may call
        // ErrorTip as soon as it is hooked, and ErrorTip shows nothing without it.
        _errorcfgdic = std::make_unique<dm::lobby::tables::ErrorTexts>();
        EventManager<>::Register(Quillmere::Define::EventDefine::SEND_GAMESERVER_VERIFY_SUCCESS,
                                 GameServerVerified());
        // Without a hall connection manager only the two handlers that live on it are left out;
        // the events and the pushes are still hooked.
        if (hall != nullptr)
        {
            hall->RegisterNetworkHandler(kBattleLinkPush, &ILPlayerMsg::HandleSubBattleLinkInfo);
            hall->RegisterErrorHandler(ILMessageID::GCxKickClient, &ILPlayerMsg::HandleGCxKickClientErrorCB);
        }
        EventsManager::Subscrib(Quillmere::Define::EventDefine::NET_FAIL_CALLBACK_EVENT, FailedRequests());
        for (const auto& [id, handler] : kPushes)
        {
            ILGameNetwork::RegisterMsg(id, handler);
        }
        return;
    }
    EventManager<>::UnRegister(Quillmere::Define::EventDefine::SEND_GAMESERVER_VERIFY_SUCCESS,
                               GameServerVerified());
    if (hall != nullptr)
    {
        hall->UnRegisterNetworkHandler(kBattleLinkPush);
        hall->UnRegisterErrorHandler(ILMessageID::GCxKickClient);
    }
    EventsManager::UnSubscrib(Quillmere::Define::EventDefine::NET_FAIL_CALLBACK_EVENT, FailedRequests());
    for (const auto& entry : kPushes)
    {
        ILGameNetwork::UnRegisterMsg(entry.first);
    }
    // Dropped last, once no handler hooked here can still ask for a tip.
    _errorcfgdic.reset();
}

void ILPlayerMsg::SendRoleInfoRequest(std::int64_t roleId, Done success, Fail fail)
{
    Send(Msg::GCxRoleInfoRequest({.RoleID = roleId}), ToSystem<&ILPlayerSystem::RecivePlayerInfo>,
         std::move(success), std::move(fail));
}

void ILPlayerMsg::SendChangeRoleBasicRequset(std::int32_t changeType, const std::string& name,
                                             std::int32_t sex, std::int32_t headIconId, Done success)
{
    // No failure callback is taken or passed on, so the caller hears only of success.
    Send(Msg::GCxChangeRoleBasicRequest(
             {.ChangeType = changeType, .ChangeName = name, .Sex = sex, .HeadIconId = headIconId}),
         ToSystem<&ILPlayerSystem::GetChangeRoleBasicRespond>, std::move(success));
}

void ILPlayerMsg::SendGetAllRoleUnlockHeadIconIdRequest(Done success, Fail fail)
{
    Send(
        Msg::GCxGetAllRoleUnlockHeadIconIdRequest{},
        [](const Msg::GCxGetAllRoleUnlockHeadIconIdResponse& answer)
        {
            // Stored before the event goes out, since ILPlayerInfoReddot recounts the unlocked
            // heads from the player system as soon as it hears it.
            ILPlayerSystem::Instance()->SetHeadData(answer.UnlockHeadIconIds());
            EventsManager::Publish(ILEventDefine::OBTAIN_NEW_HEAD);
        },
        std::move(success), std::move(fail));
}

void ILPlayerMsg::SendBattleListRequest()
{
    Send(Msg::SCxBattleLinkInfoRequest{},
         [](const Msg::SCxBattleLinkInfoRespond& answer) { ProbeBattleServers(answer.BattleLinkInfo()); });
}

void ILPlayerMsg::SendSwitchBackGroundRequest(std::int64_t roleId, std::int32_t state, std::int32_t type)
{
    // The message holds State before RoleId, the reverse of the parameters; the named fields keep
    // the two numbers from changing places.
    Post(Msg::GCxSwitchBackGroundEvent({.State = state, .RoleId = roleId, .Type = type}));
}

void ILPlayerMsg::SendBuyGoldInfo(Done success, Fail fail)
{
    Send(Msg::GCxBuyGoldShowRequest{}, ToSystem<&ILPlayerSystem::ReciveBuyGoldInfo>, std::move(success),
         std::move(fail));
}

void ILPlayerMsg::BuyGoldRequest(std::int32_t buyType, Done success)
{
    Send(Msg::GCxBuyGoldSubmitRequest({.BuyType = buyType}), ToSystem<&ILPlayerSystem::ReciveBuyGoldResponse>,
         std::move(success));
}

void ILPlayerMsg::SendGameModuleUnlockLogReportRequest(std::int32_t moduleId)
{
    Post(Msg::GCxGameModuleUnlockLogReportRequest({.ModuleId = moduleId}));
}

void ILPlayerMsg::ErrorTip(std::int32_t code)
{
    // Before Init and after Destroy there is no table, and every code passes silently.
    if (!_errorcfgdic)
    {
        return;
    }
    using Display = dm::lobby::tables::ErrorTip::Display;
    const auto tip = _errorcfgdic->Tip(code);
    if (tip.display == Display::None)
    {
        return;
    }
    const std::string text = Util::FormatLocalizationWord(tip.languageKey);
    if (tip.display == Display::Alert)
    {
        Util::ShowAlert(text, Quillmere::Define::AlertType::Top);
        return;
    }
    // The quit callback is set only for codes whose row asks for it; for the others the empty Done
    // lets the button just close the box.
    Quillmere::Tool::ILUtil::MessageBoxOneBtnText(
        text, std::string(), std::string(), tip.quitsOnClose ? Done(&GameManager::QuitApplication) : Done(),
        {}, static_cast<int>(TopDialogLayer::Commond), 0, false);
}

bool ILPlayerMsg::HasErrorTip(std::int32_t code)
{
    return _errorcfgdic && _errorcfgdic->Find(code) != nullptr;
}

void ILPlayerMsg::FailureTip(std::int32_t requestId, std::int32_t code)
{
    std::string text;
    // The two client-side results are tested before the sign of the code, so they get their own
    // text whatever their values are and are not taken for a lost connection.
    if (code == GameHallNetManager::REQUEST_TIMEOUT_RESULT)
    {
        text = Util::FormatLocalizationWord("NET_REQUEST_TIMEOUT", RequestName(requestId));
    }
    else if (code == GameHallNetManager::WRONG_ANSWER_RESULT)
    {
        text = Util::FormatLocalizationWord("NET_REQUEST_WRONG_ANSWER", RequestName(requestId));
    }
    else if (code <= 0)
    {
        return;  // the connection was lost: the reconnect road has its own notices
    }
    else if (!_errorcfgdic || _errorcfgdic->Find(code) != nullptr || code == 9 || code == 10 || code == 401)
    {
        // Reached by codes with a row, by every positive code while there is no table, and by 9,
        // 10 and 401, which are left to ErrorTip even without a row so that the box below does not
        // appear for them. With the table loaded, any other positive code without a row gets the
        // refusal text with its request name and number.
        ErrorTip(code);
        return;
    }
    else
    {
        // A code the table does not know is still a refusal the player should hear of.
        text = Util::FormatLocalizationWord(
            "NET_REQUEST_REFUSED", std::map<std::string, std::string>{{"what", RequestName(requestId)},
                                                                      {"code", std::to_string(code)}});
    }
    Quillmere::Tool::ILUtil::MessageBoxOneBtnText(text, std::string(), std::string(), Done(), {},
                                                  static_cast<int>(TopDialogLayer::Commond), 0, false);
}

std::string ILPlayerMsg::RequestName(std::int32_t requestId)
{
    // Relies on the localization call giving back the term itself when it has no text. For request
    // 193 the term is "NET_REQUEST_193"; if that comes back unchanged, the general name is used.
    const std::string term = "NET_REQUEST_" + std::to_string(requestId);
    std::string name = Util::FormatLocalizationWord(term);
    return name != term ? name : Util::FormatLocalizationWord("NET_REQUEST_ANY");
}

void ILPlayerMsg::HandleErrorCode(Quillmere::Core::EventData& ev)
{
    // Events with another payload, or without a message object, are ignored, so no notice appears
    // for them.
    const auto* failed = std::any_cast<NetworkMessage>(&ev.data);
    if (failed != nullptr && failed->DM2NetMessageObject != nullptr)
    {
        // A type id of 0 means the frame does not name its message, and the type is taken from the
        // message object instead.
        const std::int32_t request =
            failed->msgTypeID != 0 ? failed->msgTypeID : failed->DM2NetMessageObject->MessageType();
        FailureTip(request, failed->DM2NetMessageObject->ResultType());
    }
}

void ILPlayerMsg::HandleGCxKickClientErrorCB(std::int32_t resultCode, const NetworkMessage&)
{
    // Goes straight to ErrorTip, so a kick with a code missing from the table brings up no refusal
    // box, unlike a failed request.
    ErrorTip(resultCode);
}

void ILPlayerMsg::HandleSubBattleLinkInfo(const NetworkMessage& message)
{
    ProbeBattleServers(ILGameNetwork::PushBody<Msg::SubBattleLinkInfo>(message));
}

void ILPlayerMsg::GameServerVerifySuccessHandler()
{
    // Asked for before the gateway check, so the battle list is requested even when the log-in
    // below does not start.
    SendBattleListRequest();
    const GameHallNetManager* hall = GameHallNetManager::instance();
    if (hall != nullptr && hall->IsGatewayOnline())
    {
        // The callback is empty until the log-in road fills it; verification then ends here
        // without a log-in and without a log line.
        if (loginRoad.sendLogin)
        {
            loginRoad.sendLogin();
        }
        return;
    }
    BDebug::LogError("游戏服校验失败！请重新连接服务器");
}

}  // namespace Quillmere::UI
