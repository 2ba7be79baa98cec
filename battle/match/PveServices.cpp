/*
 * Resolves where a monster belongs, filters lobby event names, and plays map events with no dialog
 * or pause. Settings are read from the instance held in the current battle context's slot. Both
 * event methods report through the battle bus before returning.
 */
#include "battle/match/PveServices.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/InstalledSlot.h"
#include "battle/match/StandInMonster.h"

#include <algorithm>

namespace GamePlay::World
{

PveServices& PveServices::Current()
{
    return GamePlay::InstalledSlot<PveServices>(GamePlay::BattleContext::Current());
}

std::optional<MonsterPlace> PveServices::PlaceOf(const Actor& monster) const
{
    if (const auto* standIn = dynamic_cast<const StandInMonster*>(&monster))
    {
        return standIn->place;
    }
    return monsterPlace ? monsterPlace(monster) : std::nullopt;
}

bool PveServices::IsAllowedEventName(std::string_view name) const
{
    constexpr std::string_view kMapPrefix = "Battle.Map.";
    // The strict size test keeps the bare prefix out: "Battle.Map.X" passes, "Battle.Map." must be
    // listed.
    if (name.size() > kMapPrefix.size() && name.substr(0, kMapPrefix.size()) == kMapPrefix)
    {
        return true;
    }
    return std::find(allowedEventNames.begin(), allowedEventNames.end(), name) != allowedEventNames.end();
}

void InstantMapEvents::ApplyEvent(const MapEventCfg* row, std::int32_t /*param*/)
{
    // A null row sends neither message, so no completion follows.
    if (row == nullptr)
    {
        return;
    }
    BattleBus& bus = BattleBus::Current();
    current_ = row;
    bus.Send<>(BattleConst::MAP_EVENT_TRIGGER);
    // Cleared before completion is sent, so CurrentEvent() is already null by then.
    current_ = nullptr;
    bus.Send<>(BattleConst::MAP_EVENT_COMPLETE);
}

void InstantMapEvents::Turntable(bool, float, float, const std::vector<std::int32_t>&,
                                 const std::vector<std::int32_t>&, const std::vector<std::int32_t>&,
                                 const std::vector<std::int32_t>&, std::function<void(bool)> done)
{
    // Calling an empty std::function would throw.
    if (done)
    {
        done(false);
    }
    BattleBus::Current().Send<>(BattleConst::MAP_EVENT_COMPLETE);
}

}  // namespace GamePlay::World
