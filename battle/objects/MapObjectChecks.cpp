/*
 * Checks a level's map objects against the object templates, the event table and the list of
 * publishable events. CheckMapObjects stops at the first fault and returns it, or nullopt when
 * there is none. It uses IsAllowedTriggerEvent for the trigger zones, and MapEventSystem's own
 * type test for the event rows.
 */
#include "battle/objects/MapObjectChecks.h"

#include "engine/text/Printable.h"

#include "battle/objects/MapEventSystem.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/objects/ObjectTemplates.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>

namespace GamePlay
{

bool IsAllowedTriggerEvent(std::string_view event)
{
    static constexpr std::string_view kMapEvents = "Battle.Map.";
    // The prefix needs a name behind it: "Battle.Map.Gate" passes here, while the bare
    // "Battle.Map." has to be in the allowed list.
    if (event.empty() ||
        (event.size() > kMapEvents.size() && event.substr(0, kMapEvents.size()) == kMapEvents))
    {
        return true;
    }
    const std::vector<std::string>& allowed = MapObjectServices::Current().allowedTriggerEvents;
    return std::find(allowed.begin(), allowed.end(), event) != allowed.end();
}

std::optional<LevelError> CheckMapObjects(const LevelFile& file)
{
    if (std::optional<LevelError> bad = ObjectTemplates::Current().Load())
    {
        // The templates are a file of their own: name it in the message.
        return LevelError{{}, {}, "object templates: " + bad->ToString()};
    }
    int eventIndex = 0;
    for (const MapElementDef& e : file.mapElements)
    {
        if (e.type != MapElementType::MapEvent)
        {
            continue;
        }
        // The index counts MapEvent elements only, so a MapEvent behind one other MapEvent and any
        // number of other elements is reported as 1. It advances before the test for 0 below, so
        // events without an id are counted too.
        const std::string field = "/mapElements/MapEvent/" + std::to_string(eventIndex++) + "/eventID";
        // An id of 0 means no event is assigned, which is accepted.
        if (e.eventID == 0)
        {
            continue;
        }
        const MapEventCfg* row = CfgMgr::GetMapEventCfg(e.eventID);
        if (row == nullptr)
        {
            return LevelError{{}, field, "names no MapEvent row (" + std::to_string(e.eventID) + ")"};
        }
        if (!MapEventSystem::IsKnownType(row->eventType))
        {
            return LevelError{{},
                              field,
                              "MapEvent row " + std::to_string(e.eventID) + " has the unknown event type " +
                                  std::to_string(row->eventType)};
        }
    }
    for (std::size_t i = 0; i < file.triggerZones.size(); ++i)
    {
        const TriggerZoneDef& z = file.triggerZones[i];
        if (!IsAllowedTriggerEvent(z.callEvent))
        {
            return LevelError{
                {},
                "/triggerZones/" + std::to_string(i) + "/callEvent",
                "\"" + dm::engine::text::Printable(z.callEvent) +
                    "\" is not an event a level may publish (only \"Battle.Map.\" ones and those the "
                    "battle allows)"};
        }
    }
    return std::nullopt;
}

}  // namespace GamePlay
