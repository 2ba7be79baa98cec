#include "battle/objects/MapObjectsInstall.h"

#include "battle/entity/BattleContext.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjectFactories.h"
#include "battle/objects/InteractiveObstacles.h"
#include "battle/objects/MapEventSystem.h"
#include "battle/objects/MapObjectChecks.h"
#include "battle/objects/MapObjectLevel.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/objects/MovingFloorLogic.h"
#include "battle/objects/MovingObstacleLogic.h"
#include "battle/objects/TeleportalLogic.h"
#include "battle/objects/TriggerZone.h"
#include "battle/world/BattleHooks.h"

namespace GamePlay
{

using World::BattleHook;

void InstallMapObjects(BattleContext& context)
{
    LevelObjectFactories& make = context.Slot<LevelObjectFactories>();
    make.level = [] { return std::make_unique<MapObjectLevel>(); };
    make.movingObstacle = [](const MovingObstacleDef& def) -> std::unique_ptr<MovingObstacle>
    {
        if (def.rollingPin)
        {
            auto pin = std::make_unique<MovingObstacleRollingPin>();
            pin->factor = def.rollingPinFactor;
            return pin;
        }
        return std::make_unique<MovingObstacleLogic>();
    };
    make.rotatingController = [](const RotatingControllerDef&)
    { return std::make_unique<RotatingControllerLogic>(); };
    make.movingFloor = [](const MovingFloorDef&) { return std::make_unique<MovingFloorLogic>(); };
    make.teleportal = [](const TeleportalDef&) { return std::make_unique<TeleportalLogic>(); };
    make.energyFurnace = [](const EnergyFurnaceDef&) { return std::make_unique<EnergyFurnaceLogic>(); };
    make.interactiveObstacle = [](const InteractiveObstacleDef& def) -> std::unique_ptr<InteractiveObstacle>
    {
        switch (def.kind)
        {
            case InteractiveKind::Expressive:
                return std::make_unique<ExpressiveObstacleLogic>();
            case InteractiveKind::Animated:
                return std::make_unique<AnimatedObstacleLogic>();
            case InteractiveKind::Wobbly:
                return std::make_unique<WobblyObstacleLogic>();
            case InteractiveKind::Destructable:
                return std::make_unique<DestructableObstacleLogic>();
        }
        return nullptr;
    };
    make.plant = [](const PlantDef&) { return std::make_unique<PlantLogic>(); };
    make.triggerZone = [](const TriggerZoneDef&) { return std::make_unique<TriggerZone>(); };
    make.check = [](const LevelFile& file) { return CheckMapObjects(file); };

    World::BattleHooks& hooks = context.Slot<World::BattleHooks>();
    // Before the entities' step: the floors' riders and the obstacles' pushes are in place when the
    // actors move and the physics steps.
    hooks.Add(BattleHook::PreStep, World::PreStepOrder::kMapObjects, "MapObjects",
              []
              {
                  if (MapObjectLevel* level = MapObjectLevel::Current())
                  {
                      level->StepObjects();
                  }
              });
    hooks.Add(BattleHook::DestroyManager, 50, "MapEventSystem",
              [&context] { context.DropSlot<MapEventSystem>(); });
}

}  // namespace GamePlay
