/*
 * Joins a battle's bots to its match through two service slots. The match services get an adapter
 * that forwards to the AIModifierMgr singleton, and the bot services get two functions: one finds
 * the PvP match row, the other copies the discs in flight into a buffer the caller owns. Both read
 * the running world or battle manager when called, so nothing is cached at set-up.
 */
#include "battle/match/MatchBotsInstall.h"

#include "battle/ai/AIModifierMgr.h"
#include "battle/ai/BotServices.h"
#include "battle/ai/BotsInstall.h"
#include "battle/entity/BattleContext.h"
#include "battle/match/MatchServices.h"
#include "battle/match/PvpMatch.h"
#include "battle/player/PlayerDisc.h"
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

std::size_t MatchActiveDiscs(std::span<BotDisc> out)
{
    std::size_t n = 0;
    for (World::IBattleProjectile* entry : BattleManager::instance()->activeDiscs)
    {
        // Tested before the write, so an empty span gives 0. With room for two and the entries
        // hero, other, hero, hero, the first and third are written and 2 is returned.
        if (n == out.size())
        {
            break;
        }
        // Only hero discs register here; anything else is not the bots' business.
        auto* disc = dynamic_cast<::PlayerDisc*>(entry);
        if (disc == nullptr)
        {
            continue;
        }
        out[n++] = BotDisc{
            .entity = disc,
            .owner = disc->LiveOwner(),
            .dropped = disc->movement() == ProjectileEnum::Movement::Dropped,
            .velocity = disc->velocity,
            .explosive = disc->Has(::PowerupType::ExplosiveDisc) || disc->Has(::PowerupType::MultiDisc),
        };
    }
    return n;
}

void InstallMatchBots(BattleContext& context)
{
    InstallBots(context);
    context.Slot<World::MatchServices>().botModifiers = &context.Slot<BotModifiers>();
    context.Slot<BotServices>().pvpMatchRow = []() -> const MatchCfg*
    {
        // Looked up per call, because the world is made after this function is registered.
        const World::GameWorld* world = BattleManager::world();
        const auto* runner =
            world != nullptr ? dynamic_cast<const World::PvpMatchRunner*>(world->matchRunner.get()) : nullptr;
        return runner != nullptr ? runner->tableMatch : nullptr;
    };
    context.Slot<BotServices>().activeDiscs = MatchActiveDiscs;
}

}  // namespace GamePlay
