#pragma once

#include "engine/ui/Selectable.h"

#include "lobby/base/widgets/ILWindowText.h"

#include <cstdint>
#include <string_view>

namespace Quillmere::UI
{

class ILCharacterData;
struct ILPowerupData;

/// What the hero windows share besides the lobby's label helpers: the rounding of a shown property, the
/// sizes of the select and trial buttons, and the ways from one hero window to another. Main thread.
namespace HeroWindowText
{

using namespace WindowText;

inline constexpr std::string_view STARUP_UINAME = "Character/ILCharacterStarupUI";
inline constexpr std::string_view POWERUP_UINAME = "Powerup/ILPowerupUI";
inline constexpr std::string_view SKILL_TIP_UINAME = "Common/ILActiveSkillTipsUI";
inline constexpr std::string_view UNLOCK_UINAME = "Common/ILUnlockCharacterUI";
/// The select and trial buttons alone (long) or side by side (short).
inline constexpr float kLongWidth = 226.0f;
inline constexpr float kShortWidth = 165.0f;
inline constexpr float kButtonHeight = 82.0f;

/// A property as the hero windows show it: hp (2) rounded up, the others down; 0 when absent.
std::int32_t Shown(std::int32_t propertyId, const float* value);
void SizeButtons(dm::engine::ui::Button* select, dm::engine::ui::Button* trial, bool selectShown,
                 bool trialShown);

/// Fills the star-up dialog that has just opened with the hero system's star-up record.
void ShowStarup(BaseWindow& window);
/// Opens the skill tip beside `anchor` for the hero's skill.
void OpenSkillTip(dm::engine::ui::RectTransform* anchor, ILCharacterData& hero, ILPowerupData& skill);

}  // namespace HeroWindowText

}  // namespace Quillmere::UI
