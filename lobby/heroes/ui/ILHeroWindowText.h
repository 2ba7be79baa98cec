#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "ui/windows/BaseWindow.h"
#include "ui/windows/WindowManager.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

class ILCharacterData;
struct ILPowerupData;

/// What the hero windows share: their labels, the rounding of a shown property, the sizes of the select
/// and trial buttons, and the ways from one hero window to another. Main thread.
namespace HeroWindowText
{

inline constexpr std::string_view STARUP_UINAME = "Character/ILCharacterStarupUI";
inline constexpr std::string_view POWERUP_UINAME = "Powerup/ILPowerupUI";
inline constexpr std::string_view SKILL_TIP_UINAME = "Common/ILActiveSkillTipsUI";
inline constexpr std::string_view UNLOCK_UINAME = "Common/ILUnlockCharacterUI";
/// The select and trial buttons alone (long) or side by side (short).
inline constexpr float kLongWidth = 226.0f;
inline constexpr float kShortWidth = 165.0f;
inline constexpr float kButtonHeight = 82.0f;

/// The label translates `key` (now and at every language change).
void SetKey(dm::engine::ui::Text* label, std::string_view key);
/// The label shows `text` as it is.
void SetRaw(dm::engine::ui::Text* label, std::string_view text);
/// The translation of `key` with its parameters filled by `param`.
std::string Param(std::string_view key, std::string_view param);
/// A property as the hero windows show it: hp (2) rounded up, the others down; 0 when absent.
std::int32_t Shown(std::int32_t propertyId, const float* value);
void SizeButtons(dm::engine::ui::Button* select, dm::engine::ui::Button* trial, bool selectShown,
                 bool trialShown);

/// The controller of the shown window of that name and class, or null.
template <class T>
T* Open(std::string_view name, WindowType layer = WindowType::Window)
{
    BaseWindow* window = WindowManager::GetWindowCacheByName(layer, std::string(name));
    return window != nullptr && window->Active() ? dynamic_cast<T*>(window->ILWin.get()) : nullptr;
}

/// A new copy of the panel template (a window-relative path such as "Character/ILCharacterIcon") under
/// `parent`; null without a parent or a window layer.
dm::engine::scene::GameObject* Instantiate(std::string_view panel, dm::engine::scene::GameObject* parent);

/// Fills the star-up dialog that has just opened with the hero system's star-up record.
void ShowStarup(BaseWindow& window);
/// Opens the skill tip beside `anchor` for the hero's skill.
void OpenSkillTip(dm::engine::ui::RectTransform* anchor, ILCharacterData& hero, ILPowerupData& skill);

}  // namespace HeroWindowText

}  // namespace Quillmere::UI
