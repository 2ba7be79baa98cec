/*
 * Walks the log-in road from the verified gateway connection to entering the game. The order is
 * route, game log-in, pending deletion, server clock, agreement and then the chain of data
 * requests; each stage starts the next from its success callback. Failures go through RoadFailed
 * or RoadStopped, which offer a retry of the stage that failed, while maintenance codes open a
 * notice instead. At the end, entering the game depends on two flags, one for the data being
 * complete and one for an open log-in notice, and whichever is settled last lets the player in.
 */
#include "lobby/login/ILLoginSystem.h"

#include "engine/text/Printable.h"

#include "core/events/EventDefine.h"
#include "core/events/EventManager.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"
#include "core/time/UtilDates.h"
#include "core/util/UtilText.h"

#include "net/connection/GameHallNetManager.h"
#include "net/frame/ProtobufMessageFactory.h"

#include "platform/core/PlatformManager.h"
#include "platform/core/PlatformTypes.h"
#include "ui/windows/WindowManager.h"

#include "app/config/Configuration.h"
#include "app/config/PChannelConfig.h"
#include "app/shell/GameManager.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/heroes/ILHeroGiftMsg.h"
#include "lobby/login/ILAgreementUI.h"
#include "lobby/notice/ILNoticeMaintenanceUI.h"
#include "lobby/notice/ILNoticeServerInfoUI.h"
#include "lobby/notice/ILNoticeSystem.h"
#include "lobby/player/ILPlayerMsg.h"
#include "lobby/player/ILPlayerSystem.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/envelope.dm.h"
#include "generated/protocol/session.dm.h"

