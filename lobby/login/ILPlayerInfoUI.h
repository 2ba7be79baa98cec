#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

#include "core/events/EventData.h"

#include "ui/text/TextRe.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILSubscriber.h"
#include "lobby/login/ILAccountBinding.h"

#include "generated/lobby/layout/ILPlayerInfoUINodes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quillmere::UI
{

/// "Player/ILPlayerInfoUI": the player's profile and settings page: head icon, name and role id; the
/// rename, head-icon and language dialogs; music, effects, graphics and frame-rate switches; the account
/// type, binding a guest account, log-out and deletion; the client version; the customer-service,
/// service and privacy pages. A platform credential waits aside until the server accepted the binding.
/// The name is the player's own words and is shown as plain text. Main thread.
class ILPlayerInfoUI : public ILDialog, public ILSubscriber, public ILPlayerInfoUINodes
{
public:
    static constexpr std::string_view RENAME_UINAME = "Player/ILPlayerRenameUI";
    static constexpr std::string_view HEAD_UINAME = "Player/ILPlayerHeadCutUI";
    static constexpr std::string_view LANGUAGE_UINAME = "Player/ILLanguageCutUI";
    static constexpr std::string_view DELETE_UINAME = "Player/ILDeleteAccountUI";
    static constexpr std::string_view BIND_GET_UINAME = "Player/ILAccountBindGetUI";

    /// The customer-service page's scheme and host, a setting of the build; the path and query are fixed.
    static inline std::string customerServiceRoot = "https://service.drakmoor.example";
    /// The page address for a language number and role: `yy` "cn" for simplified Chinese (40), else
    /// "en"; `type` 4; `uid` the role id. Every value is percent-encoded.
    static std::string CustomerServiceUrl(int languageNumber, std::int64_t roleId);
    /// What the hall's head icon calls.
    static void Open();

    dm::engine::scene::Ref<dm::engine::ui::ToggleGroup> tog_group_music, tog_group_sfx, tog_group_quality,
        tog_group_fps;
    dm::engine::scene::Ref<dm::engine::ui::Toggle> tog_music_open, tog_music_off, tog_sfx_open, tog_sfx_off,
        tog_quality_high, tog_quality_low, tog_fps_high, tog_fps_low;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Refresh() override;
    void Hiding() override;
    void Destroy() override;

    void SetUI();
    void SetHeadInfo();
    void SetLoginInfo();

    void ExitOnClick();
    void NameOnClick();
    void HeadOnClick();
    void LanguageOnClick();
    void CustomerOnClick();
    void LogOutOnClick();
    void ClickBtnUpHandler();
    void ClickFacebookBtnHandler();
    void WriteOffOnClick();
    void UserAgreementOnClick();
    void PrivacyOnClick();
    void OnReciveLoginTokenHandler(Quillmere::Core::EventData& ev);
    void AccountBindCompleteHandler(Quillmere::Core::EventData& ev);
    void AccountLoginOutCompleteHandler(Quillmere::Core::EventData& ev);
    void RedrawHead(Quillmere::Core::EventData& ev);
    void LanguageChanged(Quillmere::Core::EventData& ev);

private:
    void Hook(bool on);
    void OnSubscribe(bool on) override;
    void HookToggles(bool on);

    ILAccountBinding binding_;
    std::vector<std::pair<dm::engine::ui::Toggle*, int>> toggleHooks_;
};

}  // namespace Quillmere::UI
