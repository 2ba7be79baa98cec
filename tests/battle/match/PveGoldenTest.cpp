#include "core/events/EventDefine.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleUtil.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchServices.h"
#include "battle/match/PveStaticInfo.h"
#include "battle/player/HeroFactory.h"
#include "battle/scenario/MatchContent.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "LocalPlay.h"
#include "MatchFixture.h"

namespace match_test
{
namespace
{

using GamePlay::BattleConst;
using GamePlay::World::BreakthroughStaticInfo;
using GamePlay::World::LocalMatch;
using GamePlay::World::LocalMatchDef;
using GamePlay::World::LocalMatchResult;

class PveGolden : public ::testing::Test
{
protected:
    void SetUp() override { Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root()); }
    dm::tests::TempFolder storage{"pve-golden"};
};

// What `drakmoor battle --match <mode> --seed 7` prints for each PvE mode with the autopilot. Any change
// of battle behaviour moves these: update them in the same commit and say why.
TEST_F(PveGolden, EveryModePlaysToItsResultAndReplaysStepForStep)
{
    const struct
    {
        MatchDefinition match;
        std::string_view event;
        std::int32_t result;  // -1 defeat, 0 draw, 1 victory
        std::int32_t intdata;
        std::int32_t steps;
        std::uint64_t hash;
    } cases[] = {
        {MatchDefinition::Breakthrough, BattleConst::BATTLE_BREAKTHROUGH_RESULT_EVENT, 1, 3, 1093,
         0xbc7d8b2757eb4589},
        {MatchDefinition::BreakthroughTutorial, BattleConst::BATTLE_BREAKTHROUGH_RESULT_EVENT, 1, 2, 408,
         0x6b633305eb9178d6},
        {MatchDefinition::Challenge, BattleConst::BATTLE_CHALLENGE_RESULT_EVENT, 1, 0, 91,
         0x631c19eff0234982},
        {MatchDefinition::HeroTrial, BattleConst::BATTLE_HEROTRIAL_RESULT_EVENT, 1, 1, 900,
         0x347d24830ab62d33},
        {MatchDefinition::TreasureZone, BattleConst::BATTLE_TREASURE_ZONE_RESULT_EVENT, 1, 0, 592,
         0x51bfbd53064c1906},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.event));
        // As the command prints it: no hash between the steps.
        const LocalMatchResult r = PlayLocal({.match = c.match, .seed = 7});
        ASSERT_TRUE(r.error.empty()) << r.error;
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.pveEvent, c.event);
        EXPECT_EQ(r.resultType, c.result);
        EXPECT_EQ(r.intdata, c.intdata);
        EXPECT_EQ(r.steps, c.steps);
        EXPECT_EQ(r.hash, c.hash) << std::hex << r.hash;
        std::vector<std::uint64_t> first;
        std::vector<std::uint64_t> second;
        // Hashing between the steps only reads: the traced run ends where the untraced one does.
        EXPECT_EQ(PlayLocal({.match = c.match, .seed = 7}, &first).hash, r.hash);
        PlayLocal({.match = c.match, .seed = 7}, &second);
        // Every step and the readied first frame.
        EXPECT_EQ(first.size(), static_cast<std::size_t>(c.steps) + 1);
        EXPECT_EQ(first, second);
    }
}

TEST_F(PveGolden, TheChallengeReportsItsVictoryAndTheRaidItsDamage)
{
    const LocalMatchResult challenge = PlayLocal({.match = MatchDefinition::Challenge, .seed = 3});
    EXPECT_TRUE(challenge.booldata);
    const LocalMatchResult raid = PlayLocal({.match = MatchDefinition::TreasureZone, .seed = 3});
    // Damage × 10000: the second wave repeats until the count-down runs out.
    EXPECT_GT(raid.longdata, 0);
    EXPECT_EQ(raid.longdata % 10000, 0);
}

