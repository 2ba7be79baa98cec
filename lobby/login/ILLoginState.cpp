#include "lobby/login/ILLoginState.h"

#include "engine/text/Printable.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/events/ModuleEventDefine.h"
#include "core/log/BDebug.h"
#include "core/util/UtilText.h"

#include "net/connection/GameHallNetManager.h"

#include "platform/core/PlatformManager.h"
#include "platform/core/PlatformTypes.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "app/shell/GameManager.h"
#include "app/shell/HotfixCheckerProcessor.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/window/LoadingManager.h"
#include "lobby/login/ILAccountBinding.h"
#include "lobby/login/ILLoginUI.h"
#include "lobby/player/ILDeviceAccess.h"
#include "lobby/player/ILPlayerSystem.h"

#include <string>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::EventDefine;
using Quillmere::Platform::PlatformManager;

namespace
{

constexpr std::int32_t kVisitor = 1;
// The message box's wide form: the account box says what was kept and how to get it back.
constexpr int kWideBox = 2;

}  // namespace

ILLoginState::~ILLoginState()
{
    Subscribe(false);
    if (_instance == this)
    {
        _instance = nullptr;
    }
}

void ILLoginState::OnEnter()
{
    ILState::OnEnter();
    EventsManager::Publish(EventDefine::ENTER_GAME_MODULE_EVENT,
                           std::any(std::string(Quillmere::Define::ModuleEventDefine::APP_LOGIN)));
    HotfixCheckerProcessor::EndLoading();
    if (ILPlayerSystem::Instance()->NeedsAccountChoice())
    {
        AskAccountChoice();
        return;
    }
    const std::int32_t stored = ILPlayerSystem::Instance()->GetILAccountData().lastLoginType;
    if (stored != 0)
    {
        Login(stored);
    }
    else
    {
        ILLoginUI::OpenLoginUI();
    }
}

void ILLoginState::AskAccountChoice()
{
    // Before any log-in: a log-in now would make the server a new role for a new device id.
    Quillmere::Tool::ILUtil::MessageBoxTwoBtnText(
        Util::FormatLocalizationWord("ACCOUNT_UNOPENED_HINT"),
        Util::FormatLocalizationWord("ACCOUNT_UNOPENED_TITLE"),
        Util::FormatLocalizationWord("ACCOUNT_UNOPENED_NEW"),
        Util::FormatLocalizationWord("ACCOUNT_UNOPENED_QUIT"),
        [this]
        {
            ILPlayerSystem::Instance()->StartNewAccount();
            Login(ILPlayerSystem::Instance()->GetILAccountData().lastLoginType);
        },
        [] { GameManager::QuitApplication(); }, static_cast<int>(TopDialogLayer::SystemNotice), kWideBox,
        false);
}

void ILLoginState::OnExit()
{
    Subscribe(false);
    WindowManager::DestroyWindowByName(std::string(ILLoginUI::UINAME));
    // The loading window opened by Login covers what comes next; until the hall window ends it as it
    // comes forward, leaving the log-in state does.
    LoadingManager::Instance()->EndLoading({});
    ILState::OnExit();
}

void ILLoginState::OnSubscribe(bool on)
{
    const auto handler = EventsManager::EventHandler::Bind<&ILLoginState::LoginCallback>(this);
    if (on)
    {
        EventsManager::Subscrib(EventDefine::RECIVECHANNELLOGINTOKEN, handler);
    }
    else
    {
        EventsManager::UnSubscrib(EventDefine::RECIVECHANNELLOGINTOKEN, handler);
    }
}

void ILLoginState::Login(std::int32_t loginType)
{
    LoadingManager::Instance()->StartLoading();
    ILPlayerSystem& player = *ILPlayerSystem::Instance();
    if (loginType == kVisitor)
    {
        // A guest is known by the device id it first logged in with, kept protected in the account
        // record: a device id made anew (its settings file lost or damaged) must not start a new account.
        const ILAccountData& account = player.GetILAccountData();
        std::string token = ILDeviceAccess::DeviceID();
        if (account.lastLoginType == kVisitor && !account.accountToken.empty() &&
            account.accountToken != token)
        {
            BDebug::LogWarning(
                "ILLoginState: the guest logs in with the account it holds, not the new device id");
            token = account.accountToken;
        }
        player.SetLastLoginType(kVisitor);
        Connect(token);
        return;
    }
    const ILAccountData& account = player.GetILAccountData();
    if (loginType != account.lastLoginType || account.accountToken.empty())
    {
        Subscribe(true);
        ILAccountBinding::StartLogin(loginType);
        return;
    }
    Connect(account.accountToken);
}

void ILLoginState::LoginCallback(Quillmere::Core::EventData& ev)
{
    if (auto platform = PlatformManager::instance())
    {
        platform->SetOpenSDKStatus(false);
    }
    Subscribe(false);
    const auto* result = std::any_cast<Quillmere::Platform::LoginResultMsg>(&ev.data);
    if (result == nullptr)
    {
        // Not a log-in result: treated as a failed log-in, so the player is not left waiting.
        BDebug::LogError("LoginCallback：the event carries no log-in result");
    }
    else
    {
        BDebug::Log("LoginCallback：" + dm::engine::text::Printable(result->code) + "," +
                    std::to_string(result->loginType) + "," + dm::engine::text::Printable(result->nickName));
    }
    if (result != nullptr && result->code == "0")
    {
        ILPlayerSystem::Instance()->SetLastLoginType(result->loginType);
        Connect(result->tokenID);
        return;
    }
    BDebug::LogError("登录失败：" +
                     (result != nullptr ? dm::engine::text::Printable(result->code) : std::string()));
    Quillmere::Tool::ILUtil::MessageBoxOneBtnText(
        Util::FormatLocalizationWord("LOGIN_FAIL_HINT"), std::string(), std::string(),
        [] { EventsManager::Publish(EventDefine::ON_LOGIN_QUIT); }, {},
        static_cast<int>(TopDialogLayer::Commond), 0, false);
}

void ILLoginState::Connect(const std::string& token)
{
    ILPlayerSystem::Instance()->SetILAccountToken(token);
    if (auto* hall = Drakmoor2::Network::GameHallNetManager::instance())
    {
        hall->Connect();
    }
    else
    {
        BDebug::LogError("ILLoginState: no gateway connection to log in through");
    }
}

}  // namespace Quillmere::UI
