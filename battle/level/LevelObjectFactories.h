#pragma once

#include "battle/level/Level.h"

#include <functional>
#include <memory>
#include <optional>

namespace GamePlay
{

/// How the level builder makes the components whose behaviour higher targets give (the map objects,
/// the map rules' elements): they register subclasses here at battle set-up, in the battle context's
/// slot (BattleContext::Current().Slot<LevelObjectFactories>()). An empty entry makes the plain class.
struct LevelObjectFactories
{
    std::function<std::unique_ptr<Level>()> level;
    std::function<std::unique_ptr<MovingObstacle>(const MovingObstacleDef&)> movingObstacle;
    std::function<std::unique_ptr<RotatingObstacleController>(const RotatingControllerDef&)>
        rotatingController;
    std::function<std::unique_ptr<MovingFloor>(const MovingFloorDef&)> movingFloor;
    std::function<std::unique_ptr<Teleportal>(const TeleportalDef&)> teleportal;
    std::function<std::unique_ptr<EnergyFurnace>(const EnergyFurnaceDef&)> energyFurnace;
    std::function<std::unique_ptr<InteractiveObstacle>(const InteractiveObstacleDef&)> interactiveObstacle;
    std::function<std::unique_ptr<Plant>(const PlantDef&)> plant;
    std::function<std::unique_ptr<MapConfig::MapElement>(const MapElementDef&)> mapElement;
    std::function<std::unique_ptr<ScriptAPI::ScriptCallMono>(const TriggerZoneDef&)> triggerZone;
    /// The registering target's own checks of a file, before anything is built: a fault refuses the
    /// load (its field and message; the builder names the file).
    std::function<std::optional<LevelError>(const LevelFile&)> check;
};

}  // namespace GamePlay
