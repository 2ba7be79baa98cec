/*
 * Names the events that the part handlers publish and the part badge counts on; three take their
 * text from the hero events, so both constants mean one event.
 */
#pragma once

#include "lobby/heroes/ILHeroEvents.h"

#include <string_view>

namespace Quillmere::UI::PartEvents
{

/// `longdata`: the new part's id.
inline constexpr std::string_view PartlistAddDataChange = HeroEvents::PartlistAddDataChange;
// Sent once the parts a resolve answer deletes are gone.
inline constexpr std::string_view PartlistDelelteDataChange = "PartlistDelelteDataChange";
inline constexpr std::string_view SlotWearDataChange = HeroEvents::SlotWearDataChange;
inline constexpr std::string_view EquipPartSucceedTrigger = "EquipPartSucceedTrigger";
/// `intdata`: the seat id.
inline constexpr std::string_view SlotDataIntensify = HeroEvents::SlotDataIntensify;
inline constexpr std::string_view UpdatePartRedDot = "UpdatePartRedDot";

}  // namespace Quillmere::UI::PartEvents
