#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"

#include "battle/ai/BotServices.h"
#include "battle/ai/BotsInstall.h"
#include "battle/ai/PlayerAI.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchBotsInstall.h"
#include "battle/match/MatchStatistics.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "LocalPlay.h"
#include "MatchFixture.h"

namespace match_test
{
namespace
{

using GamePlay::World::LocalMatch;
using GamePlay::World::LocalMatchDef;
using GamePlay::World::LocalMatchResult;

// The world hash at the end of the whole king-of-the-hill match of seed 7 that `drakmoor battle --match
// KingOfTheHill --seed 7` plays. Every change of battle behaviour moves it: update it in the same commit
// and say why there (the release and sanitizer builds must agree on it).
constexpr std::uint64_t kGoldenKingOfTheHillSeed7 = 0x140f908be03c1c01;
constexpr std::int32_t kGoldenSteps = 1341;

class GoldenMatch : public ::testing::Test
{
protected:
    void SetUp() override { Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root()); }
    dm::tests::TempFolder storage{"golden"};
};

TEST_F(GoldenMatch, KingOfTheHillSeed7)
{
    std::vector<std::uint64_t> first;
    const LocalMatchResult r = PlayLocal({.match = MatchDefinition::KingOfTheHill, .seed = 7}, &first);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.steps, kGoldenSteps);
    EXPECT_EQ(r.hash, kGoldenKingOfTheHillSeed7) << std::hex << r.hash;
    EXPECT_EQ(r.resultEvent, GamePlay::BattleConst::BATTLE_RESUTLE_PVP_END_EVENT);
    EXPECT_EQ(r.modeEvent, GamePlay::BattleConst::BATTLE_PVP_SINGLE_RESULT_EVENT);
    // The result as `drakmoor battle` prints it: the hash covers neither scores nor places.
    std::vector<std::string> rows;
    for (const auto& row : r.rows)
    {
        rows.push_back(std::to_string(row.rank) + " " + row.name + " team " + std::to_string(row.team) +
                       " kills " + std::to_string(row.kills) + " deaths " + std::to_string(row.deaths) +
                       " score " + std::to_string(row.score) + (row.mvp ? " mvp" : ""));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "1 Bot 3 team 0 kills 1 deaths 0 score 1",
                        "2 You team 0 kills 4 deaths 1 score 4",
                        "3 Bot 5 team 0 kills 0 deaths 1 score 0",
                        "4 Bot 4 team 0 kills 0 deaths 1 score 0",
                        "5 Bot 1 team 0 kills 0 deaths 1 score 0",
                        "6 Bot 2 team 0 kills 0 deaths 1 score 0",
                    }));
    const std::vector<std::string> result = GamePlay::World::DescribePvpResult(r.resultArray);
    ASSERT_FALSE(result.empty());
    EXPECT_EQ(result[0], "match row 1, result defeat (-1), team none, ranking 2");
    EXPECT_EQ(result[1], "kills 4, deaths 1, double kills 1, triple kills 1, assists 0, damage 1600");
    // Every step of a second run hashes the same; another seed does not.
    std::vector<std::uint64_t> second;
    PlayLocal({.match = MatchDefinition::KingOfTheHill, .seed = 7}, &second);
    EXPECT_EQ(first, second);
    const LocalMatchResult other = PlayLocal({.match = MatchDefinition::KingOfTheHill, .seed = 8});
    EXPECT_NE(other.hash, r.hash);
}

// `drakmoor battle --match HeroTrial --seed 3`: a boss summons monsters and later kills its summons. The
// summons that went before are freed, and a monster made after them may take one's address; killing by
// address alone killed that monster too, and whether it did hung on the heap's layout. Here the match is
// played over several layouts (blocks of monster-like sizes held across it), and every one must give the
// same hash at every step.
constexpr std::uint64_t kGoldenHeroTrialSeed3 = 0xa23d16595c1ba5f9;

