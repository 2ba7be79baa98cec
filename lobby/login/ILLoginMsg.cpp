#include "lobby/login/ILLoginMsg.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/TimeTool.h"
#include "core/time/UtilDates.h"
#include "core/util/AppConfig.h"
#include "core/util/UtilScene.h"
#include "core/util/UtilText.h"

#include "net/connection/ILGameNetwork.h"
#include "net/frame/ProtobufMessageFactory.h"

#include "platform/core/DeviceInfoManager.h"
#include "platform/core/PlatformManager.h"
#include "ui/system/UtilWindows.h"

#include "app/config/Configuration.h"
#include "app/config/PChannelConfig.h"
#include "app/settings/SettingsSystem.h"
#include "lobby/define/ILEventDefine.h"
#include "lobby/guide/ILGuideSystem.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/player/ILDeviceAccess.h"
#include "lobby/player/ILPlayerNeighbours.h"
#include "lobby/player/ILPlayerSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/session.dm.h"

#include <typeinfo>

namespace Quillmere::UI
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;
using Quillmere::Protocol::ILGameNetwork;
using Quillmere::Protocol::ILMessageID;

namespace
{

// A success callback for answers of class T only; anything else is a failure of its own.
template <class T>
Drakmoor2::Network::SuccessCallback Typed(std::function<void(const T&)> success, ILLoginMsg::Fail fail)
{
    return [success = std::move(success),
            fail = std::move(fail)](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
    {
        if (const auto* typed = dynamic_cast<const T*>(answer.get()))
        {
            if (success)
            {
                success(*typed);
            }
            return;
        }
        BDebug::LogError("ILLoginMsg: an answer of another class than " + std::string(typeid(T).name()));
        if (fail)
        {
            fail(ILLoginMsg::WRONG_ANSWER);
        }
    };
}

Drakmoor2::Network::FailCallback Failed(ILLoginMsg::Fail fail)
{
    return [fail = std::move(fail)](std::int32_t code, const Drakmoor2::Network::NetworkMessage&)
    {
        if (fail)
        {
            fail(code);
        }
    };
}

}  // namespace

void ILLoginMsg::SendExpecting(
    std::int32_t requestId, const Quillmere::Protocol::IMessage& request, std::int32_t answerId,
    std::function<void(const std::shared_ptr<Quillmere::Protocol::IMessage>&)> success, Fail fail)
{
    ILGameNetwork::SendMsg(
        requestId, request,
        [answerId, success = std::move(success),
         fail](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
        {
            const auto expected =
                Drakmoor2::Network::ProtobufMessageFactory::Instance().NewInstance(answerId);
            const Quillmere::Protocol::IMessage* got = answer.get();
            const Quillmere::Protocol::IMessage* want = expected.get();
            if (got == nullptr || want == nullptr || typeid(*got) != typeid(*want))
            {
                BDebug::LogError("ILLoginMsg: the answer is not of class " + std::to_string(answerId));
                if (fail)
                {
                    fail(WRONG_ANSWER);
                }
                return;
            }
            if (success)
            {
                success(answer);
            }
        },
        Failed(fail));
}

void ILLoginMsg::SendGatewayRequest(
    bool needJumpNoAcceleration, std::function<void(const Msg::RCxRouteRespond&)> success,
    std::function<void(std::int32_t, const Drakmoor2::Network::NetworkMessage&)> fail)
{
    const Msg::GCxLoginRequest request = CreatLoginRequest(false, needJumpNoAcceleration);
    ILGameNetwork::SendMsg(
        ILMessageID::GCxLoginRequest, request,
        [success = std::move(success), fail](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
        {
            if (const auto* route = dynamic_cast<const Msg::RCxRouteRespond*>(answer.get()))
            {
                success(*route);
                return;
            }
            BDebug::LogError("ILLoginMsg: the route answer is of another class");
            if (fail)
            {
                fail(WRONG_ANSWER, Drakmoor2::Network::NetworkMessage{});
            }
        },
        fail);
}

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
    const Msg::GCxLoginRequest request =
        CreatLoginRequest(isReconnect, ILLoginSystem::Instance()->needJumpNoAcceleration);
    ILGameNetwork::SendMsg(ILMessageID::GCxLoginRequest, request,
                           Typed<Msg::GCxLoginRespond>(
                               [success = std::move(success)](const Msg::GCxLoginRespond& answer)
                               {
                                   ILLoginSystem::Instance()->ReciveLoginResponse(answer);
                                   ILGuideSystem::Instance()->RespondLogin(answer);
                                   if (success)
                                   {
                                       success(answer);
                                   }
                               },
                               fail),
                           Failed(fail));
}

void ILLoginMsg::SendDeleteAccountRequest(std::int32_t operateType, Callback success, Fail fail)
{
    Msg::GCxOperateDeleteAccountRequest request;
    request.SetOperateType(operateType);
    ILGameNetwork::SendMsg(ILMessageID::GCxOperateDeleteAccountRequest, request,
                           Typed<Msg::GCxOperateDeleteAccountResponse>(
                               [success = std::move(success)](const Msg::GCxOperateDeleteAccountResponse&)
                               {
                                   if (success)
                                   {
                                       success();
                                   }
                               },
                               fail),
                           Failed(fail));
}

void ILLoginMsg::SendServerTimestampRequest(Callback success, Fail fail)
{
    using Drakmoor2::Tools::TimeTool;
    Msg::GCxServerTimestampRequest request;
    request.SetClientTime(TimeTool::UtcNowStampMillisec());
    ILGameNetwork::SendMsg(ILMessageID::GCxServerTimestampRequest, request,
                           Typed<Msg::GCxServerTimestampRespond>(
                               [success = std::move(success)](const Msg::GCxServerTimestampRespond& answer)
                               {
                                   // The whole round trip is added to the server's stamp.
                                   TimeTool::setServerMillisec(TimeTool::UtcNowStampMillisec() -
                                                               answer.ClientTime() + answer.ServerTime());
                                   if (success)
                                   {
                                       success();
                                   }
                               },
                               fail),
                           Failed(fail));
}

void ILLoginMsg::SendAccountBoundRequest(std::int32_t loginType, const std::string& token,
                                         const std::string& nickName)
{
    Msg::GCxAccountBoundRequest request;
    request.SetConnentType(loginType);
    request.SetConnentToken(token);
    request.SetLoginNickname(nickName);
    ILGameNetwork::SendMsg(
        ILMessageID::GCxAccountBoundRequest, request,
        [](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
        {
            const auto* bound = dynamic_cast<const Msg::GCxAccountBoundResponse*>(answer.get());
            if (bound == nullptr)
            {
                EventsManager::Publish(ILEventDefine::ACCOUNT_BIND_COMPLETE, std::any(std::string("1")));
                return;
            }
            if (bound->RewardUnit() != nullptr)
            {
                ILPlayerNeighbours::Get().ReciveDropItem(*bound->RewardUnit());
            }
            EventsManager::Publish(ILEventDefine::ACCOUNT_BIND_COMPLETE, std::any(std::string("0")));
        },
        [](std::int32_t, const Drakmoor2::Network::NetworkMessage&)
        { EventsManager::Publish(ILEventDefine::ACCOUNT_BIND_COMPLETE, std::any(std::string("1"))); });
}

void ILLoginMsg::SendLoginOutRequest()
{
    ILGameNetwork::SendMsg(
        ILMessageID::GCxLogoutRequest, Msg::GCxLogoutRequest{},
        [](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
        {
            if (dynamic_cast<const Msg::GCxLogoutResponse*>(answer.get()) == nullptr)
            {
                return;
            }
            Util::ShowAlert(Util::FormatLocalizationWord("ACCOUNT_LOGOUT_SUCCESS"),
                            Quillmere::Define::AlertType::Top);
            EventsManager::Publish(ILEventDefine::ACCOUNT_LOGINOUT_COMPLETE, std::any(std::string("0")));
        },
        [](std::int32_t, const Drakmoor2::Network::NetworkMessage&)
        {
            Util::ShowAlert("登出失败", Quillmere::Define::AlertType::Top);
            EventsManager::Publish(ILEventDefine::ACCOUNT_LOGINOUT_COMPLETE, std::any(std::string("1")));
        });
}

}  // namespace Quillmere::UI
