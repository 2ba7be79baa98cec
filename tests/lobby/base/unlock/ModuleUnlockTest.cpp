/*
 * Covers module unlocking from a single condition entry up to the answer for a whole module. The
 * fixture points the ConditionFacts callbacks at one Progress value, so a test changes that value
 * and asks again. IsUnlock judges the facts at the moment of the call and returns the text of what
 * is missing, or nullopt when the module is open. IsUnlockCache answers from a kept state that
 * published events bring up to date, and later unlocks are announced through MODULE_TO_UNLOCK.
 */
#include "core/events/EventsManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/unlock/ConditionFacts.h"
#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/base/unlock/ModuleUnlockMgr.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::Core::ConditionFacts;
using Quillmere::Core::ConditionMgr;
using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;
using Quillmere::Core::ModuleUnlockMgr;
using Quillmere::Define::ILEventDefine;

// The sample "Unlock" rows: parts (11) by level 1-2 or 100 trophies; treasures (13) by chapter 1; main
// tasks (24) by league rank 2 alone; challenge (32) by level 1-2 and rank 1, or challenge 1 passed.
struct Progress
{
    bool level12 = false;
    int dan = 0;
    int trophy = 0;
    bool chapter1 = false;
    bool challenge1 = false;
};

// The fact lambdas capture this and read progress when they are called, so assigning progress is
// enough to change the next answer. They are valid only as long as the fixture lives.
class Unlocks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        ConditionMgr::Instance()->Init();
        // Only the normal level 1-2 can be unlocked here; its hard variant and every other level
        // read as locked.
        ConditionFacts::breakthroughLevelUnlocked = [this](int chapter, int level, bool hard)
        { return !hard && chapter == 1 && level == 2 && progress.level12; };
        ConditionFacts::breakthroughChapterPassed = [this](int chapter, bool)
        { return chapter == 1 && progress.chapter1; };
        ConditionFacts::leagueDan = [this] { return progress.dan; };
        ConditionFacts::leagueTrophy = [this] { return progress.trophy; };
        // A chapter other than 1 has no state at all, which is kept apart from chapter 1 being
        // there but not passed, given as state 1.
        ConditionFacts::challengeChapterState = [this](int chapter) -> std::optional<int>
        {
            if (chapter != 1)
            {
                return std::nullopt;
            }
            return progress.challenge1 ? ConditionFacts::PASS : 1;
        };
        ModuleUnlockMgr::Instance()->Init();
        EventsManager::Subscrib(ILEventDefine::MODULE_TO_UNLOCK, Heard());
    }
    void TearDown() override
    {
        // Has to happen before the fixture is destroyed, because the handler counts into one of
        // its members.
        EventsManager::UnSubscrib(ILEventDefine::MODULE_TO_UNLOCK, Heard());
        dm::tests::ResetLobbySingletons();
    }
    // Called once to subscribe and once to unsubscribe, so the two handlers are separate objects
    // made from the same owner and the same code.
    EventsManager::EventHandler Heard()
    {
        return EventsManager::EventHandler::From(this, [this](EventData&) { ++unlockedLater; });
    }
    // A text means locked and names what is missing; nullopt means open.
    std::optional<std::string> Locked(int module) { return ModuleUnlockMgr::Instance()->IsUnlock(module); }

    LogCapture logs;
    LobbyHarness h;
    Progress progress;
    // Counts the MODULE_TO_UNLOCK events heard since the fixture was set up.
    int unlockedLater = 0;
};

TEST_F(Unlocks, EitherConditionGroupOpensAModuleAndALockedOneSaysWhatIsMissing)
{
    struct Case
    {
        const char* name;
        Progress progress;
        int module;
        std::optional<std::string> locked;
    };
    // Fields not named in a Progress keep their defaults, so {.trophy = 100} leaves level 1-2
    // locked. Inside a group every entry must hold, and the text leaves out those already met. For
    // module 32 with level 1-2 passed and rank 0, the first group lacks only rank 1 and the second
    // lacks challenge 1, hence "Reach league rank 1 or Pass challenge 1".
    const std::vector<Case> cases{
        {"no row", {}, 26, std::nullopt},
        {"a row of another kind", {}, 33, std::nullopt},
        {"neither group met", {}, 11, "Pass level 1-2 or Reach 100 trophies"},
        {"only the second group met", {.trophy = 100}, 11, std::nullopt},
        {"only the first group met", {.level12 = true}, 11, std::nullopt},
        {"a first group alone", {}, 13, "Pass chapter 1"},
        {"a second group alone", {.dan = 1}, 24, "Reach league rank 2"},
        {"the first entry met, the second not",
         {.level12 = true},
         32,
         "Reach league rank 1 or Pass challenge 1"},
        {"both entries met", {.level12 = true, .dan = 1}, 32, std::nullopt},
    };
    for (const Case& c : cases)
    {
        // No event is published between the cases, since IsUnlock does not depend on the kept
        // state.
        progress = c.progress;
        EXPECT_EQ(Locked(c.module), c.locked) << c.name;
    }
}

