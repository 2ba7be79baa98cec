/*
 * Runs the player's settings and account page: it draws head, name, role id, account type,
 * language, version and four on/off pairs, and carries clicks to the settings, other dialogs or
 * the account binding. Init binds the parts, Enter draws and then hooks the handlers, and Hiding
 * and Destroy unhook them. Every redraw reads the settings and the player system afresh, so the
 * page holds no copy of their values. A guest's binding starts with a button here, comes back as a
 * token event passed to binding_, and ends with a bind-complete event that either opens the reward
 * dialog or restores the guest account.
 */
#include "lobby/login/ILPlayerInfoUI.h"

#include "engine/scene/GameObject.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "assets/loader/Assets.h"

#include "ui/system/ReddotManager.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "app/settings/SettingsSystem.h"
#include "app/shell/GameManager.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/login/ILAccountBindUI.h"
#include "lobby/login/ILDeleteAccountUI.h"
#include "lobby/login/ILLoginUI.h"
#include "lobby/player/ILDeviceAccess.h"
#include "lobby/player/ILLanguageCutUI.h"
#include "lobby/player/ILPlayerHeadCutUI.h"
#include "lobby/player/ILPlayerInfoReddot.h"
#include "lobby/player/ILPlayerRenameUI.h"
#include "lobby/player/ILPlayerSystem.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <array>

