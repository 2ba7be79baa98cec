/*
 * Runs the rename dialog from opening to the changed role info. Enter fills the field and the
 * rename count from ILPlayerSystem, and confirming sends the typed text without closing the
 * window. The dialog does not handle the answer itself: ILPlayerSystem stores the new name and
 * publishes ROLRINFO_CHANGE, and that event closes the window.
 */
#include "lobby/player/ILPlayerRenameUI.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/player/ILPlayerMsg.h"
#include "lobby/player/ILPlayerSystem.h"

#include "generated/lobby/tables/ILConstCfg.h"

namespace Quillmere::UI
{

namespace
{

constexpr std::int32_t kRename = 1;

}  // namespace

// Both members are looked up by path in the bound body. When binding fails they stay empty, and a
// layout without a gender node leaves tog_group_sex empty.
void ILPlayerRenameUI::Init(BaseWindowPtr win)
{
    if (auto* body = InitBound<ILPlayerRenameUINodes>(win, *this))
    {
        auto& t = *body;
        exitBtn = ExtensionUtil::GetButton(t, "ComPanel/closebtn");
        if (auto* gender = t.Find("gender"))
        {
            tog_group_sex = &gender->GetGameObject();
        }
    }
}

void ILPlayerRenameUI::Enter()
{
    ILHookedWindow::Enter();
    const ILPlayerInfo& info = ILPlayerSystem::Instance()->GetPlayerInfo();
    if (auto* input = btn_inputField.Get())
    {
        // A name is the player's own words: markup in it is shown as the characters it is.
        if (auto* shown = input->textComponent.Get())
        {
            shown->supportRichText = false;
            shown->term.clear();
        }
        input->SetText(info.RoleName);
    }
    if (auto* times = txt_rename_times.Get())
    {
        times->SetText("MENU_RENAME_NUM", {{"NUM", std::to_string(info.changeNameCount)},
                                           {"MAX", std::to_string(ILConstCfg::renameNum())}});
    }
}

// The same lists serve both directions, so what is hooked with on true is unhooked with on false.
void ILPlayerRenameUI::OnSubscribe(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    HookClicks({{btn_confirm.Get(), C::Bind<&ILPlayerRenameUI::OnClickConfirm>(this)},
                {exitBtn.Get(), C::Bind<&ILPlayerRenameUI::CloseUI>(this)}},
               on);
    const auto changed =
        Quillmere::Core::EventsManager::EventHandler::Bind<&ILPlayerRenameUI::RenameResponseSuccess>(this);
    HookEvents({Quillmere::Define::ILEventDefine::ROLRINFO_CHANGE}, changed, on);
}

// The request carries name and sex together, so the current sex goes along unchanged. Without an
// input field nothing is sent.
void ILPlayerRenameUI::OnClickConfirm()
{
    const auto* input = btn_inputField.Get();
    if (input == nullptr)
    {
        return;
    }
    // The server judges the name; its refusal comes back as an error tip.
    ILPlayerMsg::SendChangeRoleBasicRequset(kRename, input->GetText(),
                                            ILPlayerSystem::Instance()->GetPlayerInfo().RoleSex, 0);
}

void ILPlayerRenameUI::RenameResponseSuccess(Quillmere::Core::EventData&)
{
    CloseUI();
    Util::ShowAlert(Util::FormatLocalizationWord("TREASURE_UI_3"), Quillmere::Define::AlertType::Top);
}

void ILPlayerRenameUI::CloseUI()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

}  // namespace Quillmere::UI
