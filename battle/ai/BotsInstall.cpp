/*
 * Ties the bot brains to one battle context. InstallBots wraps the hero factory so that bot heroes
 * receive a PlayerAI, then registers the step hook, the tear-down, the path lookup and the hash
 * folder. On each step StepBrains lets the level answer its path searches and then runs the
 * enabled brains; FoldBots walks the same player list for the hash. Both reach a hero's brain
 * through BrainOf, so a hero without one is passed over.
 */
#include "battle/ai/BotsInstall.h"

#include "battle/ai/AIModifierMgr.h"
#include "battle/ai/PlayerAI.h"
#include "battle/ai/PlayerAIStates.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleRecords.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelServices.h"
#include "battle/player/Player.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleHooks.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include <typeinfo>

namespace GamePlay
{

namespace
{

constexpr int kModifierTearDownOrder = 10;

// Marks a context whose bots are installed.
struct BotBattleState
{
    bool installed = false;
};

void StepBrains(BattleContext& context)
{
    World::GameWorld* world = BattleManager::world();
    if (world == nullptr || !world->playerControl)
    {
        return;
    }
    // Searches asked in the last step are answered now, whatever the frame rate.
    if (LevelManager* level = LevelManager::Instance())
    {
        level->pathfinder.Update();
    }
    const float dt = world->Actors().fixedTime.ToFloat();
    // The brains draw from one shared random stream, so the list order decides which brain gets
    // which draw and must be the same in a replay.
    for (Actor* actor : world->playerControl->players)
    {
        if (PlayerAI* brain = actor != nullptr ? BrainOf(*actor) : nullptr;
            brain != nullptr && brain->enabled())
        {
            brain->FrameHook(dt);
        }
    }
    (void)context;
}

void FoldBots(StateHasher& hasher)
{
    World::GameWorld* world = BattleManager::world();
    if (world == nullptr || !world->playerControl)
    {
        return;
    }
    // Disabled brains are folded too, unlike in StepBrains, which skips them.
    for (Actor* actor : world->playerControl->players)
    {
        const PlayerAI* brain = actor != nullptr ? BrainOf(*actor) : nullptr;
        if (brain == nullptr)
        {
            continue;
        }
        const PlayerAIState* state = brain->fsm->Current();
        // A brain without a current state folds as Dead plus 100, which keeps it apart from a
        // brain that really is in Dead.
        hasher.Fold(static_cast<std::int32_t>(state != nullptr ? state->Kind() : AIStateEnum::AIState::Dead) +
                    (state != nullptr ? 0 : 100));
        hasher.Fold(BotGeometry::ToFixed(brain->targetPosition));
        hasher.Fold(brain->hasPath);
        hasher.Fold(static_cast<std::int32_t>(brain->currentWaypoint));
        hasher.Fold(static_cast<std::int32_t>(brain->blockedSteps));
    }
}

}  // namespace

PlayerAI* BrainOf(Actor& hero)
{
    auto* player = hero.AsPlayer();
    IPlayerAI* brain = player != nullptr ? player->m_playerAI() : nullptr;
    // Asked for every hero several times a step: the class's own type is told without a cast's walk.
    if (brain != nullptr && typeid(*brain) == typeid(PlayerAI))
    {
        return static_cast<PlayerAI*>(brain);
    }
    // Reached by a class derived from PlayerAI, by another kind of brain, or by null; the last two
    // give null.
    return dynamic_cast<PlayerAI*>(brain);
}

PlayerAI& AddBotBrain(Actor& hero)
{
    // The reference cast throws std::bad_cast when the hero is not a Player, which is why the
    // factory below tests the type first.
    auto& player = dynamic_cast<Player&>(hero);
    if (PlayerAI* present = BrainOf(hero))
    {
        // A second call returns the brain as it stands, without setting its difficulty again.
        return *present;
    }
    auto brain = std::make_shared<PlayerAI>(player);
    PlayerAI& made = *brain;
    player.m_playerAI(std::move(brain));
    made.InitPathSettings();
    made.SetDifficulty();
    return made;
}

bool BotsInstalled(BattleContext& context)
{
    const BotBattleState* state = context.FindSlot<BotBattleState>();
    return state != nullptr && state->installed;
}

void InstallBots(BattleContext& context)
{
    auto& state = context.Slot<BotBattleState>();
    if (state.installed)
    {
        return;
    }
    // Set before anything is registered; a second pass would wrap the factory again and add the
    // hooks twice.
    state.installed = true;
    auto& factories = context.Slot<World::BattleFactories>();
    // The earlier factory is copied into the capture before the assignment replaces it, so the
    // wrapper calls that one and not itself.
    factories.initPlayer = [previous = factories.initPlayer](World::GameWorld& world, Actor& player,
                                                             const PlayerStaticData& data)
    {
        if (previous)
        {
            previous(world, player, data);
        }
        const bool bot = data.PlayerType == static_cast<std::int32_t>(PlayerType::Bot);
        // Where the battle is neither hosted here nor a simulated PvP, a bot hero gets no brain
        // from this factory.
        if (bot && (BattleDefine::host() || BattleDefine::IsSimulationPVP()) &&
            dynamic_cast<Player*>(&player))
        {
            AddBotBrain(player);
        }
    };
    auto& hooks = context.Slot<World::BattleHooks>();
    hooks.Add(World::BattleHook::PreStep, World::PreStepOrder::kBotBrains, "ai.botBrains",
              [&context] { StepBrains(context); });
    hooks.Add(World::BattleHook::DestroyManager, kModifierTearDownOrder, "AIModifierMgr",
              [&context] { AIModifierMgr::Destroy(context); });
    context.Slot<LevelServices>().botPathing = [](Actor& hero) -> IBotPathing* { return BrainOf(hero); };
    context.SetHashFolder("ai.bots", FoldBots);
}

}  // namespace GamePlay