TEST_F(PveGolden, TheLobbysOneHeroPlaysAPveMatchAndTheResultCarriesItsEvent)
{
    // The hero as the lobby builds it: its own id, model and properties.
    PlayerStaticData hero;
    hero.PlayerID = 424242;
    hero.PlayerType = 0;
    hero.PlayerName = "Raider";
    hero.CharacterModeID = 1;
    hero.CharacterLevelID = 1;
    hero.propertys = GamePlay::StandardHeroPropertys();
    // The sample hero 1's own properties over the standard ones.
    hero.propertys[2] = 1000;
    hero.propertys[17] = 90;
    hero.propertys[36] = 100;
    const LocalMatchResult r =
        PlayLocal({.match = MatchDefinition::TreasureZone, .seed = 3, .participants = {hero}});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.ended);
    ASSERT_NE(r.pveEventData, nullptr);
    EXPECT_EQ(r.pveEventData->type, BattleConst::BATTLE_TREASURE_ZONE_RESULT_EVENT);
    EXPECT_EQ(r.pveEventData->longdata, r.longdata);
    EXPECT_GT(r.longdata, 0);

    // A PvE match is played alone, and not by a bot.
    PlayerStaticData second = hero;
    second.PlayerID = 7;
    PlayerStaticData bot = hero;
    bot.PlayerType = 1;
    for (const auto& participants : {std::vector<PlayerStaticData>{hero, second}, std::vector{bot}})
    {
        LoadSampleTables();
        LocalMatch match({.match = MatchDefinition::TreasureZone,
                          .seed = 3,
                          .levelFolder = DM_CONTENT_LEVELS_DIR,
                          .participants = participants});
        std::string error;
        EXPECT_FALSE(match.Prepare(error));
        EXPECT_NE(error.find("one participant"), std::string::npos) << error;
    }
}

TEST_F(PveGolden, AChapterIsLostByDeathWithOrWithoutItsRevive)
{
    // The hero stands still: the stand-in monsters walk up and bite it to death.
    GamePlay::World::InputScript still;
    still.hero = LocalMatch::kLocalGuid;
    for (const bool revive : {false, true})
    {
        SCOPED_TRACE(revive ? "revive taken" : "revive refused");
        LocalMatchDef def{.match = MatchDefinition::Breakthrough, .seed = 7, .input = still};
        def.policy.acceptRevive = revive;
        const LocalMatchResult r = PlayLocal(def, nullptr, true);
        ASSERT_TRUE(r.error.empty()) << r.error;
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.pveEvent, BattleConst::BATTLE_BREAKTHROUGH_RESULT_EVENT);
        EXPECT_EQ(r.resultType, -1);
        EXPECT_EQ(r.intdata, 0);
    }
}

TEST_F(PveGolden, AMapEventPausesTheBattleUntilTheScriptedDialogAnswers)
{
    struct Seen
    {
        bool trigger = false;
        bool paused = false;
        std::int32_t frame = -1;
    };
    std::vector<Seen> seen;
    const auto note = [&seen](bool trigger)
    {
        auto* world = BattleManager::world();
        seen.push_back({trigger, BattleManager::instance()->IsState(GamePlay::BattleState::Paused),
                        world != nullptr ? world->frame() : -1});
    };
    LocalMatchDef def{.match = MatchDefinition::Breakthrough, .seed = 7};
    def.installers.push_back(
        [&note](GamePlay::BattleContext&)
        {
            GamePlay::BattleBus& bus = GamePlay::BattleBus::Current();
            bus.Register<>(BattleConst::MAP_EVENT_TRIGGER, [&note] { note(true); });
            bus.Register<>(BattleConst::MAP_EVENT_COMPLETE, [&note] { note(false); });
        });
    const LocalMatchResult r = PlayLocal(def);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.resultType, 1);
    // The shrine of the first level and the powerup offers of the level-ups (wheels only complete).
    std::size_t events = 0;
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        if (!seen[i].trigger)
        {
            continue;
        }
        ++events;
        EXPECT_TRUE(seen[i].paused) << "event " << i;
        // It ends before the next one starts, and nothing stepped while its dialog was open.
        ASSERT_LT(i + 1, seen.size());
        EXPECT_FALSE(seen[i + 1].trigger) << "event " << i;
        EXPECT_EQ(seen[i + 1].frame, seen[i].frame) << "event " << i;
    }
    EXPECT_GE(events, 2u);
}

