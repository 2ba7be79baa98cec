/*
 * Wires the monsters into one battle by filling slots of its context and adding hooks to it. The
 * factory and the tree hook hand their work to the context's MonsterBattle, the first when a
 * monster is made, the second before a step. Both hooks sit on the same PreStep point, and their
 * order values decide which runs first. The hash folder then reads the clock, the landing count
 * and the drop stream without changing them.
 */
#include "battle/ai/MonstersInstall.h"

#include "engine/text/Printable.h"

#include "core/log/BDebug.h"

#include "battle/ai/Monster.h"
#include "battle/ai/MonsterBattle.h"
#include "battle/ai/MonsterDamageCollider.h"
#include "battle/ai/MonsterDiscsInstall.h"
#include "battle/ai/MonsterDropMgr.h"
#include "battle/ai/MonsterServices.h"
#include "battle/ai/MonsterTasks.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/ContentFaults.h"
#include "battle/entity/InstalledSlot.h"
#include "battle/level/LevelManager.h"
#include "battle/player/PlayerWorld.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleHooks.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace GamePlay
{

void InstallMonsters(BattleContext& context, const MonsterContent& content)
{
    auto& services = context.Slot<MonsterServices>();
    // A source set before this call is kept, so a caller with its own trees must set it first;
    // content is then not read.
    if (!services.treeSource)
    {
        services.treeSource = TreeFolder(content.textFolder);
    }
    if (!services.discOf)
    {
        InstallMonsterDiscs(context);
    }
    auto& factories = context.Slot<World::BattleFactories>();
    // The lambda holds the context by reference and looks the slot up at each call, so the context
    // must outlive the factories. The last argument is ignored.
    factories.monster = [&context](World::GameWorld& world, std::int32_t tableID, std::int32_t group,
                                   std::int32_t index, dm::engine::fixmath::FloatVector3 position, bool go,
                                   std::int64_t) -> std::shared_ptr<Actor>
    { return context.Slot<MonsterBattle>().Make(world, tableID, group, index, position, go); };
    auto& hooks = context.Slot<World::BattleHooks>();
    hooks.Add(World::BattleHook::PreStep, World::PreStepOrder::kMonsterPathAnswers, "ai.pathAnswers",
              []
              {
                  // Searches asked in the last step are answered now, whatever the frame rate.
                  if (LevelManager* level = LevelManager::Instance())
                  {
                      level->pathfinder.Update();
                  }
              });
    hooks.Add(World::BattleHook::PreStep, World::PreStepOrder::kMonsterTrees, "ai.monsterTrees",
              [&context]
              {
                  World::GameWorld* world = BattleManager::world();
                  // With no world the trees are still stepped, by a time of 0.
                  const float dt = world != nullptr ? world->Actors().fixedTime.ToFloat() : 0.0f;
                  context.Slot<MonsterBattle>().Step(dt);
              });
    context.SetHashFolder(
        "ai.monsters",
        [&context](StateHasher& hasher)
        {
            // Only reads: making a slot or the trees' stream here would change the battle (the
            // context folds its streams, "monsterTrees" among them).
            const MonsterBattle* battle = context.FindSlot<MonsterBattle>();
            // A missing slot folds 0 instead of being skipped, so the hash takes three values in
            // the same order either way.
            hasher.Fold(battle != nullptr ? battle->ClockMs() : std::int64_t{0});
            hasher.Fold(static_cast<std::uint64_t>(battle != nullptr ? battle->AwaitingLanding() : 0));
            const MonsterDropState* drops = context.FindSlot<MonsterDropState>();
            hasher.Fold(drops != nullptr && drops->random ? drops->random->StateHash() : std::uint64_t{0});
        });
}

}  // namespace GamePlay
