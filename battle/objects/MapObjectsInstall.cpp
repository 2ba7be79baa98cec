/*
 * Fills the battle context's level factories so that a level is built from the map objects' own
 * classes, then adds two hooks: one steps those objects before the entities move, the other drops
 * the map event system at tear-down. The factories decide which classes a level gets, so they have
 * to be in place before it is built.
 */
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
    // The level class and the PreStep hook below belong together: the hook steps a level only when
    // MapObjectLevel::Current() finds one, so another root class here would leave the arena's
    // objects standing still.
    make.level = [] { return dm::engine::scene::Component::Make<MapObjectLevel>(); };
    make.movingObstacle = [](const MovingObstacleDef& def) -> std::unique_ptr<MovingObstacle>
    {
        // A rolling pin is its own class and takes its factor from the definition here; the other
        // moving obstacles share one class and get nothing extra at this point.
        if (def.rollingPin)
        {
            auto pin = dm::engine::scene::Component::Make<MovingObstacleRollingPin>();
            pin->factor = def.rollingPinFactor;
            return pin;
        }
        return dm::engine::scene::Component::Make<MovingObstacleLogic>();
    };
    make.rotatingController = [](const RotatingControllerDef&)
    { return dm::engine::scene::Component::Make<RotatingControllerLogic>(); };
    make.movingFloor = [](const MovingFloorDef&)
    { return dm::engine::scene::Component::Make<MovingFloorLogic>(); };
    make.teleportal = [](const TeleportalDef&)
    { return dm::engine::scene::Component::Make<TeleportalLogic>(); };
    make.energyFurnace = [](const EnergyFurnaceDef&)
    { return dm::engine::scene::Component::Make<EnergyFurnaceLogic>(); };
    make.interactiveObstacle = [](const InteractiveObstacleDef& def) -> std::unique_ptr<InteractiveObstacle>
    {
        switch (def.kind)
        {
            case InteractiveKind::Expressive:
                return dm::engine::scene::Component::Make<ExpressiveObstacleLogic>();
            case InteractiveKind::Animated:
                return dm::engine::scene::Component::Make<AnimatedObstacleLogic>();
            case InteractiveKind::Wobbly:
                return dm::engine::scene::Component::Make<WobblyObstacleLogic>();
            case InteractiveKind::Destructable:
                return dm::engine::scene::Component::Make<DestructableObstacleLogic>();
        }
        // Reached only by a kind outside the four cases. The switch has no default, so compilers
        // can warn when a new kind is added without a case.
        return nullptr;
    };
    make.plant = [](const PlantDef&) { return dm::engine::scene::Component::Make<PlantLogic>(); };
    make.triggerZone = [](const TriggerZoneDef&)
    { return dm::engine::scene::Component::Make<TriggerZone>(); };
    make.check = [](const LevelFile& file) { return CheckMapObjects(file); };

    World::BattleHooks& hooks = context.Slot<World::BattleHooks>();
    // Before the entities' step: the floors' riders and the obstacles' pushes are in place when the
    // actors move and the physics steps.
    hooks.Add(BattleHook::PreStep, World::PreStepOrder::kMapObjects, "MapObjects",
              []
              {
                  // The level is looked up on each step rather than captured, so the hook follows
                  // a change of level and does nothing while there is none.
                  if (MapObjectLevel* level = MapObjectLevel::Current())
                  {
                      level->StepObjects();
                  }
              });
    // The context is captured by reference, so it must outlive the hook.
    hooks.Add(BattleHook::DestroyManager, 50, "MapEventSystem",
              [&context] { context.DropSlot<MapEventSystem>(); });
}

}  // namespace GamePlay
