#pragma once

#include <string_view>

namespace Quillmere::UI::HeroEvents
{

// Published by the hero systems.
inline constexpr std::string_view CharacterDataChange = "CharacterDataChange";
/// `data`: std::vector<std::int64_t>, the ids a reward made owned.
inline constexpr std::string_view ObtainNewCharacter = "ObtainNewCharacter";
inline constexpr std::string_view CharacterUpgradeSuccess = "CharacterUpgradeSuccess";
inline constexpr std::string_view CharacterChangeSuccess = "CharacterChangeSuccess";
inline constexpr std::string_view CharacterTrialStatusChange = "CharacterTrialStatusChange";
inline constexpr std::string_view CharacterPowerChange = "CharacterPowerChange";
inline constexpr std::string_view UPDATE_HERO_TRIAL = "UPDATE_HERO_TRIAL";
inline constexpr std::string_view UpdateCharacterReddot = "UpdateCharacterReddot";

// Heard from the parts and treasures.
/// `intdata`: the seat id.
inline constexpr std::string_view SlotDataIntensify = "SlotDataIntensify";
/// `longdata`: the part id.
inline constexpr std::string_view PartlistAddDataChange = "PartlistAddDataChange";
inline constexpr std::string_view SlotWearDataChange = "SlotWearDataChange";
inline constexpr std::string_view TreasureIntensify = "TreasureIntensify";
inline constexpr std::string_view TreasureDataAdd = "TreasureDataAdd";
inline constexpr std::string_view TreasureWearInfoChange = "TreasureWearInfoChange";

// Heard from the lobby.
inline constexpr std::string_view ReciveAllPreData = "ReciveAllPreData";
inline constexpr std::string_view ModuleToUnlock = "ModuleToUnlock";
inline constexpr std::string_view ItemDataChange = "ItemDataChange";
inline constexpr std::string_view ItemResourceDataChange = "ItemResourceDataChange";

}  // namespace Quillmere::UI::HeroEvents
