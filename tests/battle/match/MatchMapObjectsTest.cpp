/*
 * Runs a local match with the bots installed and checks what the bot-facing services report
 * against the world's own objects. Each test gives local data a temporary root and loads the
 * sample tables before it prepares its match. The first then plays the match and compares inside
 * the per-step callback, keeping a few results in locals that are judged after the run. The second
 * never steps the match: preparing it is enough to have heroes with brains to question.
 */
#include "battle/ai/AIModifierMgr.h"
#include "battle/ai/BotServices.h"
#include "battle/ai/BotsInstall.h"
#include "battle/ai/PlayerAI.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchBotsInstall.h"
#include "battle/match/RuleBases.h"
#include "battle/objects/Collectable.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/world/PlayerControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "MatchFixture.h"

namespace match_test
{
namespace
{

using GamePlay::BotPickup;
using GamePlay::BotServices;
using GamePlay::World::LocalMatch;
using GamePlay::World::LocalMatchDef;

TEST(MatchMapObjects, BotsSeeTheDropRulesLiveOrbsAndHowFarTheArenasPlantsAreBent)
{
    dm::tests::TempFolder storage("mapobjects");
    Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root());
    LoadSampleTables();
    LocalMatch match(LocalMatchDef{
        .match = MatchDefinition::KingOfTheHill,
        .seed = 7,
        .bots = 5,
        .levelFolder = DM_CONTENT_LEVELS_DIR,
        .installers = {[](GamePlay::BattleContext& context) { GamePlay::InstallMatchBots(context); }}});
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    // The two tilts start at -1, a value neither final check accepts, so a plant or wall that is
    // never found fails the test instead of passing unnoticed.
    std::size_t mostSeen = 0;
    float bush = -1.0f;
    float wall = -1.0f;
    match.Run(
        [&](std::int32_t step, std::uint64_t)
        {
            const auto* runner = dynamic_cast<const MatchRunner*>(BattleManager::world()->matchRunner.get());
            // A failed ASSERT here leaves only this callback, not the test, so the match goes on
            // and the later steps are still checked.
            ASSERT_NE(runner, nullptr);
            ASSERT_NE(runner->dropRule, nullptr);
            std::array<BotPickup, 64> seen{};
            const std::size_t n = BotServices::Current().ExpPickups(seen);
            std::size_t live = 0;
            // The rule's list is optional; a missing one counts as no orbs, and the service must
            // then report 0 as well.
            for (GamePlay::Entity* e :
                 runner->dropRule->collectableds.value_or(std::vector<GamePlay::Entity*>{}))
            {
                auto* orb = dynamic_cast<GamePlay::CollectabledEXP*>(e);
                if (orb == nullptr)
                {
                    continue;
                }
                // Only enabled orbs advance the index: for a list of on, off, on, the first and
                // third are compared with seen[0] and seen[1]. The size test stops the count at
                // 64, the most the buffer can take, and keeps the index inside it.
                if (orb->enable && live < seen.size())
                {
                    // In the rule's order, with the orb's own value.
                    EXPECT_EQ(seen[live].entity, orb) << "step " << step;
                    EXPECT_EQ(seen[live].expValue, orb->expValue) << "step " << step;
                    ++live;
                }
            }
            EXPECT_EQ(n, live) << "step " << step;
            mostSeen = std::max(mostSeen, n);
            // One reading is enough, taken while the scene exists. With several plants the last
            // one visited decides the value.
            if (step == 1)
            {
                auto& scene = GamePlay::LevelManager::Instance()->GetWorld();
                for (const auto* plant : scene.FindObjectsOfType<GamePlay::Plant>(true))
                {
                    bush = BotServices::Current().PlantTilt(plant->collider->handle);
                }
                for (const auto* c : scene.FindObjectsOfType<GamePlay::LevelCollider>(true))
                {
                    if (c->GetGameObject().Name() == "WallNorth")
                    {
                        wall = BotServices::Current().PlantTilt(c->handle);
                    }
                }
            }
        });
    EXPECT_GT(mostSeen, 0u) << "the loot match drops orbs the bots can see";
    EXPECT_FLOAT_EQ(bush, 0.5f) << "the Courtyard's bush is bent halfway";
    EXPECT_FLOAT_EQ(wall, 0.0f) << "a wall is no plant";
}

// A bot's orbs are worth its difficulty's bonus plus the bot modifiers' pickup bonus; a human's, their
// value.
TEST(MatchMapObjects, ABotsOrbExperienceTakesItsDifficultyAndModifierBonus)
{
    dm::tests::TempFolder storage("mapobjects");
    Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root());
    LoadSampleTables();
    LocalMatch match(LocalMatchDef{
        .match = MatchDefinition::LootExp,
        .seed = 7,
        .bots = 2,
        .levelFolder = DM_CONTENT_LEVELS_DIR,
        .maxSteps = 1,
        .installers = {[](GamePlay::BattleContext& context) { GamePlay::InstallMatchBots(context); }}});
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    // Set after Prepare and before the factors are asked for, so the expected sum below includes
    // it.
    GamePlay::AIModifierMgr::Instance().pickup_exp_modifier = 0.25f;
    const GamePlay::IMapObjectHeroes& heroes = GamePlay::MapObjectServices::Current().Heroes();
    for (GamePlay::Actor* hero : BattleManager::world()->playerControl->players)
    {
        SCOPED_TRACE(hero->guid);
        const std::optional<float> factor = heroes.BotExpFactor(*hero);
        const GamePlay::PlayerAI* brain = GamePlay::BrainOf(*hero);
        // The local hero is the human one: it must have no factor at all, which differs from a
        // factor of zero, and the brain checks below do not apply to it.
        if (hero->guid == LocalMatch::kLocalGuid)
        {
            EXPECT_FALSE(factor.has_value());
            continue;
        }
        ASSERT_NE(brain, nullptr);
        ASSERT_TRUE(factor.has_value());
        // The two bonuses add up and do not multiply: a coefficient of 0.5 would give 0.75.
        EXPECT_FLOAT_EQ(*factor, brain->aiDifficultConst->expBonusCoeff() + 0.25f);
    }
}

}  // namespace
}  // namespace match_test
