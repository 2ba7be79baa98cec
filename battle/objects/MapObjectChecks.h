#pragma once

#include "battle/level/LevelFile.h"

#include <optional>
#include <string_view>

namespace GamePlay
{

/// The map objects' checks of a level file before it is built: the object templates read cleanly, every
/// map event names an event row of a known type, and every trigger zone publishes an allowed event.
/// The fault names the field and why.
std::optional<LevelError> CheckMapObjects(const LevelFile& file);

/// Content may publish the map's own events ("Battle.Map." ones) and those the battle allows
/// (MapObjectServices::allowedTriggerEvents); an empty event publishes nothing.
bool IsAllowedTriggerEvent(std::string_view event);

}  // namespace GamePlay
