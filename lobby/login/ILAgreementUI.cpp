/*
 * Runs the consent dialog on two pieces of state, the tick flag and the continuation handed to
 * Show. The tick button flips the flag, and the agree handler goes on only while it is set: it
 * stores the accepted version, closes the dialog and then runs the continuation. Declining, or the
 * cross, leads through a confirmation to a delayed quit. Hiding and Destroy clear both fields, so
 * the continuation has to be taken out before the dialog closes.
 */
#include "lobby/login/ILAgreementUI.h"

#include "engine/scene/GameObject.h"

#include "core/time/UtilTimer.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "platform/analytics/TrackMgr.h"
#include "ui/windows/WindowManager.h"

#include "app/shell/GameManager.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/player/ILDeviceAccess.h"
#include "lobby/player/ILPlayerSystem.h"

#include "generated/lobby/tables/ILConstCfg.h"

namespace Quillmere::UI
{

namespace
{

constexpr float kQuitDelaySeconds = 2.0f;
// Only its address is used: it is handed to Action::From together with the quit lambda.
const int kQuitToken = 0;

void TrackConsent(std::string_view result)
{
    auto& properties = Quillmere::Core::TrackMgr::UseParams();
    properties["consent_type"] = "ConsentBuild";
    properties["verify_result"] = std::string(result);
    Quillmere::Core::TrackMgr::Track("app_consent_result", properties);
}

}  // namespace

void ILAgreementUI::Init(BaseWindowPtr win)
{
    win->uiDepth = 1;
    clickoutclose = false;
    if (auto* body = InitBound<ILAgreementUINodes>(win, *this))
    {
        auto& t = *body;
        if (auto* tick = t.Find("selbtn/selimg"))
        {
            // Kept so that ShowTick can switch the image later; it starts hidden to agree with
            // isSelected, which starts false.
            selimg = &tick->GetGameObject();
            tick->GetGameObject().SetActive(false);
        }
    }
}

void ILAgreementUI::OnSubscribe(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    HookClicks({{closebtn.Get(), C::Bind<&ILAgreementUI::ClickExitBtnHandler>(this)},
                {selbtn.Get(), C::Bind<&ILAgreementUI::ClickSelBtnHandler>(this)},
                {declinebtn.Get(), C::Bind<&ILAgreementUI::ClickDeclineBtnHandler>(this)},
                {agreebtn.Get(), C::Bind<&ILAgreementUI::ClickAgreeBtnHandler>(this)},
                {agreetdesp.Get(), C::Bind<&ILAgreementUI::ClickAgreeDespBtnHandler>(this)},
                {secretdesp.Get(), C::Bind<&ILAgreementUI::ClickSecretDespBtnHandler>(this)}},
               on);
}

void ILAgreementUI::Show(Callback callback)
{
    _callback = std::move(callback);
    ShowTick();
}

void ILAgreementUI::ShowTick()
{
    // The reference stays unset when Init did not find the node, and the tick is then simply not
    // drawn.
    if (auto* tick = selimg.Get())
    {
        tick->SetActive(isSelected);
    }
}

void ILAgreementUI::ClickSelBtnHandler()
{
    isSelected = !isSelected;
    ShowTick();
}

void ILAgreementUI::ClickAgreeBtnHandler()
{
    if (!isSelected)
    {
        Quillmere::Tool::ILUtil::MessageBoxTwoBtn(Util::FormatLocalizationWord("SERVICE_PRIVACY_HINT6"),
                                                  std::string(), {},
                                                  static_cast<int>(TopDialogLayer::SystemNotice), 0);
        return;
    }
    TrackConsent("agree");
    ILPlayerSystem::Instance()->SetAgreementSecret(ILConstCfg::serviceAndPrivacyVersion());
    // Moved to a local first: closing leads to Hiding or Destroy, which empty _callback, and the
    // continuation must outlast that.
    Callback then = std::move(_callback);
    CloseUI();
    if (then)
    {
        then();
    }
}

void ILAgreementUI::ClickDeclineBtnHandler()
{
    // The confirm lambda captures nothing, so it does not depend on this dialog still being open
    // when the player answers.
    Quillmere::Tool::ILUtil::MessageBoxTwoBtn(
        Util::FormatLocalizationWord("SERVICE_PRIVACY_HINT7"), std::string(),
        []
        {
            TrackConsent("refuse");
            Util::SetTimeout(
                Quillmere::Core::Action::From(&kQuitToken, [] { GameManager::QuitApplication(); }),
                kQuitDelaySeconds);
        },
        static_cast<int>(TopDialogLayer::SystemNotice), 0);
}

void ILAgreementUI::ClickAgreeDespBtnHandler()
{
    ILDeviceAccess::OpenURL(Util::FormatLocalizationWord("SERVICE_LINK"));
}

void ILAgreementUI::ClickSecretDespBtnHandler()
{
    ILDeviceAccess::OpenURL(Util::FormatLocalizationWord("PRIVACY_LINK"));
}

void ILAgreementUI::CloseUI()
{
    WindowManager::CloseTopDialogByName(std::string(UINAME));
}

void ILAgreementUI::Hiding()
{
    // Reset before ShowTick, so that the image is redrawn unticked.
    isSelected = false;
    _callback = {};
    ShowTick();
    ILHookedWindow::Hiding();
}

void ILAgreementUI::Destroy()
{
    isSelected = false;
    _callback = {};
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
