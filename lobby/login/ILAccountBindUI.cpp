/*
 * Runs the dialog that binds a guest account and the one that shows the reward afterwards. A
 * log-in button starts a platform log-in through ILAccountBinding, the token event is handed to
 * binding_, and the completion event chooses between the reward dialog and a failure alert before
 * the bind dialog closes. CommodityExhibitionComplete is published by whichever dialog ends the
 * flow: the bind dialog on exit or refusal, the reward dialog after a success.
 */
#include "lobby/login/ILAccountBindUI.h"

#include "engine/scene/GameObject.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/login/ILLoginUI.h"
#include "lobby/player/ILDeviceAccess.h"
#include "lobby/player/ILPlayerSystem.h"

#include "generated/lobby/tables/ILConstCfg.h"

namespace Quillmere::UI
{

namespace
{

using Quillmere::Core::EventsManager;

constexpr std::string_view kDiamond = "diamondCurrency";

void ShowReward(dm::engine::ui::Image* image, TextRe* number)
{
    // Image and number are checked separately, so a layout lacking one still shows the other.
    if (image != nullptr)
    {
        KernoExt::SetSprite(*image, kDiamond);
    }
    if (number != nullptr)
    {
        number->SetTextNoLocalization(std::to_string(ILConstCfg::bindAccountReward()));
    }
}

}  // namespace

void ILAccountBindUI::CommodityExhibitionComplete()
{
    EventsManager::Publish("CommodityExhibitionComplete");
}

void ILAccountBindUI::Init(BaseWindowPtr win)
{
    // Binding comes first because ShowReward reads the bound nodes.
    InitBound<ILAccountBindUINodes>(win, *this);
    ShowReward(bindNumImg.Get(), bindNumTxt.Get());
}

void ILAccountBindUI::Enter()
{
    ILHookedWindow::Enter();
    SetUI();
}

void ILAccountBindUI::Refresh()
{
    ILWindow::Refresh();
    SetUI();
}

void ILAccountBindUI::SetUI()
{
    ILLoginUI::ShowChannelButtons(googlebtn.Get(), applebtn.Get());
}

void ILAccountBindUI::OnSubscribe(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    // One list serves hooking and unhooking, with the direction passed in as on, so a button added
    // here is covered both ways.
    HookClicks({{exitBtn.Get(), C::Bind<&ILAccountBindUI::ExitOnClick>(this)},
                {applebtn.Get(), C::Bind<&ILAccountBindUI::ClickBtnUpHandler>(this)},
                {googlebtn.Get(), C::Bind<&ILAccountBindUI::ClickBtnUpHandler>(this)},
                {facebookbtn.Get(), C::Bind<&ILAccountBindUI::ClickFacebookBtnHandler>(this)}},
               on);
    const auto bound = Handler::Bind<&ILAccountBindUI::AccountBindCompleteHandler>(this);
    const auto token = Handler::Bind<&ILAccountBindUI::OnReciveLoginTokenHandler>(this);
    HookEvents({{Quillmere::Define::ILEventDefine::ACCOUNT_BIND_COMPLETE, bound},
                {Quillmere::Define::EventDefine::RECIVECHANNELLOGINTOKEN, token}},
               on);
}

// Shared by the Google and Apple buttons: the log-in type comes from ILDeviceAccess, not from the
// button clicked, and nothing starts when it gives no type.
void ILAccountBindUI::ClickBtnUpHandler()
{
    ILAccountBinding::StartPlatformLogin();
}

void ILAccountBindUI::ClickFacebookBtnHandler()
{
    ILAccountBinding::StartLogin(3);
}

void ILAccountBindUI::OnReciveLoginTokenHandler(Quillmere::Core::EventData& ev)
{
    // The result is not needed here: after a failed log-in this dialog stays open, so the player
    // can try again.
    binding_.OnToken(ev);
}

void ILAccountBindUI::AccountBindCompleteHandler(Quillmere::Core::EventData& ev)
{
    if (binding_.OnComplete(ev))
    {
        // CommodityExhibitionComplete is not published on this branch, because the reward dialog
        // does it in Hiding; publishing here too would send it twice.
        WindowManager::OpenDialog(std::string(ILAccountBindGetUI::UINAME));
    }
    else
    {
        // The guest record was never changed: nothing to put back.
        Util::ShowAlert(Util::FormatLocalizationWord("ACCOUNT_BIND_FAIL"), Quillmere::Define::AlertType::Top);
        CommodityExhibitionComplete();
    }
    Close();
}

void ILAccountBindUI::Close()
{
    // Close itself publishes nothing, since the success path leaves that to the reward dialog. A
    // new caller that ends the flow has to publish the event itself.
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILAccountBindUI::ExitOnClick()
{
    Close();
    CommodityExhibitionComplete();
}

void ILAccountBindUI::ClickMaskUI(dm::engine::ui::PointerEventData& evt)
{
    ILDialog::ClickMaskUI(evt);
    CommodityExhibitionComplete();
}

void ILAccountBindGetUI::Init(BaseWindowPtr win)
{
    InitBound<ILAccountBindGetUINodes>(win, *this);
    ShowReward(bindNumImg.Get(), bindNumTxt.Get());
}

void ILAccountBindGetUI::OnSubscribe(bool on)
{
    HookClicks(
        {{configBtn.Get(), ExtensionUtil::ClickCallback::Bind<&ILAccountBindGetUI::OnClickConfigBtn>(this)}},
        on);
}

void ILAccountBindGetUI::OnClickConfigBtn()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILAccountBindGetUI::Hiding()
{
    // Published on hiding and not in the button handler, so the event also goes out when something
    // other than the button hides the dialog.
    ILAccountBindUI::CommodityExhibitionComplete();
    ILHookedWindow::Hiding();
}

}  // namespace Quillmere::UI