TEST_F(Unlocks, TheKeptStateWaitsForTheStartUpDataAndAnnouncesEachLaterUnlockOnce)
{
    EXPECT_FALSE(ModuleUnlockMgr::Instance()->IsUnlockCache(26)) << "nothing is known before the data";
    // 500 trophies are more than the 100 that open module 11, so a count still at 0 shows that the
    // league event is passed over before the start-up data.
    progress.trophy = 500;
    EventsManager::Publish(ILEventDefine::UPDATE_LEAGUE_DATA);  // before the data: nothing
    EXPECT_EQ(unlockedLater, 0);
    // Back to 0, so that the first reading finds module 11 locked and its later opening counts as
    // a change.
    progress.trophy = 0;
    EventsManager::Publish(ILEventDefine::RECIVE_ALL_PREDATA);
    EXPECT_EQ(unlockedLater, 0) << "the first reading announces nothing";
    EXPECT_FALSE(ModuleUnlockMgr::Instance()->IsUnlockCache(11));
    EXPECT_FALSE(ModuleUnlockMgr::Instance()->IsUnlockCache(24));
    EXPECT_TRUE(ModuleUnlockMgr::Instance()->IsUnlockCache(26)) << "a module without a row is open";
    EXPECT_TRUE(ModuleUnlockMgr::Instance()->IsUnlockCache(33)) << "nor does a row of another kind lock it";

    // One league result opens parts (trophies) and main tasks (rank): two announcements.
    progress.trophy = 120;
    progress.dan = 2;
    EventsManager::Publish(ILEventDefine::UPDATE_LEAGUE_DATA);
    // Module 32 adds no third announcement: rank 2 covers its rank entry, but level 1-2 is still
    // locked and challenge 1 is not passed.
    EXPECT_EQ(unlockedLater, 2);
    EXPECT_TRUE(ModuleUnlockMgr::Instance()->IsUnlockCache(11));
    // A module never locks again in the kept state, and is not announced twice.
    progress = {};
    // With progress empty again, a fresh judgement would find modules 11 and 24 locked. The event
    // makes the manager look again, and the kept state must still not fall back.
    EventsManager::Publish(ILEventDefine::UPDATE_BREAKTHROUGH_LEVEL);
    EXPECT_EQ(unlockedLater, 2);
    EXPECT_TRUE(ModuleUnlockMgr::Instance()->IsUnlockCache(24));

    // A clean-up forgets it all until the next start-up data.
    ModuleUnlockMgr::Instance()->Destroy();
    ModuleUnlockMgr::Instance()->Init();
    EXPECT_FALSE(ModuleUnlockMgr::Instance()->IsUnlockCache(11));
}

TEST_F(Unlocks, ConditionTextsAreFilledFromTheEntryAndUnknownKindsPassOver)
{
    // The text lists the entries of the first group, joined by a line break; the challenge entry
    // of the second group does not appear in it.
    EXPECT_EQ(ModuleUnlockMgr::Instance()->ConditionSuccessTip(32),
              "Level 1-2 passed\r\nLeague rank 1 reached");
    EXPECT_EQ(ModuleUnlockMgr::Instance()->ConditionSuccessTip(26), "");
    auto& conditions = *ConditionMgr::Instance();
    // An entry is a kind followed by its parameters. Kind 9 is not known, so it is passed over,
    // and nullopt here reads as nothing missing.
    EXPECT_EQ(conditions.ParseSingleConditions(std::vector<std::int32_t>{9, 1}), std::nullopt)
        << "not a kind number";
    EXPECT_EQ(conditions.GetConditionFailTip(std::vector<std::int32_t>{9, 1}), std::nullopt);
    // Kind 8 asks for a challenge and a stage, here challenge 1 and stage 0. The fixture supplies
    // no stage states, so the stage counts as not passed.
    EXPECT_EQ(conditions.ParseSingleConditions(std::vector<std::int32_t>{8, 1, 0}),
              "Pass challenge 1 stage 0");
    // The list now holds one passed stage. Index 0 lies inside it and is met, while index 5 lies
    // past its end and must count as not passed instead of being read.
    ConditionFacts::challengeStageStates = [](int)
    { return std::optional(std::vector<int>{ConditionFacts::PASS}); };
    EXPECT_EQ(conditions.ParseSingleConditions(std::vector<std::int32_t>{8, 1, 0}), std::nullopt);
    EXPECT_EQ(conditions.ParseSingleConditions(std::vector<std::int32_t>{8, 1, 5}),
              "Pass challenge 1 stage 5")
        << "a stage past the list";
    // Without conditions nothing can be missing, so the result is the same as for a module that is
    // open.
    EXPECT_EQ(conditions.ParseConditions(std::nullopt), std::nullopt);
}

