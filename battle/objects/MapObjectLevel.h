#pragma once

#include "engine/physics/PhysicsHandles.h"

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
class WobblyObstacleLogic;

/// The arena root when the map objects are installed: it gathers the level's moving and firing objects
/// in the level's order and steps them at one point of the battle step, in this order (kStepOrder).
class MapObjectLevel final : public Level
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
        WobblyObstacles,      // the springs of pushed props (presentation)
    };
    static constexpr StepStage kStepOrder[] = {StepStage::RotatingControllers, StepStage::MovingObstacles,
                                               StepStage::MovingFloors,        StepStage::Teleportals,
                                               StepStage::EnergyFurnaces,      StepStage::WobblyObstacles};

    std::vector<MovingObstacleLogic*> obstacles;
    std::vector<RotatingControllerLogic*> controllers;
    std::vector<MovingFloorLogic*> floors;
    std::vector<TeleportalLogic*> portals;
    std::vector<EnergyFurnaceLogic*> furnaces;
    std::vector<WobblyObstacleLogic*> wobblies;

    /// The objects of a collider of the calling thread's battle's current level, or none.
    static InteractiveObstacle* InteractiveObstacleOf(dm::engine::physics::ColliderHandle collider);
    static MovingFloor* FloorOf(dm::engine::physics::ColliderHandle collider);
    static MovingObstacle* MovingObstacleOf(dm::engine::physics::ColliderHandle collider);
    /// The calling thread's battle's current level, when the map objects built it.
    static MapObjectLevel* Current();

    /// The level's gathering, then each object's set-up in the level's order.
    void Init() override;
    /// One battle step of the arena's objects (the PreStep hook of the map objects).
    void StepObjects();
    std::uint64_t StepCount() const { return steps_; }

private:
    std::uint64_t steps_ = 0;
};

}  // namespace GamePlay
