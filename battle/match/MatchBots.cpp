/*
 * Joins a battle's bots to its match. Once InstallBots has run, an adapter over the AIModifierMgr
 * singleton goes into the match services, and the bot services get a callback that finds the match
 * row. The callback captures nothing and looks up the world on each call, so it can be registered
 * before a world exists.
 */
#include "battle/match/MatchBots.h"

#include "battle/ai/AIModifierMgr.h"
#include "battle/ai/BotBattle.h"
#include "battle/ai/BotServices.h"
#include "battle/entity/BattleContext.h"
#include "battle/match/MatchServices.h"
#include "battle/match/PvpMatch.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

namespace GamePlay
{

namespace
{

// The PvP runner's view of the battle's strength modifiers.
class BotModifiers : public World::IBotModifiers
{
public:
    void InitModifier() override { AIModifierMgr::Instance().InitModifier(); }
    void ModifierAIsLevel() override { AIModifierMgr::Instance().ModifierAIsLevel(); }
    float abiliy_count_modifier() const override { return AIModifierMgr::Instance().abiliy_count_modifier; }
};

}  // namespace

void InstallMatchBots(BattleContext& context)
{
    InstallBots(context);
    context.Slot<World::MatchServices>().botModifiers = &context.Slot<BotModifiers>();
    context.Slot<BotServices>().pvpMatchRow = []() -> const MatchCfg*
    {
        const World::GameWorld* world = BattleManager::world();
        // A runner of another class casts to null, so the row is null then, just as it is with no
        // world.
        const auto* runner =
            world != nullptr ? dynamic_cast<const World::PvpMatchRunner*>(world->matchRunner.get()) : nullptr;
        return runner != nullptr ? runner->tableMatch : nullptr;
    };
}

}  // namespace GamePlay