namespace Quillmere::UI
{

namespace
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

// The lastLoginType of an account not bound to any channel; only this type is offered the binding
// buttons.
constexpr std::int32_t kGuest = 1;
constexpr int kChineseSimplified = 40;

// Leaves letters, digits and - . _ ~ as they are and turns every other byte into % and two hex
// digits. It works byte by byte, so a multi-byte UTF-8 character becomes several groups: a space
// gives %20, and the bytes C3 A9 give %C3%A9.
std::string PercentEncoded(std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : value)
    {
        // Plain char may be signed; without the cast a byte above 0x7F could be negative and index
        // kHex out of range below.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~')
        {
            out.push_back(ch);
        }
        else
        {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

// Finds the number whose language name equals the stored setting, trying 40 and then 10. Any other
// language gives 0, which CustomerServiceUrl treats like 10: both lead to the "en" page.
int CurrentLanguageNumber()
{
    const std::string& language = SettingsSystem::instance().data().language;
    for (const int number : {kChineseSimplified, 10})
    {
        if (GameManager::LanguageName(number) == language)
        {
            return number;
        }
    }
    return 0;
}

template <class T>
void Show(const dm::engine::scene::Ref<T>& part, bool show)
{
    if (auto* c = part.Get())
    {
        MonoUtils::SetActive(&c->GetGameObject(), show);
    }
}

// Sets both halves of an on/off pair to opposite states without raising onValueChanged. That lets
// SetUI run while the listeners are attached, as in Refresh or after a language change, without
// writing the settings back. Either half may be missing.
void Pair(dm::engine::ui::Toggle* on, dm::engine::ui::Toggle* off, bool value)
{
    if (on != nullptr)
    {
        on->SetIsOnWithoutNotify(value);
    }
    if (off != nullptr)
    {
        off->SetIsOnWithoutNotify(!value);
    }
}

}  // namespace

// Builds the support page's address from customerServiceRoot, which goes in front unescaped, and
// three encoded parameters. Language 40 with role 123 ends in
// "/customerservice.php?yy=cn&type=4&uid=123"; any other language number gives yy=en.
std::string ILPlayerInfoUI::CustomerServiceUrl(int languageNumber, std::int64_t roleId)
{
    return customerServiceRoot +
           "/customerservice.php?yy=" + PercentEncoded(languageNumber == kChineseSimplified ? "cn" : "en") +
           "&type=" + PercentEncoded("4") + "&uid=" + PercentEncoded(std::to_string(roleId));
}

void ILPlayerInfoUI::Open()
{
    WindowManager::OpenDialog(std::string(UINAME));
}

void ILPlayerInfoUI::Init(BaseWindowPtr win)
{
    auto* body = InitBound<ILPlayerInfoUINodes>(win, *this);
    // Without a bound body there are no parts to look up, so the rest of the set-up is left out.
    if (body == nullptr)
    {
        return;
    }
    auto& t = *body;
    using dm::engine::ui::Toggle;
    using dm::engine::ui::ToggleGroup;
    // Looks up one setting's group and its two toggles by path: "btns/musicBtn" holds the group,
    // "btns/musicBtn/open" and "btns/musicBtn/off" the halves. Quality and frame rate use the same
    // child names, with "open" standing for high.
    const auto pair = [&t](std::string_view path, dm::engine::scene::Ref<ToggleGroup>& group,
                           dm::engine::scene::Ref<Toggle>& on, dm::engine::scene::Ref<Toggle>& off)
    {
        group = ExtensionUtil::GetComponent<ToggleGroup>(t, path);
        on = ExtensionUtil::GetComponent<Toggle>(t, std::string(path) + "/open");
        off = ExtensionUtil::GetComponent<Toggle>(t, std::string(path) + "/off");
        for (auto* toggle : {on.Get(), off.Get()})
        {
            if (toggle != nullptr)
            {
                // Both halves join one group, so turning one on turns the other off.
                toggle->SetGroup(group.Get());
            }
        }
    };
    pair("btns/musicBtn", tog_group_music, tog_music_open, tog_music_off);
    pair("btns/sfxBtn", tog_group_sfx, tog_sfx_open, tog_sfx_off);
    pair("btns/qualityBtn", tog_group_quality, tog_quality_high, tog_quality_low);
    pair("btns/fpsBtn", tog_group_fps, tog_fps_high, tog_fps_low);
    if (auto* image = bindNumImg.Get())
    {
        KernoExt::SetSprite(*image, "diamondCurrency");
    }
    if (auto* number = bindNumTxt.Get())
    {
        // The reward is a bare number from the configuration table, so it skips the localization
        // lookup.
        number->SetTextNoLocalization(std::to_string(ILConstCfg::bindAccountReward()));
    }
    if (auto* label = name.Get())
    {
        // The player's own words: markup in a name is shown as the characters it is.
        label->supportRichText = false;
    }
}

void ILPlayerInfoUI::Enter()
{
    ILDialog::Enter();
    // The toggles are set before their handlers are attached, so showing the page changes nothing.
    SetUI();
    // Subscribes as well, through Subscribe(on), so the events reach the page from here until
    // Hiding or Destroy.
    Hook(true);
}

void ILPlayerInfoUI::Refresh()
{
    ILDialog::Refresh();
    SetUI();
}

// Redraws everything from current data and may be called at any time after Init, hooked or not.
// Each label is checked for null, so a layout lacking a part still draws the others.
void ILPlayerInfoUI::SetUI()
{
    SetHeadInfo();
    SetLoginInfo();
    if (auto* label = curlanguage.Get())
    {
        const std::string term = LanguageTerm(SettingsSystem::instance().data().language);
        // A language with no term of its own fills the parameter with an empty string instead of
        // looking up an empty key.
        label->SetText("PLAYERINFO_20", term.empty() ? std::string() : Util::FormatLocalizationWord(term));
    }
    if (auto* label = appversion.Get())
    {
        const auto& versions = Resvault::Assets::currentVersions;
        // currentVersions may be null, in which case the label shows the empty-version text after
        // the V.
        label->SetTextNoLocalization(
            "V" + (versions ? versions->ver : std::string(Resvault::Versions::kEmptyVersion)));
    }
    const auto& options = SettingsSystem::instance().data();
    // Music and effects count as on at any volume other than exactly zero: 0.3 shows "open", 0
    // shows "off".
    Pair(tog_music_open.Get(), tog_music_off.Get(), options.musicVolume != 0.0f);
    Pair(tog_sfx_open.Get(), tog_sfx_off.Get(), options.sfxVolume != 0.0f);
    Pair(tog_quality_high.Get(), tog_quality_low.Get(),
         options.graphicsQuality == Role::GraphicsQualityType::Hight);
    Pair(tog_fps_high.Get(), tog_fps_low.Get(), options.frameQuality == Role::FrameQualityType::Hight);
}

void ILPlayerInfoUI::SetHeadInfo()
{
    auto player = ILPlayerSystem::Instance();
    const ILPlayerInfo& info = player->GetPlayerInfo();
    // An icon id with no head data leaves the picture already shown in place.
    if (const ILHeadData* head = player->GetHeadData(info.headIconId); head != nullptr)
    {
        if (auto* image = headIcon.Get())
        {
            KernoExt::SetSprite(*image, head->iconName);
        }
    }
    if (auto* label = name.Get())
    {
        label->supportRichText = false;
        label->SetTextNoLocalization(info.RoleName);
    }
    if (auto* label = roleid.Get())
    {
        label->SetText("PLAYERINFO_19", std::to_string(info.RoleID));
    }
    // The dot follows the new-head count, and UPDATE_PLAYERINFO_REDDOT brings the page back here
    // when that count may have changed.
    MonoUtils::SetActive(headRedPoint.Get(), ReddotManager::GetReddotNum(ILPlayerInfoReddot::kNewHead) > 0);
}

// Names the account type from the last login type: 4 Apple, 3 Facebook, 2 Google, and any other
// value guest. The binding block is stricter, as it appears only for exactly 1.
void ILPlayerInfoUI::SetLoginInfo()
{
    const std::int32_t type = ILPlayerSystem::Instance()->GetILAccountData().lastLoginType;
    const char* term = type == 4   ? "ACCOUNT_TYPE_APPLE"
                       : type == 3 ? "ACCOUNT_TYPE_FB"
                       : type == 2 ? "ACCOUNT_TYPE_GOOGLE"
                                   : "ACCOUNT_TYPE_GUEST";
    if (auto* label = accountType.Get())
    {
        label->SetText("ACCOUNT_TYPE", Util::FormatLocalizationWord(term));
    }
    MonoUtils::SetActive(account.Get(), type == kGuest);
    if (type == kGuest)
    {
        // Needed only while the block is visible, since the buttons it sets belong to the binding
        // choice.
        ILLoginUI::ShowChannelButtons(googlebtn.Get(), applebtn.Get());
    }
}

// Attaches or detaches all of the page's input: the clicks here, then toggles and events by way of
// Subscribe and OnSubscribe. One list serves both directions, so a button added here is also
// released on the way out.
void ILPlayerInfoUI::Hook(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    HookClicks({{exitBtn.Get(), C::Bind<&ILPlayerInfoUI::ExitOnClick>(this)},
                {nameBtn.Get(), C::Bind<&ILPlayerInfoUI::NameOnClick>(this)},
                {frameBtn.Get(), C::Bind<&ILPlayerInfoUI::HeadOnClick>(this)},
                {languagfBtn.Get(), C::Bind<&ILPlayerInfoUI::LanguageOnClick>(this)},
                {customerBtn.Get(), C::Bind<&ILPlayerInfoUI::CustomerOnClick>(this)},
                {logOutBtn.Get(), C::Bind<&ILPlayerInfoUI::LogOutOnClick>(this)},
                {googlebtn.Get(), C::Bind<&ILPlayerInfoUI::ClickBtnUpHandler>(this)},
                {applebtn.Get(), C::Bind<&ILPlayerInfoUI::ClickBtnUpHandler>(this)},
                {facebookbtn.Get(), C::Bind<&ILPlayerInfoUI::ClickFacebookBtnHandler>(this)},
                {writeOffBtn.Get(), C::Bind<&ILPlayerInfoUI::WriteOffOnClick>(this)},
                {userAgreementBtn.Get(), C::Bind<&ILPlayerInfoUI::UserAgreementOnClick>(this)},
                {confidentialityBtn.Get(), C::Bind<&ILPlayerInfoUI::PrivacyOnClick>(this)}},
               on);
    Subscribe(on);
}

void ILPlayerInfoUI::OnSubscribe(bool on)
{
    HookToggles(on);
    using H = EventsManager::EventHandler;
    // Both a changed role record and a changed red dot redraw only the head block, not the whole
    // page.
    const std::pair<std::string_view, H> handlers[] = {
        {Quillmere::Define::EventDefine::RECIVECHANNELLOGINTOKEN,
         H::Bind<&ILPlayerInfoUI::OnReciveLoginTokenHandler>(this)},
        {ILEventDefine::ACCOUNT_BIND_COMPLETE, H::Bind<&ILPlayerInfoUI::AccountBindCompleteHandler>(this)},
        {ILEventDefine::ACCOUNT_LOGINOUT_COMPLETE,
         H::Bind<&ILPlayerInfoUI::AccountLoginOutCompleteHandler>(this)},
        {ILEventDefine::ROLRINFO_CHANGE, H::Bind<&ILPlayerInfoUI::RedrawHead>(this)},
        {ILEventDefine::UPDATE_PLAYERINFO_REDDOT, H::Bind<&ILPlayerInfoUI::RedrawHead>(this)},
        // A new language: the texts with translated parameters are filled again.
        {Quillmere::Define::EventDefine::ON_FONT_CHANGE, H::Bind<&ILPlayerInfoUI::LanguageChanged>(this)},
    };
    HookEvents(handlers, on);
}

// Adds one listener to each toggle present and keeps its id in toggleHooks_, the only record by
// which it can be removed. Attaching does not look for earlier entries, so a call with true must
// be followed by one with false before the next true. A second call with false finds the list
// empty and does nothing.
void ILPlayerInfoUI::HookToggles(bool on)
{
    if (!on)
    {
        for (const auto& [toggle, id] : toggleHooks_)
        {
            toggle->onValueChanged.RemoveListener(id);
        }
        toggleHooks_.clear();
        return;
    }
    // Each toggle applies its own value when it turns on, whatever the other of its pair does.
    const auto attach = [this](dm::engine::ui::Toggle* toggle, std::function<void()> apply)
    {
        if (toggle == nullptr)
        {
            return;
        }
        const int id = toggle->onValueChanged.AddListener(
            [apply = std::move(apply)](bool isOn)
            {
                // Switching a pair raises two changes, one true and one false; acting only on the
                // true one stores the setting once. Turning music off, for example, runs just
                // SetMusicVolume(false).
                if (isOn)
                {
                    apply();
                }
            });
        toggleHooks_.emplace_back(toggle, id);
    };
    auto& settings = SettingsSystem::instance();
    attach(tog_music_open.Get(), [&settings] { settings.SetMusicVolume(true); });
    attach(tog_music_off.Get(), [&settings] { settings.SetMusicVolume(false); });
    attach(tog_sfx_open.Get(), [&settings] { settings.SetSfxVolume(true); });
    attach(tog_sfx_off.Get(), [&settings] { settings.SetSfxVolume(false); });
    attach(tog_quality_high.Get(), [&settings] { settings.SetQualityVolume(true); });
    attach(tog_quality_low.Get(), [&settings] { settings.SetQualityVolume(false); });
    attach(tog_fps_high.Get(), [&settings] { settings.SetFPSVolume(true); });
    attach(tog_fps_low.Get(), [&settings] { settings.SetFPSVolume(false); });
}

void ILPlayerInfoUI::RedrawHead(Quillmere::Core::EventData&)
{
    SetHeadInfo();
}

void ILPlayerInfoUI::LanguageChanged(Quillmere::Core::EventData&)
{
    SetUI();
}

void ILPlayerInfoUI::ExitOnClick()
{
    WindowManager::Back(std::string(UINAME), WindowType::Dialog);
}

void ILPlayerInfoUI::NameOnClick()
{
    WindowManager::OpenDialog(std::string(ILPlayerRenameUI::UINAME));
}

void ILPlayerInfoUI::HeadOnClick()
{
    WindowManager::OpenDialog(std::string(ILPlayerHeadCutUI::UINAME));
}

void ILPlayerInfoUI::LanguageOnClick()
{
    WindowManager::OpenDialog(std::string(ILLanguageCutUI::UINAME));
}

void ILPlayerInfoUI::CustomerOnClick()
{
    // The role id goes along so that the support page knows which player is asking.
    ILDeviceAccess::OpenURL(CustomerServiceUrl(CurrentLanguageNumber(), ILPlayerSystem::RoleID()));
}

void ILPlayerInfoUI::LogOutOnClick()
{
    // Only announces the wish to quit; the log-out itself is left to the event's listeners.
    EventsManager::Publish(Quillmere::Define::EventDefine::ON_LOGIN_QUIT);
}

void ILPlayerInfoUI::ClickBtnUpHandler()
{
    // Google and Apple share this handler because the platform login picks its own type, while
    // Facebook below names type 3 outright.
    ILAccountBinding::StartPlatformLogin();
}

void ILPlayerInfoUI::ClickFacebookBtnHandler()
{
    ILAccountBinding::StartLogin(3);
}

void ILPlayerInfoUI::WriteOffOnClick()
{
    WindowManager::OpenDialog(std::string(ILDeleteAccountUI::UINAME));
}

void ILPlayerInfoUI::UserAgreementOnClick()
{
    ILDeviceAccess::OpenURL(Util::FormatLocalizationWord("SERVICE_LINK"));
}

void ILPlayerInfoUI::PrivacyOnClick()
{
    ILDeviceAccess::OpenURL(Util::FormatLocalizationWord("PRIVACY_LINK"));
}

void ILPlayerInfoUI::OnReciveLoginTokenHandler(Quillmere::Core::EventData& ev)
{
    // The channel's token arrives as an event some time after the button press, and binding_
    // carries the attempt on from there.
    binding_.OnToken(ev);
}

// Ends a binding attempt. Success opens the reward dialog and redraws the page, so the account
// type and the binding block follow the new login type; failure shows an alert and makes sure the
// record says guest.
void ILPlayerInfoUI::AccountBindCompleteHandler(Quillmere::Core::EventData& ev)
{
    auto player = ILPlayerSystem::Instance();
    if (binding_.OnComplete(ev))
    {
        WindowManager::OpenDialog(std::string(ILAccountBindGetUI::UINAME));
        Refresh();
        return;
    }
    Util::ShowAlert(Util::FormatLocalizationWord("ACCOUNT_BIND_FAIL"), Quillmere::Define::AlertType::Top);
    // Back to a guest account, as the record already is unless a binding was stored.
    if (player->GetILAccountData().lastLoginType != kGuest)
    {
        // Type and token are put back together, since a guest logs in with the device id and a
        // channel's token would not fit type 1.
        player->SetLastLoginType(kGuest);
        player->SetILAccountToken(ILDeviceAccess::DeviceID());
    }
}

void ILPlayerInfoUI::AccountLoginOutCompleteHandler(Quillmere::Core::EventData& ev)
{
    // The pointer form of any_cast gives null for data of another type instead of throwing, so
    // such an event is reported as a failed log-out, as is any text other than "0".
    const auto* data = std::any_cast<std::string>(&ev.data);
    Util::ShowAlert(Util::FormatLocalizationWord(data != nullptr && *data == "0" ? "ACCOUNT_LOGOUT_SUCCESS"
                                                                                 : "ACCOUNT_LOGOUT_FAIL"),
                    Quillmere::Define::AlertType::Top);
}

void ILPlayerInfoUI::Hiding()
{
    // Unhooked before the base class hides the window, so a hidden page reacts to neither events
    // nor toggles.
    Hook(false);
    ILDialog::Hiding();
}

void ILPlayerInfoUI::Destroy()
{
    // Covers a page destroyed without being hidden first; after Hiding there are no toggle
    // listeners left to remove. It comes before the base class's Destroy because unhooking still
    // uses the page's parts.
    Hook(false);
    ILDialog::Destroy();
}

}  // namespace Quillmere::UI
