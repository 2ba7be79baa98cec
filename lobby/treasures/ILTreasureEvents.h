#pragma once

#include "lobby/heroes/ILHeroEvents.h"

#include <string_view>

namespace Quillmere::UI::TreasureEvents
{

inline constexpr std::string_view TreasureIntensify = HeroEvents::TreasureIntensify;
inline constexpr std::string_view TreasureDataAdd = HeroEvents::TreasureDataAdd;
/// `intdata`: the treasure model put into a slot (0: taken out, or no slot named).
inline constexpr std::string_view TreasureWearInfoChange = HeroEvents::TreasureWearInfoChange;
inline constexpr std::string_view TreasurePlanNameChange = "TreasurePlanNameChange";
inline constexpr std::string_view TreasureLvUpStateChange = "TreasureLvUpStateChange";
inline constexpr std::string_view UpdateTreasureRedDot = "UpdateTreasureRedDot";

}  // namespace Quillmere::UI::TreasureEvents