TEST_F(GoldenMatch, HeroTrialSeed3IsTheSameWhateverTheHeapsLayout)
{
    std::vector<std::uint64_t> first;
    const LocalMatchResult r = PlayLocal({.match = MatchDefinition::HeroTrial, .seed = 3}, &first);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.steps, 900);
    EXPECT_EQ(r.hash, kGoldenHeroTrialSeed3) << std::hex << r.hash;
    for (const std::size_t held : {1u, 7u, 64u})
    {
        std::vector<std::unique_ptr<char[]>> ballast;
        for (std::size_t i = 0; i < held; ++i)
        {
            ballast.push_back(std::make_unique<char[]>(256 + 512 * (i % 8)));
        }
        std::vector<std::uint64_t> again;
        PlayLocal({.match = MatchDefinition::HeroTrial, .seed = 3}, &again);
        EXPECT_EQ(again, first) << "with " << held << " blocks held";
    }
}

// The bots of a whole match are shown the discs in flight; looking at what they are shown changes
// nothing of the match.
TEST_F(GoldenMatch, TheBotsSeeTheDiscsInFlight)
{
    std::int64_t flying = 0;
    LocalMatchDef def{.match = MatchDefinition::KingOfTheHill, .seed = 7};
    def.installers.push_back(
        [&flying](GamePlay::BattleContext& context)
        {
            auto& services = context.Slot<GamePlay::BotServices>();
            ASSERT_TRUE(services.activeDiscs);
            services.activeDiscs = [&flying, shown = services.activeDiscs](std::span<GamePlay::BotDisc> out)
            {
                const std::size_t n = shown(out);
                for (std::size_t i = 0; i < n; ++i)
                {
                    flying += out[i].dropped || out[i].owner == nullptr ? 0 : 1;
                }
                return n;
            };
        });
    const LocalMatchResult r = PlayLocal(def);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.hash, kGoldenKingOfTheHillSeed7);
    EXPECT_GT(flying, 0);
}

// Each callback the physics raises to a listener: its phase, its receiver and the other collider, by
// serial (0: gone), and a collision's point and normal bit for bit.
class RaisedEvents : public dm::engine::physics::ContactListener
{
public:
    void Watch(dm::engine::physics::PhysicsWorld& world)
    {
        world_ = &world;
        ObserveRaisedEvents(world, this);
    }
    void OnTriggerEnter(const dm::engine::physics::ContactEvent& e) override { Record(0, e); }
    void OnTriggerStay(const dm::engine::physics::ContactEvent& e) override { Record(1, e); }
    void OnTriggerExit(const dm::engine::physics::ContactEvent& e) override { Record(2, e); }
    void OnCollisionEnter(const dm::engine::physics::ContactEvent& e) override
    {
        Record(3, e);
        for (const auto v : {e.point, e.normal})
        {
            seen.push_back(std::uint64_t{std::bit_cast<std::uint32_t>(v.x)} << 32 |
                           std::bit_cast<std::uint32_t>(v.y));
        }
    }

    std::vector<std::uint64_t> seen;

private:
    void Record(std::uint64_t phase, const dm::engine::physics::ContactEvent& e)
    {
        seen.push_back(phase << 60 | world_->SerialOf(e.self) << 30 | world_->SerialOf(e.other));
    }

    dm::engine::physics::PhysicsWorld* world_ = nullptr;
};