TEST_F(PveGolden, AHostsSkillChoiceHoldsTheChallengeUntilItAnswersAndTheHeroGetsThoseSkills)
{
    LoadSampleTables();
    LocalMatchDef def{.match = MatchDefinition::Challenge, .seed = 3};
    GamePlay::Scenario::PlayOnContent(def, {.levels = DM_CONTENT_LEVELS_DIR, .texts = DM_CONTENT_TEXT_DIR});
    bool asked = false;
    def.policy.answerChallengeStart = false;
    def.leaveAtEnd = false;
    def.hold = [&asked] { return asked; };
    def.installers.push_back(
        [&asked](GamePlay::BattleContext& context)
        {
            context.Slot<GamePlay::World::MatchEvents>().Subscribe(
                Quillmere::Define::EventDefine::CHALLENGE_MATCH_START_EVENT,
                [&asked](Quillmere::Core::EventData&) { asked = true; });
        });
    LocalMatch match(std::move(def));
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    const LocalMatchResult first = match.Run(std::function<void(std::int32_t)>());
    ASSERT_TRUE(first.held) << first.error;
    EXPECT_FALSE(first.ended);
    EXPECT_TRUE(BattleManager::instance()->IsState(GamePlay::BattleState::Paused));
    // However long the host takes, the held battle is not one standing still.
    for (int i = 0; i < 3; ++i)
    {
        const LocalMatchResult again = match.Run(std::function<void(std::int32_t)>());
        EXPECT_TRUE(again.held);
        EXPECT_EQ(again.steps, first.steps);
    }
    std::vector<std::int32_t> chosen;
    for (const auto* series : GamePlay::BattleUtil::enableSkillSeriesCfgs())
    {
        if (series != nullptr && chosen.size() < 2)
        {
            chosen.push_back(series->ID);
        }
    }
    ASSERT_EQ(chosen.size(), 2u);
    asked = false;
    auto& events = match.Context().Slot<GamePlay::World::MatchEvents>();
    auto answer = events.Make(Quillmere::Define::EventDefine::CHALLENGE_MATCH_SELECT_SKILL_COMPLETE_EVENT);
    answer->intdatas = chosen;
    events.Publish(std::move(answer));
    const LocalMatchResult r = match.Run(std::function<void(std::int32_t)>());
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_FALSE(r.held);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.pveEvent, BattleConst::BATTLE_CHALLENGE_RESULT_EVENT);
    // The steps count on over the held runs.
    EXPECT_GT(r.steps, first.steps);
    GamePlay::Actor* hero = BattleManager::mPlayer();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->skillMrg, nullptr);
    for (const std::int32_t id : chosen)
    {
        EXPECT_EQ(hero->skillMrg->skills().count(id), 1u) << id;
    }
    match.Leave();
}

