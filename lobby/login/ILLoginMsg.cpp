/*
 * Builds the log-in requests and turns their answers into state changes, callbacks or events. The
 * route request and the game log-in share one builder, and the log-in answer is stored in
 * ILLoginSystem before the caller's callback runs. Requests that the log-in road waits on take
 * success and fail callbacks, while account binding and log-out report their outcome through
 * published events.
 */
#include "lobby/login/ILLoginMsg.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/TimeTool.h"
#include "core/time/UtilDates.h"
#include "core/util/AppConfig.h"
#include "core/util/UtilScene.h"
#include "core/util/UtilText.h"

#include "net/connection/ILGameNetwork.h"

#include "platform/core/DeviceInfoManager.h"
#include "platform/core/PlatformManager.h"
#include "ui/system/UtilWindows.h"

#include "app/config/Configuration.h"
#include "app/config/PChannelConfig.h"
#include "app/settings/SettingsSystem.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/player/ILDeviceAccess.h"
#include "lobby/player/ILPlayerNeighbours.h"
#include "lobby/player/ILPlayerSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/session.dm.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

// The entry for callers that know a message only by its ids; ILLoginSystem uses it for chain steps
// without a sender of their own.
void ILLoginMsg::SendExpecting(std::int32_t requestId, const Quillmere::Protocol::IMessage& request,
                               std::int32_t answerId, std::function<void()> success, Fail fail)
{
    ILGameNetwork::SendMsg(requestId, request, answerId, std::move(success), std::move(fail));
}

void ILLoginMsg::SendGatewayRequest(bool needJumpNoAcceleration,
                                    std::function<void(const Msg::RCxRouteRespond&)> success, Fail fail)
{
    // The gateway answers the log-in request with the route to the game server.
    Send(CreatLoginRequest(false, needJumpNoAcceleration), std::move(success), nullptr, std::move(fail));
}

// Reads the account record, device and settings at the moment of the call, so the token and login
// type must already be set. ILLoginState does this before it connects. The route request and the
// game log-in differ only in the two flags passed in.
Msg::GCxLoginRequest ILLoginMsg::CreatLoginRequest(bool isReconnect, bool needJumpNoAcceleration)
{
    const ILAccountData& account = ILPlayerSystem::Instance()->GetILAccountData();
    const dm::engine::platform::DeviceInfo* device = ILDeviceAccess::Device();
    Msg::GCxLoginRequest request;
    request.SetDeviceBundle(ILDeviceAccess::DeviceID());
    request.SetAppID(Quillmere::Config::PChannelConfig::bundleId);
    request.SetClientVersion(Quillmere::Config::AppConfig::appversion);
    request.SetClientIP(Configuration::GetIPAddress());
    request.SetPlatformAccount(account.accountToken);
    request.SetLoginType(account.lastLoginType);
    request.SetIsReconnect(isReconnect);
    request.SetNeedJumpNoAcceleration(needJumpNoAcceleration);
    request.SetAdvertisingID(Quillmere::Core::DeviceInfoManager::deviceADID);
    request.SetNeedSkipNewbieGuide(Configuration::localConfig().skipGudiance);
    request.SetUserLanguage(SettingsSystem::instance().data().language);
    request.SetTimezone(Util::GetCurrentTimeZoneOffsetHour());
    // Without a device object the system language, network kind, OS version and model stay unset,
    // and the request still goes out.
    if (device != nullptr)
    {
        request.SetSystemLanguage(device->SystemLanguage());
        request.SetWifi(Util::IsWifiNetWork(*device));
        request.SetOsVersion(device->OperatingSystem());
        request.SetDeviceModel(device->DeviceModel());
    }
    BDebug::Log("LoginType：" + std::to_string(account.lastLoginType));
    // The advertising id names the device: only whether there is one reaches the log.
    BDebug::Log(std::string("AdvertisingID：") +
                (Quillmere::Core::DeviceInfoManager::deviceADID.empty() ? "(none)" : "(set)"));
    BDebug::Log("ClientVersion：" + Quillmere::Config::AppConfig::appversion);
    return request;
}

