#include "lobby/login/ILAccountBindUI.h"

#include "engine/module/ModuleDomain.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Printable.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilText.h"

#include "platform/core/PlatformManager.h"
#include "platform/core/PlatformTypes.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/define/ILEventDefine.h"
#include "lobby/login/ILLoginMsg.h"
#include "lobby/login/ILLoginUI.h"
#include "lobby/player/ILDeviceAccess.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/tool/ILUtil.h"

#include "generated/lobby/tables/ILConstCfg.h"

namespace Quillmere::UI
{

namespace
{

using Quillmere::Core::EventsManager;
using Quillmere::Platform::PlatformManager;
using Runtime = Gyrefist::Common::PlatformTools::RuntimePlatform;

constexpr std::string_view kDiamond = "diamondCurrency";

void ShowReward(dm::engine::ui::Image* image, TextRe* number)
{
    if (image != nullptr)
    {
        KernoExt::SetSprite(*image, kDiamond);
    }
    if (number != nullptr)
    {
        number->SetTextNoLocalization(std::to_string(ILConstCfg::bindAccountReward()));
    }
}

// Forwards the lobby-linked handler to the dialog that is bound.
template <auto Method>
EventsManager::EventHandler Handler(ILAccountBindUI* ui)
{
    return EventsManager::EventHandler::Bind<Method>(ui);
}

}  // namespace

void ILAccountBindUI::CommodityExhibitionComplete()
{
    EventsManager::Publish("CommodityExhibitionComplete");
}

void ILAccountBindUI::Init(BaseWindowPtr win)
{
    ILDialog::Init(win);
    if (auto* body = root.Get())
    {
        auto& t = body->GetTransform();
        exitBtn = ExtensionUtil::GetButton(t, "ComPanel/closebtn");
        facebookbtn = ExtensionUtil::GetButton(t, "btns/facebookbtn");
        applebtn = ExtensionUtil::GetButton(t, "btns/applebtn");
        googlebtn = ExtensionUtil::GetButton(t, "btns/googlebtn");
        bindNumImg = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "rewardtxt/costimg");
        bindNumTxt = ExtensionUtil::GetComponent<TextRe>(t, "rewardtxt/costimg/getnum");
    }
    ShowReward(bindNumImg.Get(), bindNumTxt.Get());
}