TEST_F(PveGolden, ALostChallengeKeptAfterItsEndIsPlayedAgainByItsTryAgain)
{
    LocalMatchDef def = LostChallenge(7);
    ASSERT_TRUE(def.input.has_value());
    int starts = 0;
    def.installers.push_back(
        [&starts](GamePlay::BattleContext& context)
        {
            context.Slot<GamePlay::World::MatchEvents>().Subscribe(
                Quillmere::Define::EventDefine::CHALLENGE_MATCH_START_EVENT,
                [&starts](Quillmere::Core::EventData&) { ++starts; });
        });
    LocalMatch match(std::move(def));
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    EXPECT_FALSE(match.TryAgain()) << "nothing has ended yet";
    const LocalMatchResult lost = match.Run(std::function<void(std::int32_t)>());
    ASSERT_TRUE(lost.error.empty()) << lost.error;
    ASSERT_EQ(lost.pveEvent, BattleConst::BATTLE_CHALLENGE_RESULT_EVENT);
    EXPECT_FALSE(lost.booldata);
    EXPECT_GT(lost.steps, 15 * 30) << "lost by the time limit";
    EXPECT_EQ(starts, 1);

    ASSERT_TRUE(match.TryAgain());
    const LocalMatchResult again = match.Run(std::function<void(std::int32_t)>());
    ASSERT_TRUE(again.error.empty()) << again.error;
    EXPECT_TRUE(again.ended);
    EXPECT_EQ(again.pveEvent, BattleConst::BATTLE_CHALLENGE_RESULT_EVENT);
    EXPECT_FALSE(again.booldata);
    EXPECT_EQ(starts, 2) << "the level starts again, with its skill choice";
    // The same level played the same way: its own steps, not the sum of both.
    EXPECT_NEAR(again.steps, lost.steps, 30);
    match.Leave();
}

TEST_F(PveGolden, TheHardChapterIsWonToo)
{
    const LocalMatchResult r =
        PlayLocal({.match = MatchDefinition::Breakthrough,
                   .seed = 7,
                   .pve = BreakthroughStaticInfo{.chapterID = 1, .isDifficulty = true}});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.resultType, 1);
    EXPECT_EQ(r.intdata, 3);
}

TEST_F(PveGolden, BadChaptersAreRefusedWithTheirRow)
{
    LoadSampleTables();
    const struct
    {
        BreakthroughStaticInfo info;
        std::string reason;
    } cases[] = {
        {{.chapterID = 42}, "row 42 of the table \"Chapter\" is missing"},
        {{.chapterID = 0}, "Chapter"},
    };
    for (const auto& c : cases)
    {
        LocalMatch match(
            {.match = MatchDefinition::Breakthrough, .levelFolder = DM_CONTENT_LEVELS_DIR, .pve = c.info});
        std::string error;
        EXPECT_FALSE(match.Prepare(error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// The chapter's scripted answers record each map event as its dialog would: the options with the one
// taken marked, and each wheel's rewards; the records only read, so the run ends as the golden one.
TEST_F(PveGolden, EveryAnsweredMapEventAndWheelIsRecorded)
{
    struct Tracker : GamePlay::World::IMatchPresentation
    {
        std::vector<GamePlay::World::AnalyticsParams> sent;
        void Track(std::string_view event, const GamePlay::World::AnalyticsParams& params) override
        {
            if (event == "map_event")
            {
                sent.push_back(params);
            }
        }
    } tracker;
    LocalMatchDef def{.match = MatchDefinition::Breakthrough, .seed = 7};
    def.installers.push_back([&tracker](GamePlay::BattleContext& context)
                             { context.Slot<GamePlay::World::MatchServices>().view = &tracker; });
    const LocalMatchResult r = PlayLocal(std::move(def));
    EXPECT_EQ(r.hash, 0xbc7d8b2757eb4589u) << std::hex << r.hash;
    int events = 0;
    int wheels = 0;
    for (const auto& p : tracker.sent)
    {
        const std::string mode = std::get<std::string>(p.at("map_event_mode"));
        if (mode == "turnable")
        {
            ++wheels;
            EXPECT_FALSE(std::get<GamePlay::World::AnalyticsRows>(p.at("reward_info")).empty());
            continue;
        }
        ++events;
        const auto& rows = std::get<GamePlay::World::AnalyticsRows>(p.at("selected_info"));
        int taken = 0;
        for (const auto& row : rows)
        {
            ASSERT_EQ(row.size(), 2u);
            EXPECT_EQ(row[0].first, "select_id");
            EXPECT_EQ(row[1].first, "selected");
            taken += static_cast<int>(row[1].second);
        }
        EXPECT_EQ(taken, 1) << "one option taken";
    }
    EXPECT_GE(events, 1);
    EXPECT_GE(wheels, 1);
}

}  // namespace
}  // namespace match_test
