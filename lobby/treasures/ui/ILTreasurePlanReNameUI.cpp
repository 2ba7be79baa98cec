/*
 * Lets the player edit a plan's name and sends it when it passes the check. InitParam must run
 * first, since it stores the plan id and the old name that the confirm click works with. The
 * dialog closes from the reply, not when the request is sent.
 */
#include "lobby/treasures/ui/ILTreasurePlanReNameUI.h"

#include "engine/ui/Text.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/treasures/ILTreasureMsg.h"
#include "lobby/treasures/ILTreasureSystem.h"

namespace Quillmere::UI
{

void ILTreasurePlanReNameUI::OnSubscribe(bool on)
{
    HookClicks({{closeBtn.Get(), Click::Bind<&ILTreasurePlanReNameUI::CloseOnClick>(this)},
                {confirmBtn.Get(), Click::Bind<&ILTreasurePlanReNameUI::ConfirmOnClick>(this)}},
               on);
}

void ILTreasurePlanReNameUI::InitParam(std::int64_t planId, const std::string& name)
{
    planId_ = planId;
    beforeName_ = name;
    if (auto* field = input.Get())
    {
        // A name is the player's own words: markup in it is shown as the characters it is.
        if (auto* shown = field->textComponent.Get())
        {
            shown->supportRichText = false;
            shown->term.clear();
        }
        field->SetText(name);
    }
}

void ILTreasurePlanReNameUI::ConfirmOnClick()
{
    const auto* field = input.Get();
    // Plan id 0 means InitParam has not supplied a plan, so nothing is sent.
    if (field == nullptr || planId_ == 0)
    {
        return;
    }
    const std::string name = field->GetText();
    const std::string_view check = ILTreasureSystem::CheckPlanName(name, beforeName_);
    // "same" is a marker and not a text key, so it must be handled before the branch that shows
    // the result as an alert.
    if (check == "same")
    {
        CloseOnClick();
        return;
    }
    if (!check.empty())
    {
        Util::ShowAlert(Util::FormatLocalizationWord(check), Quillmere::Define::AlertType::Top);
        return;
    }
    // No slot is given, so this request is about the name alone. The callback captures nothing and
    // looks the dialog up again, as it may be closed by then.
    ILTreasureMsg::SendTreasureChangePlanInfoRequest(
        ILOperationType::Amend, planId_, std::nullopt, name, 0,
        []
        {
            if (WindowText::Open<ILTreasurePlanReNameUI>(UINAME, WindowType::Dialog) != nullptr)
            {
                Util::ShowAlert(Util::FormatLocalizationWord("TREASURE_UI_3"),
                                Quillmere::Define::AlertType::Top);
                WindowManager::CloseDialog(std::string(UINAME), true);
            }
        });
}

void ILTreasurePlanReNameUI::CloseOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

}  // namespace Quillmere::UI