namespace Quillmere::UI
{

using Drakmoor2::Network::GameHallNetManager;
using Quillmere::Core::EventsManager;

namespace
{

// Added to the computed midnight, so the refresh event comes two seconds after it.
constexpr std::int64_t kAfterMidnightMs = 2000;

// The rows are sent from top to bottom, one at a time. Each holds the name used in failure logs,
// the progress log line, the request id and the expected answer id. The trailing true, set on
// SendChallenge alone, lets the road go on when that step fails. The table must keep static
// storage, because the callbacks hold references to its rows.
const std::array<ILLoginSystem::ChainStep, ILLoginSystem::CHAIN_LENGTH> kChain{{
    {"SendPartInfoReq", "请求装备数据", 255, 256},
    {"SendTreasureInfoReq", "请求宝物数据", 272, 273},
    {"SendTreasureAllPlanReq", "请求宝物方案数据", 279, 278},
    {"SendPlayerInfoRequest", "请求玩家数据", 167, 168},
    {"SendPlayerHeadInfoRequest", "请求玩家头像数据", 355, 356},
    {"SendRoleStrengthInfo", "请求体力数据", 327, 328},
    {"SendBuyGoldInfo", "请求购买金币数据", 457, 458},
    {"SendAllShopInfos", "请求商店列表数据", 379, 380},
    {"SendDrawLottoDataReq", "请求寻宝数据", 285, 284},
    {"SendRoleAllAdventureReq", "请求探险数据", 295, 296},
    {"SendBattleChestReq", "请求宝箱数据", 335, 336},
    {"SendMonthCardInfos", "请求月卡数据", 450, 451},
    {"SendGrowthFundInfos", "请求成长基金数据", 428, 429},
    {"SendHeroTrialRequest", "请求英雄试用数据", 479, 480},
    {"SendActivityInfos", "请求活动列表数据", 350, 351},
    {"SendMainTaskInfos", "请求主线任务数据", 363, 364},
    {"SendTaskInfos", "请求任务数据", 369, 370},
    {"SendCheckPointRequest", "请求闯关数据", 310, 311},
    {"SendLeagueInfo", "请求联赛数据", 394, 395},
    {"SendChallenge", "请求挑战副本数据", 435, 436, true},
    {"SenTreasureZone", "请求宝物副本数据", 470, 471},
    {"SendGCxBulletinReadRequest", "请求公告红点数据", 482, 483},
}};

// Registering and unregistering both build the handler here, so that they name the same object and
// method.
EventManager<>::Handler RouteVerified(ILLoginSystem* system)
{
    return EventManager<>::Handler::Bind<&ILLoginSystem::SendGetGateway>(system);
}

// Shared by RemoveHandler and AddHandler, so that the removal names the same action as the one
// added.
Quillmere::Core::Action Utc0(ILLoginSystem* system)
{
    return Quillmere::Core::Action::Bind<&ILLoginSystem::NextUTC0Handler>(system);
}

// The plain sender of a step no feature took: the request of its id, its answer's class checked.
ILLoginSystem::StepSender PlainSender(const ILLoginSystem::ChainStep& step)
{
    // Captures the row by reference, which stays valid because the chain passes elements of the
    // static table. A temporary ChainStep must not be passed in.
    return [&step](ILLoginSystem::Callback done, ILLoginMsg::Fail fail)
    {
        const auto request = Drakmoor2::Network::ProtobufMessageFactory::Instance().NewInstance(step.request);
        // With no message for the id nothing can be sent, so the failure is reported at once;
        // otherwise the chain would wait for an answer that cannot come.
        if (request == nullptr)
        {
            BDebug::LogError("ILLoginSystem: no message " + std::to_string(step.request));
            fail(ILLoginMsg::WRONG_ANSWER);
            return;
        }
        ILLoginMsg::SendExpecting(step.request, *request, step.answer, std::move(done), std::move(fail));
    };
}

// The senders of the steps whose answers the systems built so far store.
void BindPlayerSteps(std::map<std::int32_t, ILLoginSystem::StepSender>& senders)
{
    // try_emplace keeps a sender that a feature bound with BindStep before Init ran; BindStep
    // itself replaces whatever is there.
    senders.try_emplace(167,
                        [](ILLoginSystem::Callback done, ILLoginMsg::Fail fail)
                        {
                            // The role id is read when the step is sent, not when it is bound: at
                            // binding time no log-in answer has arrived yet.
                            ILPlayerMsg::SendRoleInfoRequest(ILLoginSystem::Instance()->_loginRspData.roleID,
                                                             std::move(done), std::move(fail));
                        });
    senders.try_emplace(
        355, [](ILLoginSystem::Callback done, ILLoginMsg::Fail fail)
        { ILPlayerMsg::SendGetAllRoleUnlockHeadIconIdRequest(std::move(done), std::move(fail)); });
    senders.try_emplace(457, [](ILLoginSystem::Callback done, ILLoginMsg::Fail fail)
                        { ILPlayerMsg::SendBuyGoldInfo(std::move(done), std::move(fail)); });
    senders.try_emplace(479, [](ILLoginSystem::Callback done, ILLoginMsg::Fail fail)
                        { ILHeroGiftMsg::SendGetHeroGiftRequest(std::move(done), std::move(fail)); });
    senders.try_emplace(482, [](ILLoginSystem::Callback done, ILLoginMsg::Fail fail)
                        { ILNoticeSystem::SendGCxBulletinReadRequest(std::move(done), std::move(fail)); });
}

}  // namespace

const std::array<ILLoginSystem::ChainStep, ILLoginSystem::CHAIN_LENGTH>& ILLoginSystem::Chain()
{
    return kChain;
}

// An empty sender removes the binding, and the step then falls back to PlainSender. The ids are
// those of the request column in kChain; a sender under another id is not used by the chain.
void ILLoginSystem::BindStep(std::int32_t requestId, StepSender sender)
{
    if (sender)
    {
        senders_.insert_or_assign(requestId, std::move(sender));
    }
    else
    {
        senders_.erase(requestId);
    }
}

ILLoginSystem::~ILLoginSystem()
{
    Subscribe(false);
}

void ILLoginSystem::Init()
{
    ILModuleSystem::Init();
    BindPlayerSteps(senders_);
    // ILPlayerMsg gets its way into the road through these hooks: one starts the game log-in, the
    // other opens the log-in notice.
    ILPlayerMsg::loginRoad.sendLogin = [] { ILLoginSystem::Instance()->SendLogin(); };
    ILPlayerMsg::loginRoad.openLoginNotice = ToSystem<&ILLoginSystem::OpenLoginNotice>;
    Subscribe(true);
}

void ILLoginSystem::Destroy()
{
    Subscribe(false);
}

void ILLoginSystem::OnSubscribe(bool on)
{
    if (on)
    {
        EventManager<>::Register(Quillmere::Define::EventDefine::SEND_GATEWAY_VERIFY_SUCCESS,
                                 RouteVerified(this));
    }
    else
    {
        EventManager<>::UnRegister(Quillmere::Define::EventDefine::SEND_GATEWAY_VERIFY_SUCCESS,
                                   RouteVerified(this));
    }
}

// Runs on SEND_GATEWAY_VERIFY_SUCCESS, the event that starts this part of the road. Later failures
// of the route call Connect again rather than this method.
void ILLoginSystem::SendGetGateway()
{
    ILLoginMsg::SendGatewayRequest(
        needJumpNoAcceleration, [this](const Msg::RCxRouteRespond& answer) { OnConnectGetewaySucc(answer); },
        [this](std::int32_t code, const Drakmoor2::Network::NetworkMessage& message)
        { return SendGatewayFail(code, message); });
}

// Handles both kinds of route answer. One that is not a gateway names another route server to ask;
// a gateway answer is stored and the hall then connects to it.
void ILLoginSystem::OnConnectGetewaySucc(const Msg::RCxRouteRespond& answer)
{
    GameHallNetManager* hall = GameHallNetManager::instance();
    // Set before any return, since the next route or log-in request carries it: an answer that
    // says true for IsNoAccelerationIp makes the flag false.
    needJumpNoAcceleration = !answer.IsNoAccelerationIp();
    if (hall == nullptr)
    {
        return;
    }
    if (!answer.IsGateway())
    {
        // Another route server: ask again there.
        _gateway.reset();
        // The old route is dropped before connecting to the next route server, so no earlier gate
        // is left behind as the current one.
        hall->SetRCxRouteRespondData(std::nullopt);
        if (!hall->ConnectRoute(answer.GateIP(), answer.GatePort()))
        {
            RoadStopped("route", ILLoginMsg::WRONG_ANSWER, [] { GameHallNetManager::instance()->Connect(); });
        }
        return;
    }
    Drakmoor2::Network::RCxRouteRespondData data;
    data.sessionID = answer.SessionID();
    data.gateIP = answer.GateIP();
    data.gatePort = answer.GatePort();
    data.gateV6Ip = answer.GateV6Ip();
    data.roleIP = answer.RoleIP();
    data.country = answer.Country();
    data.province = answer.Province();
    data.city = answer.City();
    data.httpUrl = answer.HttpUrl();
    data.isGateway = answer.IsGateway();
    data.isJumpIp = answer.IsJumpIp();
    data.isNoAccelerationIp = answer.IsNoAccelerationIp();
    data.gameMaintenanceKey = answer.GameMaintenanceKey();
    // An address the hall does not accept leaves the earlier payment address in place, and the
    // road still goes on.
    if (hall->AcceptHttpUrl(data.httpUrl))
    {
        Configuration::httpUrl = data.httpUrl;
        Quillmere::Config::PChannelConfig::paymenturi = data.httpUrl;
        BDebug::Log("支付服：" + dm::engine::text::Printable(data.httpUrl));
    }
    // The hall has to accept the route before it is kept in _gateway and before Connect; a
    // rejected one stops the road with a box whose retry connects again.
    if (!hall->SetRCxRouteRespondData(data))
    {
        RoadStopped("route", ILLoginMsg::WRONG_ANSWER, [] { GameHallNetManager::instance()->Connect(); });
        return;
    }
    _gateway = std::move(data);
    hall->Connect();
}

// The returned bool tells the network layer whether the failure is dealt with: true keeps the
// default error notice away, false lets it show.
bool ILLoginSystem::SendGatewayFail(std::int32_t code, const Drakmoor2::Network::NetworkMessage& message)
{
    if (IsMaintenance(code))
    {
        // Stays 0 when the message has no envelope or no positive number of seconds left.
        std::int64_t stamp = 0;
        if (message.DM2NetMessageObject != nullptr && message.DM2NetMessageObject->LeftSeconds() > 0)
        {
            stamp = message.DM2NetMessageObject->LeftSeconds();
        }
        // Stays empty when the failed answer carries no route body; the notice is then opened with
        // the code and the stamp alone.
        std::string key;
        if (const auto* route = Quillmere::Protocol::ILGameNetwork::FailedBody<Msg::RCxRouteRespond>(message))
        {
            key = route->GameMaintenanceKey();
        }
        OpenMaintenance(code, key, stamp);
        return true;
    }
    // The error tip tells what the code means; the road offers a way on.
    return RoadFailed("route", code, [] { GameHallNetManager::instance()->Connect(); });
}

// Starts the game log-in and also serves as its own retry. Storing the answer is done inside
// ILLoginMsg, so the success callback here only decides where the road goes next.
void ILLoginSystem::SendLogin()
{
    BDebug::Log("请求登录");
    ILLoginMsg::SendLoginRequest(
        false, [this](const Msg::GCxLoginRespond& answer) { DealDeleteAccount(answer); },
        [this](std::int32_t code)
        {
            // The error tip shows nothing for maintenance: the notice does.
            if (IsMaintenance(code))
            {
                OpenMaintenance(code, std::string(), 0);
                return true;
            }
            return RoadFailed("login", code, [this] { SendLogin(); });
        });
}

// The values are captured by copy, so the window callback does not depend on the caller's strings
// still existing when it runs.
void ILLoginSystem::OpenMaintenance(std::int32_t code, const std::string& key, std::int64_t stamp)
{
    WindowManager::OpenTopDialog(
        std::string(ILNoticeMaintenanceUI::UINAME), TopDialogLayer::SystemNotice,
        [code, key, stamp](BaseWindow& record)
        {
            if (auto ui = std::dynamic_pointer_cast<ILNoticeMaintenanceUI>(record.ILWin))
            {
                ui->ShowUI(code, key, stamp);
            }
        });
}

// Fills a fresh record and moves it in whole, so that a second log-in does not append its
// properties to those of the first.
void ILLoginSystem::ReciveLoginResponse(const Msg::GCxLoginRespond& answer)
{
    GCxLoginRespondData data;
    data.accountID = answer.AccountID();
    data.roleID = answer.RoleID();
    data.roleName = answer.RoleName();
    data.deviceID = answer.DeviceID();
    data.roleToken = answer.RoleToken();
    data.isCreate = answer.IsCreate();
    data.language = answer.Language();
    data.distinctId = answer.DistinctId();
    for (const auto& property : answer.Properties())
    {
        data.properties.push_back({property.PropertieTag(), property.Value()});
    }
    _loginRspData = std::move(data);
    // Only the platform bridge sees the token; it is not logged.
    const ILAccountData& account = ILPlayerSystem::Instance()->GetILAccountData();
    // Reporting needs both the platform and its channel core; without either it is skipped and the
    // log-in goes on.
    if (auto platform = Quillmere::Platform::PlatformManager::instance(); platform && platform->ChannelCore())
    {
        // The fields are joined by commas in a fixed order: account token, login type name,
        // account id.
        platform->ReportUserDataAfterLogin(account.accountToken + "," +
                                           Quillmere::Platform::LoginTypeName(account.lastLoginType) + "," +
                                           std::to_string(_loginRspData.accountID));
    }
}

// A time of 0 or less means no deletion is pending, and the road goes straight to the server
// clock. Otherwise the player has to choose first: cancelling the deletion continues the road, and
// the other callback quits the game.
void ILLoginSystem::DealDeleteAccount(const Msg::GCxLoginRespond& answer)
{
    const std::int64_t effective = answer.DeviceAccountEffectiveTime();
    if (effective <= 0)
    {
        SendServerTimeReq();
        return;
    }
    const std::string text =
        Util::FormatLocalizationWord("ACCOUNT_CANCEL_HINT4", Util::ConvertMillTimeToUTCYear(effective));
    Quillmere::Tool::ILUtil::MessageBoxOneBtnText(
        text, Util::FormatLocalizationWord("ACCOUNT_CANCEL_HINT6"),
        Util::FormatLocalizationWord("ACCOUNT_CANCEL_HINT5"),
        [this]
        {
            BDebug::Log("请求取消删除账号");
            std::function<void()> cancel;
            cancel = [this]
            {
                // Operate type 0 cancels the deletion; the clock request waits for that answer, so
                // the road does not go on with the deletion still pending.
                ILLoginMsg::SendDeleteAccountRequest(
                    0, [this] { SendServerTimeReq(); },
                    [this](std::int32_t code)
                    {
                        return RoadFailed(
                            "account", code,
                            [this]
                            { ILLoginMsg::SendDeleteAccountRequest(0, [this] { SendServerTimeReq(); }); });
                    });
            };
            cancel();
        },
        [] { GameManager::QuitApplication(); }, static_cast<int>(TopDialogLayer::SystemNotice), 0, true);
}

void ILLoginSystem::SendServerTimeReq()
{
    BDebug::Log("请求服务器时间戳");
    ILLoginMsg::SendServerTimestampRequest(
        [this] { SendServerTimeReqComplete(); }, [this](std::int32_t code)
        { return RoadFailed("server time", code, [this] { SendServerTimeReq(); }); });
}

void ILLoginSystem::SendServerTimeReqComplete()
{
    using Drakmoor2::Tools::TimeTool;
    // The road can be walked again after a reconnect, so the earlier handler is removed first;
    // otherwise the refresh event would be published once for each walk.
    TimeStampTicker::RemoveHandler(Utc0(this));
    // Uses the server clock, which the answer has just set, rather than the device's. If the
    // result is 86400000, the handler is added for 86402000.
    const std::int64_t next = Util::GetNextTimeUTC0(TimeTool::ServerMillisec(), 1);
    BDebug::Log("1天后零点刷新时间：" + std::to_string(next));
    TimeStampTicker::AddHandler(next + kAfterMidnightMs, Utc0(this));
    DealAgreementSecret();
}

void ILLoginSystem::NextUTC0Handler()
{
    BDebug::Log("派发1天后零点刷新事件");
    EventsManager::Publish(Quillmere::Define::ILEventDefine::UTC_TIME_0_EVENT);
}

// Compares the stored version with the table's. With 3 stored and 3 in the table the road goes on
// at once; raising the table to 4 opens the dialog again for that player.
void ILLoginSystem::DealAgreementSecret()
{
    BDebug::Log("处理用户协议");
    if (ILPlayerSystem::Instance()->GetAgreementSecret() >= ILConstCfg::serviceAndPrivacyVersion())
    {
        DealAgreementComplete();
        return;
    }
    WindowManager::OpenTopDialog(std::string(ILAgreementUI::UINAME), TopDialogLayer::Commond,
                                 [this](BaseWindow& record)
                                 {
                                     if (auto ui = std::dynamic_pointer_cast<ILAgreementUI>(record.ILWin))
                                     {
                                         // The road rests here until the player agrees, as the
                                         // continuation is its only way on; declining ends in
                                         // quitting.
                                         ui->Show([this] { DealAgreementComplete(); });
                                     }
                                 });
}

void ILLoginSystem::DealAgreementComplete()
{
    EventsManager::Publish(Quillmere::Define::EventDefine::ENTER_GAME_MODULE_EVENT,
                           std::any(std::string("AppLoadHall")));
    SendChainStep(0);
}

// Sends one step and returns; its success callback calls this method with the next index, so at
// most one chain request is under way. An index equal to the table's size ends the chain, which
// also covers an empty table.
void ILLoginSystem::SendChainStep(std::size_t index)
{
    if (index >= kChain.size())
    {
        ReqAllMsgComplete();
        return;
    }
    const ChainStep& step = kChain[index];
    BDebug::Log(std::string(step.log));
    const auto bound = senders_.find(step.request);
    // A copy, so a BindStep call made while the sender runs cannot destroy the function being
    // executed.
    const StepSender send = bound != senders_.end() ? bound->second : PlainSender(step);
    send([this, index] { SendChainStep(index + 1); },
         [this, index, &step](std::int32_t code)
         {
             // SendChallenge is at index 19, so its failure leads to index 20, SenTreasureZone,
             // instead of a retry box.
             if (step.goesOnWhenFailed)
             {
                 // The road goes on to the hall; the default notice says what failed.
                 SendChainStep(index + 1);
                 return false;
             }
             // The retry repeats the failed step only. After a failure at index 5 it sends request
             // 327 again, and the answers of steps 0 to 4 are kept.
             return RoadFailed(std::string(step.name), code, [this, index] { SendChainStep(index); });
         });
}

void ILLoginSystem::ReqAllMsgComplete()
{
    BDebug::Log("------------------接收所有消息数据完成");
    // Set before the pause check, because CloseLoginNoticeUI reads it to decide whether it has to
    // enter the game itself.
    isReciveAllData = true;
    // Only a road that reached its end ends an outage: a server that breaks the stream at some step
    // after each key exchange uses up the reconnects.
    if (GameHallNetManager* hall = GameHallNetManager::instance())
    {
        hall->OnRoadReached();
    }
    // A log-in notice is still open; closing it enters the game.
    if (isPauseEnterGame)
    {
        return;
    }
    if (enterGame)
    {
        enterGame();
    }
}

// Pauses the entry before the window is opened, so the chain cannot finish and enter the game in
// between. Title and content are copied out of the message because the window callback may outlive
// it.
void ILLoginSystem::OpenLoginNotice(const Msg::SubPopUpNoticeData& notice)
{
    isPauseEnterGame = true;
    const std::string title = notice.NoticeTitle();
    const std::string content = notice.NoticeContent();
    WindowManager::OpenTopDialog(
        std::string(ILNoticeServerInfoUI::UINAME), TopDialogLayer::Commond,
        [this, title, content](BaseWindow& record)
        {
            if (auto ui = std::dynamic_pointer_cast<ILNoticeServerInfoUI>(record.ILWin))
            {
                ui->ShowUI(title, content, [this] { CloseLoginNoticeUI(); });
            }
        });
}

// If the notice closes before the data is complete, only the pause is lifted and ReqAllMsgComplete
// enters later. If the data came first, the game is entered here. A second close finds the pause
// already lifted and does nothing.
void ILLoginSystem::CloseLoginNoticeUI()
{
    if (!isPauseEnterGame)
    {
        return;
    }
    isPauseEnterGame = false;
    // The isEnterGame check keeps a notice closed inside a running game from entering it again.
    if (!GameManager::isEnterGame && isReciveAllData && enterGame)
    {
        enterGame();
    }
}

// Used as the answer of a fail callback: it returns false when the code has an error tip of its
// own, so that the tip still shows beside the retry box, and true when there is none.
bool ILLoginSystem::RoadFailed(const std::string& what, std::int32_t code, Callback retry)
{
    RoadStopped(what, code, std::move(retry));
    return !ILPlayerMsg::HasErrorTip(code);
}

// Offers two ways on: the first button runs the given retry, the second publishes ON_LOGIN_QUIT.
// Callers pass a retry that restarts their own stage, and the code appears in the box text.
void ILLoginSystem::RoadStopped(const std::string& what, std::int32_t code, Callback retry)
{
    if (code == ILLoginMsg::CONNECTION_LOST)
    {
        // The gateway reconnects and walks the road again (its give-up has a box of its own): a retry
        // offered now would walk it a second time beside the reconnect's.
        BDebug::LogWarning("The log-in road lost its connection at " + what +
                           "; the reconnect walks it again");
        return;
    }
    BDebug::LogError("The log-in road stopped at " + what + " (" + std::to_string(code) + ")");
    Quillmere::Tool::ILUtil::MessageBoxTwoBtnText(
        Util::FormatLocalizationWord("LOGIN_ROAD_FAIL_HINT", std::to_string(code)), std::string(),
        Util::FormatLocalizationWord("LOGIN_ROAD_RETRY"), Util::FormatLocalizationWord("LOGIN_ROAD_BACK"),
        std::move(retry), [] { EventsManager::Publish(Quillmere::Define::EventDefine::ON_LOGIN_QUIT); },
        static_cast<int>(TopDialogLayer::SystemNotice), 0, false);
}

}  // namespace Quillmere::UI