// Plays the whole match with a cut of the physics on and off (set before the first step) and expects
// the same callbacks in the same order and the same hash at every step.
void ExpectTheCutChangesNothing(void (*cut)(dm::engine::physics::PhysicsWorld&, bool))
{
    struct Run
    {
        RaisedEvents events;
        std::vector<std::uint64_t> hashes;
        LocalMatchResult result;
    };
    const auto play = [cut](bool on, Run& run)
    {
        LocalMatchDef def{.match = MatchDefinition::KingOfTheHill, .seed = 7};
        def.installers.push_back(
            [cut, on, &run](GamePlay::BattleContext& context)
            {
                auto& runner = context.Slot<GamePlay::World::BattleFactories>().runner;
                runner = [made = runner, cut, on, &run](GamePlay::World::GameWorld& world,
                                                        GamePlay::RunnerKind kind)
                {
                    // Before the first step: pairs are made in the steps only.
                    auto& physics = world.Physics();
                    EXPECT_EQ(physics.StepCount(), 0u);
                    cut(physics, on);
                    run.events.Watch(physics);
                    return made(world, kind);
                };
            });
        run.result = PlayLocal(def, &run.hashes);
    };
    Run with;
    Run without;
    play(true, with);
    play(false, without);
    ASSERT_TRUE(with.result.error.empty()) << with.result.error;
    EXPECT_EQ(with.result.hash, kGoldenKingOfTheHillSeed7) << std::hex << with.result.hash;
    EXPECT_EQ(without.result.hash, kGoldenKingOfTheHillSeed7) << std::hex << without.result.hash;
    EXPECT_EQ(with.hashes, without.hashes);
    EXPECT_GT(with.events.seen.size(), 10000u);
    const auto [a, b] = std::mismatch(with.events.seen.begin(), with.events.seen.end(),
                                      without.events.seen.begin(), without.events.seen.end());
    EXPECT_TRUE(a == with.events.seen.end() && b == without.events.seen.end())
        << "first difference at callback " << (a - with.events.seen.begin()) << " of "
        << with.events.seen.size() << " and " << without.events.seen.size();
}

// The physics leaves out the trigger pairs that no side could ever hear: played with them made
// contacts, the whole match raises the same callbacks in the same order and hashes the same each step.
TEST_F(GoldenMatch, TheTriggerPairsLeftOutWouldHaveRaisedNothing)
{
    ExpectTheCutChangesNothing(&dm::engine::physics::SetUnheardPairsLeftOut);
}

// Likewise for the work Box2D is spared in a plain step.
TEST_F(GoldenMatch, ThePlainStepsCutChangesNothing)
{
    ExpectTheCutChangesNothing(&dm::engine::physics::SetPlainStepsCut);
}

// Likewise for the trigger pairs the physics keeps itself rather than as Box2D contacts.
TEST_F(GoldenMatch, TheTriggerPairsKeptByThePhysicsChangeNothing)
{
    ExpectTheCutChangesNothing(&dm::engine::physics::SetTriggerPairsKept);
}

TEST_F(GoldenMatch, EveryModeEndsByItsRulesAndWritesTheMatchRecord)
{
    for (const auto& [match, team] :
         {std::pair{MatchDefinition::LootExp, true}, std::pair{MatchDefinition::LootExp, false},
          std::pair{MatchDefinition::KingOfTheHill, true}, std::pair{MatchDefinition::Tutorial, true}})
    {
        SCOPED_TRACE(std::string(GamePlay::GameWorldFactory::MatchName(match)) + (team ? " team" : ""));
        const LocalMatchResult r = PlayLocal({.match = match, .team = team, .seed = 3, .bots = 3});
        ASSERT_TRUE(r.error.empty()) << r.error;
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.modeEvent, team ? GamePlay::BattleConst::BATTLE_PVP_MULTI_RESULT_EVENT
                                    : GamePlay::BattleConst::BATTLE_PVP_SINGLE_RESULT_EVENT);
        EXPECT_GE(r.resultArray.size(), 128u);
    }
    EXPECT_EQ(MatchLocalData::Load().completeCount, 4);
}

TEST_F(GoldenMatch, AStepCapStopsTheRunWithoutAnEnd)
{
    const LocalMatchResult r =
        PlayLocal({.match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = 40});
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.steps, 40);
    EXPECT_TRUE(r.resultEvent.empty());
}

