#include "tests/battle/ai/scenario/BrainBench.h"

#include "battle/ai/PlayerAI.h"
#include "battle/entity/CooldownMgr.h"
#include "battle/player/Player.h"
#include "battle/world/EntityControl.h"
#include "battle/world/GameWorld.h"

namespace bot_scenario
{

using dm::engine::fixmath::Fixed;

BrainBench::BrainBench(int heroes, BotArenaDef def)
{
    def.heroes = heroes;
    def.allBots = false;
    if (def.levelText.empty())
    {
        def.levelText = bot_test::FieldLevel();
    }
    arena_ = std::make_unique<BotArena>(def);
    for (int i = 1; i < heroes; ++i)
    {
        GamePlay::PlayerAI& brain = Brain(i);
        brain.enabled(false);
        brain.gettingBearingsTimer = 0.0f;
        brain.aggressionMod = brain.nervousMod = brain.greedyMod = brain.ambientInterestMod = 1.0f;
        brain.ambientInterestLevel = 0.7f;
    }
    // The start's hold and invulnerability end.
    arena_->Step(30);
}

GamePlay::PlayerAI& BrainBench::Brain(int index)
{
    return *arena_->Brain(index);
}

void BrainBench::Put(int index, float x, float y, float fx, float fy)
{
    arena_->Place(index, {Fixed::FromFloat(x), Fixed::FromFloat(y)});
    Hero(index).RotateSnapTo({Fixed::FromFloat(fx), Fixed::FromFloat(fy)});
}

void BrainBench::ThrowNotReady(int index, float seconds)
{
    Hero(index).cooldownComp()->AddCooldown(GamePlay::CooldownType::THROW, Fixed::FromFloat(seconds), 1.0f,
                                            true, {});
}

GamePlay::Entity& BrainBench::Thing(float x, float y)
{
    auto* made = arena_->World().entityControl->CreatEntity<GamePlay::Entity>(
        "", {x, y, 0.0f}, dm::engine::fixmath::FixedQuaternion::Identity(), true);
    return *made;
}

void BrainBench::Think(int bot)
{
    Brain(bot).ScanPointsOfInterest();
    Brain(bot).ConsiderChangingState();
}

}  // namespace bot_scenario
