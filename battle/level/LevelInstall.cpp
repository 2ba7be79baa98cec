/*
 * Wires the level's services into a battle by registering ordered callbacks on the battle hooks,
 * setting the plant lookup in the battle factories, then finding or creating the level manager.
 * The callbacks run later, so they fetch what they need from the context's slots or from
 * LevelManager::Instance() at that time. They hold the context by reference, so it must outlive
 * them.
 */
#include "battle/level/LevelInstall.h"

#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "battle/entity/BattleContext.h"
#include "battle/level/BoundaryMgr.h"
#include "battle/level/CellManager.h"
#include "battle/level/DropCellMgr.h"
#include "battle/level/LevelManager.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleHooks.h"

#include <utility>
#include <vector>

namespace GamePlay
{

using World::BattleHook;

namespace
{

// The loaded level's plants by collider.
struct PlantIndex
{
    // The level the list was built for; comparing it with the manager's current level decides when
    // to rebuild.
    dm::engine::scene::Ref<Level> level;
    // The plant pointers are non-owning.
    std::vector<std::pair<dm::engine::physics::ColliderHandle, Plant*>> plants;
};

}  // namespace

LevelManager* InstallLevel(BattleContext& context, dm::engine::scene::World* scene)
{
    World::BattleEngine& engine = context.Slot<World::BattleEngine>();
    // A scene passed by the caller wins; the loop's world is only the fallback.
    if (scene == nullptr && engine.loop != nullptr)
    {
        scene = &engine.loop->GetWorld();
    }
    World::BattleHooks& hooks = context.Slot<World::BattleHooks>();
    // The orders are the session's (see the board): cells at 10 in the step, 30 in the clean-up;
    // the level manager at 40, the boundary at 60 and the drop cells at 80 of the tear-down; the arena's
    // colliders let go of the world's physics before it goes.
    hooks.Add(BattleHook::StepHazards, 10, "CellManager",
              [&context] { context.Slot<CellManager>().OnSimulate(dm::engine::fixmath::Fixed::Zero()); });
    hooks.Add(BattleHook::CleanUpRound, 30, "CellManager",
              [&context] { context.Slot<CellManager>().CleanUp(); });
    // The instance is looked up when the hook runs, because this is registered before the manager
    // is created below and there may be none.
    hooks.Add(BattleHook::DestroyManager, 40, "LevelManager",
              []
              {
                  if (LevelManager* manager = LevelManager::Instance())
                  {
                      manager->Dispose();
                  }
              });
    hooks.Add(BattleHook::DisposeWorld, 10, "LevelManager",
              []
              {
                  if (LevelManager* manager = LevelManager::Instance())
                  {
                      manager->ReleasePhysics();
                  }
              });
    hooks.Add(BattleHook::DestroyManager, 60, "BoundaryMgr", [&context] { context.DropSlot<BoundaryMgr>(); });
    hooks.Add(BattleHook::DestroyManager, 80, "DropCellMgr", [&context] { context.DropSlot<DropCellMgr>(); });
    context.Slot<World::BattleFactories>().plantOf =
        [&context](dm::engine::physics::ColliderHandle collider) -> World::ITussockyPlant*
    {
        LevelManager* manager = LevelManager::Instance();
        // With no level loaded the answer is null and the index is left as it was.
        if (manager == nullptr || !manager->currentLevel)
        {
            return nullptr;
        }
        // The tall-grass control asks every step: the level's plants are gathered once per level.
        PlantIndex& index = context.Slot<PlantIndex>();
        if (!(index.level == manager->currentLevel))
        {
            index.level = manager->currentLevel;
            index.plants.clear();
            for (Plant* plant : manager->currentLevel->GetGameObject().GetComponentsInChildren<Plant>(false))
            {
                // A plant without a collider has no handle to match, so it is left out.
                if (plant->collider != nullptr)
                {
                    index.plants.emplace_back(plant->collider->handle, plant);
                }
            }
        }
        // A linear scan: the first plant with this handle is returned, and a collider that belongs
        // to no plant gives null.
        for (const auto& [handle, plant] : index.plants)
        {
            if (handle == collider)
            {
                return plant;
            }
        }
        return nullptr;
    };
    // The hooks and plant lookup are already in place here; without a scene nothing is created,
    // and an existing manager, if there is one, is returned.
    if (scene == nullptr)
    {
        return LevelManager::Instance();
    }
    LevelManager* manager = LevelManager::Instance();
    // An existing manager is reused, so a second one is not added to the scene.
    if (manager == nullptr)
    {
        dm::engine::scene::GameObject& go = scene->CreateGameObject({.name = "[LevelManager]"});
        manager = &go.AddComponent<LevelManager>();
    }
    // A scene can be passed in while the battle has no loop; the manager's runner is then not set
    // here.
    if (engine.loop != nullptr)
    {
        manager->SetRunner(&engine.loop->Coroutines());
    }
    return manager;
}

}  // namespace GamePlay