TEST_F(GoldenMatch, WhatCannotBePlayedIsRefusedWithItsReason)
{
    LoadSampleTables();
    const struct
    {
        LocalMatchDef def;
        std::string reason;
    } cases[] = {
        {{.match = MatchDefinition::KingOfTheHill, .matchRow = 99}, "row 99 of the table \"Match\""},
        {{.match = MatchDefinition::DeathMatch}, "no Match row for DeathMatch"},
        {{.match = MatchDefinition::Breakthrough,
          .pve = GamePlay::World::BreakthroughStaticInfo{.chapterID = 99}},
         "row 99 of the table \"Chapter\" is missing"},
        {{.match = MatchDefinition::KingOfTheHill, .bots = 40}, "bots must be from 0 to 15"},
    };
    for (const auto& c : cases)
    {
        LocalMatch match(c.def);
        std::string error;
        EXPECT_FALSE(match.Prepare(error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    GamePlay::World::InputScript script;
    script.hero = 42;
    LocalMatchDef def{
        .match = MatchDefinition::KingOfTheHill, .bots = 2, .levelFolder = DM_CONTENT_LEVELS_DIR};
    def.input = script;
    LocalMatch match(def);
    std::string error;
    EXPECT_FALSE(match.Prepare(error));
    EXPECT_NE(error.find("names hero 42"), std::string::npos) << error;
}

TEST_F(GoldenMatch, AMissingArenaEndsTheRunWithTheLevelsError)
{
    LoadSampleTables();
    dm::tests::TempFolder empty("levels");
    LocalMatch match({.match = MatchDefinition::KingOfTheHill, .bots = 1, .levelFolder = empty.Root()});
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    const LocalMatchResult r = match.Run();
    EXPECT_FALSE(r.ended);
    EXPECT_NE(r.error.find("the level did not load"), std::string::npos) << r.error;
}

// A quit from outside the match (a lost connection) leaves the arena loaded while the world and its
// physics go: the arena's colliders must let go of their bodies first, or the arena's later unload
// writes into the freed physics.
TEST_F(GoldenMatch, AQuitMidMatchLeavesNoArenaColliderInTheGoneWorldsPhysics)
{
    LoadSampleTables();
    auto match = std::make_unique<LocalMatch>(LocalMatchDef{
        .match = MatchDefinition::KingOfTheHill, .seed = 7, .bots = 2, .levelFolder = DM_CONTENT_LEVELS_DIR});
    std::string error;
    ASSERT_TRUE(match->Prepare(error)) << error;
    std::size_t bound = 0;
    std::size_t boundAfterQuit = 0;
    const LocalMatchResult r = match->Run(
        [&](std::int32_t step, std::uint64_t)
        {
            if (step != 30)
            {
                return;
            }
            const auto colliders = []
            {
                std::size_t n = 0;
                for (const auto* c : GamePlay::LevelManager::Instance()
                                         ->GetWorld()
                                         .FindObjectsOfType<GamePlay::LevelCollider>(true))
                {
                    n += c->Physics() != nullptr ? 1 : 0;
                }
                return n;
            };
            bound = colliders();
            BattleManager::instance()->QuitMatch(true);
            boundAfterQuit = colliders();
        });
    EXPECT_EQ(r.error, "the match was quit before its end");
    EXPECT_GT(bound, 0u);
    EXPECT_EQ(boundAfterQuit, 0u);
    // The arena's objects go with the scene, after the world.
    match.reset();
}

TEST(InputScript, FramesAreCheckedFieldByField)
{
    std::string error;
    const auto good = GamePlay::World::ParseInputScript(
        R"({"hero": 2, "frames": [{"step": 0, "move": [1, 0]}, {"step": 5, "throw": [0, -1], "throwPress": true}]})",
        error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(*good->hero, 2);
    EXPECT_EQ(good->frames.size(), 2u);
    EXPECT_TRUE(good->setsMove.at(0));
    EXPECT_FALSE(good->setsMove.at(5));
    EXPECT_TRUE(good->frames.at(5).inputThrow);
    const struct
    {
        const char* text;
        const char* reason;
    } bad[] = {
        {"{", "line"},
        {"[]", "must be an object"},
        {R"({"frames": 3})", "\"frames\" must be an array"},
        {R"({"frames": [], "extra": 1})", "unknown field \"extra\""},
        {R"({"hero": "me", "frames": []})", "\"hero\" must be a whole number"},
        {R"({"frames": [{"move": [1, 0]}]})", "frame 0: \"step\""},
        {R"({"frames": [{"step": -1}]})", "\"step\" must be a whole number from 0"},
        {R"({"frames": [{"step": 1}, {"step": 1}]})", "frame 1: step 1 is given twice"},
        {R"({"frames": [{"step": 0, "move": [1.5, 0]}]})", "\"move\" is out of range"},
        {R"({"frames": [{"step": 0, "move": [1]}]})", "\"move\" must be two numbers"},
        {R"({"frames": [{"step": 0, "aim": [0, 1e30]}]})", "\"aim\" is out of range"},
        {R"({"frames": [{"step": 0, "dash": 1}]})", "\"dash\" must be true or false"},
        {R"({"frames": [{"step": 0, "jump": true}]})", "unknown field \"jump\""},
        {R"({"frames": [{"step": 0, "move": [NaN, 0]}]})", "line"},
    };
    for (const auto& b : bad)
    {
        SCOPED_TRACE(b.text);
        EXPECT_FALSE(GamePlay::World::ParseInputScript(b.text, error));
        EXPECT_NE(error.find(b.reason), std::string::npos) << error;
    }
}

TEST_F(GoldenMatch, TheLocalHeroFollowsItsScript)
{
    LoadSampleTables();
    std::string error;
    auto script = GamePlay::World::ParseInputScript(
        R"({"frames": [{"step": 0, "move": [-1, 0]}, {"step": 12, "move": [0, 0]}]})", error);
    ASSERT_TRUE(script) << error;
    LocalMatchDef def{.match = MatchDefinition::KingOfTheHill,
                      .seed = 7,
                      .bots = 1,
                      .levelFolder = DM_CONTENT_LEVELS_DIR,
                      .maxSteps = 30};
    def.input = *script;
    LocalMatch match(def);
    ASSERT_TRUE(match.Prepare(error)) << error;
    float startX = 0.0f;
    float x8 = 0.0f;
    float x12 = 0.0f;
    float x20 = 0.0f;
    match.Run(
        [&](std::int32_t step, std::uint64_t)
        {
            const float x = match.World()->mPlayer()->position().x;
            if (step == 1)
            {
                startX = x;
            }
            x8 = step == 8 ? x : x8;
            x12 = step == 12 ? x : x12;
            x20 = step == 20 ? x : x20;
        });
    // A short walk west once the start's hold is over (the sample heroes cover about 6 units a second),
    // so the wall is not met.
    EXPECT_LT(x8, startX);
    EXPECT_LT(x12, x8);
    // The stick let go at step 12 (by step 23 the west teleporter the walk reached carries the hero).
    EXPECT_NEAR(x20, x12, 0.5f);
}

// Without a script a bot brain of the bots' difficulty plays the local hero (who stays the human player
// of the match); with one, the script alone does.
TEST_F(GoldenMatch, WithoutAScriptABotBrainOfTheBotsDifficultyPlaysTheLocalHero)
{
    LoadSampleTables();
    for (const bool scripted : {false, true})
    {
        SCOPED_TRACE(scripted ? "scripted" : "without a script");
        LocalMatchDef def{
            .match = MatchDefinition::KingOfTheHill,
            .seed = 7,
            .bots = 1,
            .difficulty = 3,
            .levelFolder = DM_CONTENT_LEVELS_DIR,
            .installers = {[](GamePlay::BattleContext& context) { GamePlay::InstallMatchBots(context); }}};
        if (scripted)
        {
            def.input = GamePlay::World::InputScript{};
        }
        LocalMatch match(def);
        std::string error;
        ASSERT_TRUE(match.Prepare(error)) << error;
        GamePlay::Actor* me = match.World()->mPlayer();
        ASSERT_NE(me, nullptr);
        const GamePlay::PlayerAI* brain = GamePlay::BrainOf(*me);
        EXPECT_EQ(brain != nullptr, !scripted);
        if (brain != nullptr)
        {
            ASSERT_NE(brain->aiDifficultConst, nullptr);
            ASSERT_NE(brain->aiDifficultConst->aIDifficult, nullptr);
            EXPECT_EQ(brain->aiDifficultConst->aIDifficult->ID, 3);
        }
        EXPECT_FALSE(match.World()->playerControl->IsBot(*me));
    }
}

}  // namespace
}  // namespace match_test
