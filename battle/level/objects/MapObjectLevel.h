#pragma once

#include "battle/level/Level.h"

#include <cstdint>
#include <vector>

namespace GamePlay
{

class EnergyFurnaceLogic;
class MovingFloorLogic;
class MovingObstacleLogic;
class RotatingControllerLogic;
class TeleportalLogic;

/// The arena root when the map objects are installed: it gathers the level's moving and firing objects
/// in the level's order and steps them at one point of the battle step, in this order (kStepOrder).
class MapObjectLevel : public Level
{
public:
    /// The order in which one battle step moves the arena's objects.
    enum class StepStage : std::uint8_t
    {
        RotatingControllers,  // the rotation periods of each controlled group
        MovingObstacles,      // slides and turns; graph rescans, corners, cells put out
        MovingFloors,         // travel, then the riders are carried
        Teleportals,          // scan, prepare, carry, cool down
        EnergyFurnaces,       // drops
    };
    static constexpr StepStage kStepOrder[] = {StepStage::RotatingControllers, StepStage::MovingObstacles,
                                               StepStage::MovingFloors, StepStage::Teleportals,
                                               StepStage::EnergyFurnaces};

    std::vector<MovingObstacleLogic*> obstacles;
    std::vector<RotatingControllerLogic*> controllers;
    std::vector<MovingFloorLogic*> floors;
    std::vector<TeleportalLogic*> portals;
    std::vector<EnergyFurnaceLogic*> furnaces;

    /// The level's gathering, then each object's set-up in the level's order.
    void Init() override;
    /// One battle step of the arena's objects (the PreStep hook of the map objects).
    void StepObjects();
    std::uint64_t StepCount() const { return steps_; }

private:
    std::uint64_t steps_ = 0;
};

}  // namespace GamePlay
