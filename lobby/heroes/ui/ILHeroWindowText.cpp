/*
 * Turns raw property values into the whole numbers shown to the player, sizes a pair of buttons by
 * how many are visible, and fills two hero dialogs. The functions keep no state of their own. The
 * two dialog helpers test the window's concrete type first, so a window of another type is left
 * untouched.
 */
#include "lobby/heroes/ui/ILHeroWindowText.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ui/ILActiveSkillTipsUI.h"
#include "lobby/heroes/ui/ILCharacterStarupUI.h"

#include <cmath>
#include <limits>

namespace Quillmere::UI::HeroWindowText
{

std::int32_t Shown(std::int32_t propertyId, const float* value)
{
    // NaN is caught here because it would fail both range tests below, and casting it to an
    // integer is undefined.
    if (value == nullptr || std::isnan(*value))
    {
        return 0;
    }
    // 99.2 shows as 100 for property 2 and as 99 for the others, so a property 2 value of 0.3
    // still shows 1.
    const float rounded = propertyId == 2 ? std::ceil(*value) : std::floor(*value);
    // As a float the maximum becomes 2147483648, one above the real limit, so the test must be >=
    // to keep the cast in range.
    if (rounded >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
    {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (rounded <= static_cast<float>(std::numeric_limits<std::int32_t>::min()))
    {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(rounded);
}

void SizeButtons(dm::engine::ui::Button* select, dm::engine::ui::Button* trial, bool selectShown,
                 bool trialShown)
{
    // Both buttons get the same width, the hidden one too: with only the trial button shown, each
    // is set to 226.
    const float width = selectShown && trialShown ? kShortWidth : kLongWidth;
    for (auto* button : {select, trial})
    {
        if (button == nullptr)
        {
            continue;
        }
        if (auto* rect = button->GetGameObject().GetComponent<dm::engine::ui::RectTransform>())
        {
            rect->SetSizeWithCurrentAnchors(0, width);
            rect->SetSizeWithCurrentAnchors(1, kButtonHeight);
        }
    }
}

void ShowStarup(BaseWindow& window)
{
    if (auto* dialog = dynamic_cast<ILCharacterStarupUI*>(window.ILWin.get()))
    {
        dialog->Show(ILCharacterSystem::Instance()->GetStarupData());
    }
}

void OpenSkillTip(dm::engine::ui::RectTransform* anchor, ILCharacterData& hero, ILPowerupData& skill)
{
    // The hero and skill records live as long as their systems; the anchor may go, so it is held weakly.
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> target = anchor;
    WindowManager::OpenTopDialog(std::string(SKILL_TIP_UINAME), TopDialogLayer::Tips,
                                 [target, &hero, &skill](BaseWindow& opened)
                                 {
                                     if (auto* tip = dynamic_cast<ILActiveSkillTipsUI*>(opened.ILWin.get()))
                                     {
                                         tip->Show(target.Get(), hero, skill);
                                     }
                                 });
}

}  // namespace Quillmere::UI::HeroWindowText
