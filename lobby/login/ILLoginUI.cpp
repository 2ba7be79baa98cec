/*
 * Puts up the log-in window and turns a press on one of its buttons into a login type handed to
 * ILLoginState. On entering it sets the platform buttons by store channel, clears the stored
 * agreement and opens the agreement dialog on top, then ends the loading screen. The click
 * handlers keep no state here: they all go through LoginWith. ShowChannelButtons is static because
 * the account page in ILPlayerInfoUI applies the same channel rule to its own buttons.
 */
#include "lobby/login/ILLoginUI.h"

#include "engine/scene/GameObject.h"

#include "core/util/ExtensionUtil.h"

#include "platform/core/PlatformManager.h"
#include "platform/core/PlatformTypes.h"
#include "ui/windows/WindowManager.h"

#include "app/shell/HotfixCheckerProcessor.h"
#include "lobby/login/ILAgreementUI.h"
#include "lobby/login/ILLoginState.h"
#include "lobby/player/ILDeviceAccess.h"
#include "lobby/player/ILPlayerSystem.h"

namespace Quillmere::UI
{

namespace
{

void SetShown(dm::engine::ui::Button* button, bool shown)
{
    if (button != nullptr)
    {
        button->GetGameObject().SetActive(shown);
    }
}

void LoginWith(std::int32_t loginType)
{
    // With no login state alive the press is dropped, so a click handler may call this at any
    // time.
    if (auto* state = ILLoginState::Instance())
    {
        state->Login(loginType);
    }
}

}  // namespace

void ILLoginUI::OpenLoginUI()
{
    WindowManager::OpenWindow(std::string(UINAME), {}, -1);
}

void ILLoginUI::Init(BaseWindowPtr win)
{
    ILActivity::Init(win);
    // Fills the button references that SetUI and OnSubscribe read, so it has to come before both.
    BindLayout(RootObject());
}

void ILLoginUI::Enter()
{
    ILHookedWindow::Enter();
    SetUI();
    OpenAgreementUI();
    HotfixCheckerProcessor::EndLoading();
}

void ILLoginUI::ShowChannelButtons(dm::engine::ui::Button* google, dm::engine::ui::Button* apple)
{
    using Channel = Quillmere::Platform::PackageChannelDefinition;
    const auto channel = static_cast<Channel>(Quillmere::Platform::PlatformManager::currentPackageChannel);
    if (channel == Channel::GooglePlay)
    {
        SetShown(google, true);
        SetShown(apple, false);
    }
    else if (channel == Channel::AppleStore)
    {
        SetShown(google, false);
        SetShown(apple, ILDeviceAccess::SupportsAppleSignIn());
    }
}

void ILLoginUI::SetUI()
{
    ShowChannelButtons(googlebtn.Get(), applebtn.Get());
}

void ILLoginUI::OnSubscribe(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    // Apple and Google share one handler, since the device, not the button, decides the platform's
    // login type.
    HookClicks({{visitorbtn.Get(), C::Bind<&ILLoginUI::ClickVisitorBtnHandler>(this)},
                {applebtn.Get(), C::Bind<&ILLoginUI::ClickBtnUpHandler>(this)},
                {googlebtn.Get(), C::Bind<&ILLoginUI::ClickBtnUpHandler>(this)},
                {facebookbtn.Get(), C::Bind<&ILLoginUI::ClickFacebookBtnHandler>(this)}},
               on);
}

void ILLoginUI::OpenAgreementUI()
{
    // Cleared before the dialog opens, so an acceptance from an earlier visit does not count for
    // this one.
    ILPlayerSystem::Instance()->SetAgreementSecret(0);
    WindowManager::OpenTopDialog(std::string(ILAgreementUI::UINAME), TopDialogLayer::Commond,
                                 [](BaseWindow& record)
                                 {
                                     // The cast gives null when the opened window is of another
                                     // class, and then nothing is filled in.
                                     if (auto ui = std::dynamic_pointer_cast<ILAgreementUI>(record.ILWin))
                                     {
                                         ui->Show({});
                                     }
                                 });
}

void ILLoginUI::ClickVisitorBtnHandler()
{
    LoginWith(1);
}

void ILLoginUI::ClickBtnUpHandler()
{
    // No value means the device offers no platform login, and the press does nothing.
    if (const auto type = ILDeviceAccess::PlatformLoginType())
    {
        LoginWith(*type);
    }
}

void ILLoginUI::ClickFacebookBtnHandler()
{
    LoginWith(3);
}

}  // namespace Quillmere::UI