void ILLoginMsg::SendLoginRequest(bool isReconnect, std::function<void(const Msg::GCxLoginRespond&)> success,
                                  Fail fail)
{
    // The flag was last written by the route answer in OnConnectGetewaySucc, so the log-in follows
    // what the route server reported.
    const Msg::GCxLoginRequest request =
        CreatLoginRequest(isReconnect, ILLoginSystem::Instance()->needJumpNoAcceleration);
    Send(
        request,
        [success = std::move(success)](const Msg::GCxLoginRespond& answer)
        {
            // Stored first because what follows relies on it: the success callback leads to the
            // request chain, whose player step reads the stored role id.
            ILLoginSystem::Instance()->ReciveLoginResponse(answer);
            if (ILLoginSystem::loggedIn)
            {
                // An optional hook, called after the answer is stored and before the caller's own
                // callback.
                ILLoginSystem::loggedIn(answer);
            }
            if (success)
            {
                success(answer);
            }
        },
        nullptr, std::move(fail));
}

// The answer's body is not read; its arrival is what runs success.
void ILLoginMsg::SendDeleteAccountRequest(std::int32_t operateType, Done success, Fail fail)
{
    Send(
        Msg::GCxOperateDeleteAccountRequest({.OperateType = operateType}),
        [](const Msg::GCxOperateDeleteAccountResponse&) {}, std::move(success), std::move(fail));
}

void ILLoginMsg::SendServerTimestampRequest(Done success, Fail fail)
{
    using Drakmoor2::Tools::TimeTool;
    Send(
        Msg::GCxServerTimestampRequest({.ClientTime = TimeTool::UtcNowStampMillisec()}),
        [](const Msg::GCxServerTimestampRespond& answer)
        {
            // The whole round trip is added to the server's stamp.
            TimeTool::setServerMillisec(TimeTool::UtcNowStampMillisec() - answer.ClientTime() +
                                        answer.ServerTime());
        },
        std::move(success), std::move(fail));
}

// The outcome reaches listeners only through ACCOUNT_BIND_COMPLETE, so both the answer and the
// failure publish it.
void ILLoginMsg::SendAccountBoundRequest(std::int32_t loginType, const std::string& token,
                                         const std::string& nickName)
{
    Send(
        Msg::GCxAccountBoundRequest(
            {.ConnentType = loginType, .ConnentToken = token, .LoginNickname = nickName}),
        [](const Msg::GCxAccountBoundResponse& bound)
        {
            // The reward is optional. When there is one it is handed over before the event, so
            // listeners run after the drop was received.
            if (bound.RewardUnit() != nullptr)
            {
                ILPlayerNeighbours::Get().ReciveDropItem(*bound.RewardUnit());
            }
            EventsManager::Publish(ILEventDefine::ACCOUNT_BIND_COMPLETE, std::any(std::string("0")));
        },
        nullptr,
        [](std::int32_t)
        { EventsManager::Publish(ILEventDefine::ACCOUNT_BIND_COMPLETE, std::any(std::string("1"))); });
}

// Publishes ACCOUNT_LOGINOUT_COMPLETE on either outcome, "0" for success and "1" for failure,
// after the alert is shown.
void ILLoginMsg::SendLoginOutRequest()
{
    Send(
        Msg::GCxLogoutRequest{},
        [](const Msg::GCxLogoutResponse&)
        {
            Util::ShowAlert(Util::FormatLocalizationWord("ACCOUNT_LOGOUT_SUCCESS"),
                            Quillmere::Define::AlertType::Top);
            EventsManager::Publish(ILEventDefine::ACCOUNT_LOGINOUT_COMPLETE, std::any(std::string("0")));
        },
        nullptr,
        [](std::int32_t)
        {
            Util::ShowAlert("登出失败", Quillmere::Define::AlertType::Top);
            EventsManager::Publish(ILEventDefine::ACCOUNT_LOGINOUT_COMPLETE, std::any(std::string("1")));
        });
}

}  // namespace Quillmere::UI