TEST_F(Unlocks, EachKindFillsItsTextsFromTheEntrysParameters)
{
    struct Case
    {
        // The first value is the kind, and the rest fill the places of the text in order: {8, 9,
        // 1} becomes challenge 9, stage 1.
        std::vector<std::int32_t> entry;
        const char* success;
        // The short form from GetConditionSuccessTip1, which names the goal without saying that it
        // was reached.
        const char* shortSuccess;
        const char* fail;
    };
    const std::vector<Case> cases{
        {{1, 1, 2}, "Level 1-2 passed", "Level 1-2", "Pass level 1-2"},
        {{2, 3, 4}, "Hard level 3-4 passed", "Hard 3-4", "Pass hard level 3-4"},
        {{3, 5}, "League rank 5 reached", "Rank 5", "Reach league rank 5"},
        {{4, 100}, "100 trophies reached", "100 trophies", "Reach 100 trophies"},
        {{5, 6}, "Chapter 6 passed", "Chapter 6", "Pass chapter 6"},
        {{6, 7}, "Hard chapter 7 passed", "Hard chapter 7", "Pass hard chapter 7"},
        {{7, 8}, "Challenge 8 passed", "Challenge 8", "Pass challenge 8"},
        {{8, 9, 1}, "Challenge 9 stage 1 passed", "Challenge 9-1", "Pass challenge 9 stage 1"},
        {{3}, "League rank  reached", "Rank ", "Reach league rank "},  // a missing parameter fills in empty
    };
    auto& conditions = *ConditionMgr::Instance();
    for (const Case& c : cases)
    {
        // The number of values goes into the name because {3, 5} and {3} share a kind and could
        // not be told apart in a failure message.
        const std::string name =
            "condition " + std::to_string(c.entry[0]) + " of " + std::to_string(c.entry.size()) + " values";
        EXPECT_EQ(conditions.GetConditionSuccessTip(c.entry), c.success) << name;
        EXPECT_EQ(conditions.GetConditionSuccessTip1(c.entry), c.shortSuccess) << name;
        EXPECT_EQ(conditions.GetConditionFailTip(c.entry), c.fail) << name;
    }
}

TEST_F(Unlocks, AnEntryWithoutItsRowOrOfAnUnknownKindIsNotMet)
{
    using dm::lobby::tables::testing::Content;
    // The Condition table is cut down to two rows: kind 3 loses its row, row 4 gets a type that is
    // not known, and row 5 carries type 3.
    const Content content = Content::Sample("unlock");
    content.Set("Condition",
                R"([{"ID": 4, "conditionTypes": 42, "conditionTips": "CONDITION_LEAGUE_TROPHY_TIPS"},
                    {"ID": 5, "conditionTypes": 3, "conditionTips": "CONDITION_LEAGUE_LEVEL_TIPS"}])");
    dm::lobby::tables::testing::LoadLobby(content.Compile());
    // A capture besides the one of the fixture, so that the expected errors can be declared and
    // looked up by their text.
    LogCapture log;
    log.Expect(dm::engine::platform::LogType::Error, "ConditionMgr");
    auto& conditions = *ConditionMgr::Instance();
    // A missing row or an unknown type counts as not met, so a mistake in the table keeps a module
    // closed and leaves an error in the log.
    EXPECT_FALSE(conditions.IsMet(std::vector<std::int32_t>{3, 1}));
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error, "condition 3 has no row"));
    EXPECT_FALSE(conditions.IsMet(std::vector<std::int32_t>{4, 1}));
    EXPECT_TRUE(
        log.Contains(dm::engine::platform::LogType::Error, "condition 4 has a row of an unknown kind"));
    EXPECT_EQ(conditions.GetConditionFailTip(std::vector<std::int32_t>{3, 1}), std::nullopt);
    // Without words of its own the entry still locks: an empty text would read as open to every caller.
    EXPECT_EQ(conditions.ParseSingleConditions(std::vector<std::int32_t>{3, 1}), "Not open yet");
    auto& unlocks = *ModuleUnlockMgr::Instance();
    // The manager is started again after the change of tables, so that module 24 is judged against
    // the new rows.
    unlocks.Destroy();
    unlocks.Init();
    EXPECT_EQ(unlocks.IsUnlock(24), "Not open yet") << "main tasks: their rank entry's condition row is gone";
    // The handler is the one of the row's kind: condition 5 is judged and worded as a league rank.
    progress.dan = 2;
    // The rank is 2, so {5, 2} is just met, while {5, 3} is one rank short and gives the league
    // text.
    EXPECT_TRUE(conditions.IsMet(std::vector<std::int32_t>{5, 2}));
    EXPECT_EQ(conditions.ParseSingleConditions(std::vector<std::int32_t>{5, 3}), "Reach league rank 3");
}

}  // namespace
}  // namespace dm::tests
