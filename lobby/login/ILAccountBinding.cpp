/*
 * Carries an account binding from the platform log-in to the stored credential. Starting a log-in
 * is static and keeps nothing, while OnToken and OnComplete share pending_, so both events must
 * reach the same object, token first.
 */
#include "lobby/login/ILAccountBinding.h"

#include "engine/text/Printable.h"

#include "core/log/BDebug.h"
#include "core/util/UtilText.h"

#include "platform/core/PlatformManager.h"
#include "platform/core/PlatformTypes.h"

#include "lobby/base/tool/ILUtil.h"
#include "lobby/login/ILLoginMsg.h"
#include "lobby/player/ILDeviceAccess.h"
#include "lobby/player/ILPlayerSystem.h"

namespace Quillmere::UI
{

using Quillmere::Platform::PlatformManager;

void ILAccountBinding::StartLogin(std::int32_t loginType)
{
    auto platform = PlatformManager::instance();
    if (platform == nullptr || platform->ChannelCore() == nullptr)
    {
        BDebug::LogError("log-in: no platform log-in here");
        return;
    }
    // Set before Login so that an answer arriving during the call already finds it set; OnToken
    // clears it.
    platform->SetOpenSDKStatus(true);
    platform->Login(static_cast<Quillmere::Platform::LoginType>(loginType));
}

void ILAccountBinding::StartPlatformLogin()
{
    if (const auto type = ILDeviceAccess::PlatformLoginType())
    {
        StartLogin(*type);
    }
}

bool ILAccountBinding::OnToken(Quillmere::Core::EventData& ev)
{
    if (auto platform = PlatformManager::instance())
    {
        // Cleared before the event is examined, so a failed log-in or an event without a result
        // ends the open state too.
        platform->SetOpenSDKStatus(false);
    }
    const auto* result = std::any_cast<Quillmere::Platform::LoginResultMsg>(&ev.data);
    if (result == nullptr)
    {
        return false;
    }
    BDebug::Log("OnReciveLoginTokenHandler：" + dm::engine::text::Printable(result->code) + "," +
                std::to_string(result->loginType));
    if (result->code != "0")
    {
        BDebug::LogError("绑定登录失败,请重试：" + dm::engine::text::Printable(result->code));
        Quillmere::Tool::ILUtil::MessageBoxOneBtn(Util::FormatLocalizationWord("ACCOUNT_BIND_FAIL"), {});
        return false;
    }
    // Stored only once the server took it (OnComplete).
    pending_ = Pending{result->loginType, result->tokenID};
    // Sent after pending_ is filled, so the reply finds the credential in place. A second token
    // replaces the first.
    ILLoginMsg::SendAccountBoundRequest(result->loginType, result->tokenID, result->nickName);
    return true;
}

bool ILAccountBinding::OnComplete(Quillmere::Core::EventData& ev)
{
    const auto* data = std::any_cast<std::string>(&ev.data);
    // A payload that is not a string counts as a refusal.
    const bool bound = data != nullptr && *data == "0";
    // With "0" but nothing pending, the result is still true and the account record stays
    // untouched.
    if (bound && pending_)
    {
        ILPlayerSystem::Instance()->SetLastLoginType(pending_->loginType);
        ILPlayerSystem::Instance()->SetILAccountToken(pending_->token);
    }
    // Dropped on refusal as well, so a later "0" cannot store a credential the server turned down.
    pending_.reset();
    return bound;
}

}  // namespace Quillmere::UI