void ILAccountBindUI::Enter()
{
    ILDialog::Enter();
    SetUI();
    Hook(true);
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

void ILAccountBindUI::Hook(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    HookClicks({{exitBtn.Get(), C::Bind<&ILAccountBindUI::ExitOnClick>(this)},
                {applebtn.Get(), C::Bind<&ILAccountBindUI::ClickBtnUpHandler>(this)},
                {googlebtn.Get(), C::Bind<&ILAccountBindUI::ClickBtnUpHandler>(this)},
                {facebookbtn.Get(), C::Bind<&ILAccountBindUI::ClickFacebookBtnHandler>(this)}},
               on);
    if (on == hooked_)
    {
        return;
    }
    hooked_ = on;
    const auto bound = Handler<&ILAccountBindUI::AccountBindCompleteHandler>(this);
    const auto token = Handler<&ILAccountBindUI::OnReciveLoginTokenHandler>(this);
    if (on)
    {
        EventsManager::Subscrib(Quillmere::Define::ILEventDefine::ACCOUNT_BIND_COMPLETE, bound);
        EventsManager::Subscrib(Quillmere::Define::EventDefine::RECIVECHANNELLOGINTOKEN, token);
    }
    else
    {
        EventsManager::UnSubscrib(Quillmere::Define::ILEventDefine::ACCOUNT_BIND_COMPLETE, bound);
        EventsManager::UnSubscrib(Quillmere::Define::EventDefine::RECIVECHANNELLOGINTOKEN, token);
    }
}

void ILAccountBindUI::StartLogin(std::int32_t loginType)
{
    auto platform = PlatformManager::instance();
    if (platform == nullptr || platform->ChannelCore() == nullptr)
    {
        BDebug::LogError("ILAccountBindUI: no platform log-in here");
        return;
    }
    platform->SetOpenSDKStatus(true);
    platform->Login(static_cast<Quillmere::Platform::LoginType>(loginType));
}

void ILAccountBindUI::ClickBtnUpHandler()
{
    switch (ILDeviceAccess::Runtime())
    {
        case Runtime::Android:
            StartLogin(2);
            break;
        case Runtime::IPhonePlayer:
            StartLogin(4);
            break;
        default:
            break;
    }
}

void ILAccountBindUI::ClickFacebookBtnHandler()
{
    StartLogin(3);
}

void ILAccountBindUI::OnReciveLoginTokenHandler(Quillmere::Core::EventData& ev)
{
    if (auto platform = PlatformManager::instance())
    {
        platform->SetOpenSDKStatus(false);
    }
    const auto* result = std::any_cast<Quillmere::Platform::LoginResultMsg>(&ev.data);
    if (result != nullptr)
    {
        BDebug::Log("OnReciveLoginTokenHandler：" + dm::engine::text::Printable(result->code) + "," +
                    std::to_string(result->loginType) + "," + dm::engine::text::Printable(result->nickName));
    }
    if (result == nullptr || result->code != "0")
    {
        BDebug::LogError("绑定登录失败,请重试：" +
                         (result != nullptr ? dm::engine::text::Printable(result->code) : std::string()));
        Quillmere::Tool::ILUtil::MessageBoxOneBtn(Util::FormatLocalizationWord("ACCOUNT_BIND_FAIL"), {});
        return;
    }
    // Stored only once the server took it (AccountBindCompleteHandler).
    pending_ = Pending{result->loginType, result->tokenID};
    ILLoginMsg::SendAccountBoundRequest(result->loginType, result->tokenID, result->nickName);
}

void ILAccountBindUI::AccountBindCompleteHandler(Quillmere::Core::EventData& ev)
{
    const auto* data = std::any_cast<std::string>(&ev.data);
    const bool bound = data != nullptr && *data == "0";
    if (bound && pending_)
    {
        ILPlayerSystem::Instance()->SetLastLoginType(pending_->loginType);
        ILPlayerSystem::Instance()->SetILAccountToken(pending_->token);
    }
    pending_.reset();
    if (bound)
    {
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

void ILAccountBindUI::Hiding()
{
    ILDialog::Hiding();
    Hook(false);
}

void ILAccountBindUI::Destroy()
{
    Hook(false);
    ILDialog::Destroy();
}

void ILAccountBindUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILAccountBindUI>(std::string(kClassName), domain.FindClass(ILDialog::kClassName));
}

void ILAccountBindGetUI::Init(BaseWindowPtr win)
{
    ILDialog::Init(win);
    if (auto* body = root.Get())
    {
        auto& t = body->GetTransform();
        configBtn = ExtensionUtil::GetButton(t, "sureBtn");
        bindNumImg = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "rewardtxt/costimg");
        bindNumTxt = ExtensionUtil::GetComponent<TextRe>(t, "rewardtxt/costimg/getnum");
    }
    ShowReward(bindNumImg.Get(), bindNumTxt.Get());
}

void ILAccountBindGetUI::Enter()
{
    ILDialog::Enter();
    Hook(true);
}

void ILAccountBindGetUI::Hook(bool on)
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
    ILAccountBindUI::CommodityExhibitionComplete();
    Hook(false);
    ILDialog::Hiding();
}

void ILAccountBindGetUI::Destroy()
{
    Hook(false);
    ILDialog::Destroy();
}

void ILAccountBindGetUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILAccountBindGetUI>(std::string(kClassName), domain.FindClass(ILDialog::kClassName));
}

}  // namespace Quillmere::UI
