/*
 * Checks the chapter and level progress of the breakthrough feature: what is unlocked, which
 * rewards can be collected, whether a battle may start, and which badges and tips follow from
 * that. The fixtures load their tables first, then start ConditionMgr and ILBreakthroughSystem,
 * and feed progress in as the log-in answer. The tests then question the system, or send and
 * receive messages through an in-process gateway. The managers are singletons, so TearDown resets
 * them to keep one test's progress out of the next.
 */
#include "core/util/UtilText.h"

#include "ui/system/ReddotManager.h"

#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/breakthrough/ILBreakthroughMsg.h"
#include "lobby/breakthrough/ILBreakthroughReddot.h"
#include "lobby/breakthrough/ILBreakthroughSystem.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/LobbyReset.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::lobby::tables::testing::Content;
using dm::lobby::tables::testing::LoadLobby;
using dm::tests::lobby::InProcessGateway;
using Quillmere::Core::ConditionMgr;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::ChapterLevelRewrdState;
using Quillmere::UI::ILBreakthroughMsg;
using Quillmere::UI::ILBreakthroughReddot;
using Quillmere::UI::ILBreakthroughStartCheck;
using Quillmere::UI::ILBreakthroughSystem;
using Quillmere::UI::ReddotManager;
using Outcome = ILBreakthroughStartCheck::Outcome;

// Stands in for the receiver of rewards and counts the two steps apart, so a test can tell that a
// reward was both applied and shown, and how often.
class Drops : public dm::tests::QuietHeroNeighbours
{
public:
    void ReciveDropItem(const Msg::SubRewards& /*rewards*/) override { ++applied; }
    void ShowDropUI(const Msg::SubRewards& /*rewards*/) override { ++shown; }
    int applied = 0;
    int shown = 0;
};

// Chapter 1 (id 1) has five levels, the first three rewarded in the normal model and only the first in
// the hard one; chapter 2 (id 7, a higher id number than chapter 3's, so ids do not give the order) has
// two levels; chapter 3 (id 3) has one. The hard model of chapter 1 needs normal chapter 2 passed.
class Breakthrough : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const Content content = Content::Only(
            "breakthrough",
            {{"Item", R"([{"ID": 85}])"},
             {"Condition",
              R"([{"ID": 1, "conditionTypes": 1, "conditionTips": "LEVEL_TIPS"},
                  {"ID": 5, "conditionTypes": 5, "conditionTips": "CHAPTER_TIPS"}])"},
             {"Chapter",
              R"([{"ID": 1, "sort": 1, "mapGroup": [101, 102, 103, 104, 105], "progressIndex": [10, 20], "hardUnlock": [[5, 2]]},
                  {"ID": 7, "sort": 2, "mapGroup": [201, 202], "progressIndex": [11, 21]},
                  {"ID": 3, "sort": 3, "mapGroup": [301], "progressIndex": [12, 22]}])"},
             {"Level",
              R"([{"ID": 101, "mapGroup": 1, "normalRewardID": [85], "normalRewardCount": [5], "hardRewardID": [85], "hardRewardCount": [9]},
                  {"ID": 102, "mapGroup": 1, "normalRewardID": [85], "normalRewardCount": [5]},
                  {"ID": 103, "mapGroup": 1, "normalRewardID": [85], "normalRewardCount": [5]},
                  {"ID": 104, "mapGroup": 1},
                  {"ID": 105, "mapGroup": 1},
                  {"ID": 201, "mapGroup": 7, "normalRewardID": [85], "normalRewardCount": [5]},
                  {"ID": 202, "mapGroup": 7},
                  {"ID": 301, "mapGroup": 3, "normalRewardID": [85], "normalRewardCount": [5]}])"}});
        // The tables come first, since the conditions and the system work from them, and the
        // reward receiver is bound before the system starts.
        LoadLobby(content.Compile());
        ConditionMgr::Instance()->Init();
        Quillmere::UI::ILHeroNeighbours::Bind(&drops);
        System().Init();
    }
    void TearDown() override
    {
        dm::tests::ResetLobbySingletons();
        ConditionMgr::Destroy();
        // The bound object is a member of this fixture and is about to be destroyed, so the
        // pointer must not stay behind.
        Quillmere::UI::ILHeroNeighbours::Bind(nullptr);
    }

    static ILBreakthroughSystem& System() { return *ILBreakthroughSystem::Instance(); }

    // The chapter is given by its number (the table's sort) and the level by its place in the
    // chapter, not by their IDs: chapter 2 is the one with ID 7, and level 2 of chapter 1 is ID
    // 102. Hard progress left at 0 means that no hard chapter has been reached.
    static void Fill(Msg::SubRoleCheckPointInfo& info, int chapter, int level,
                     std::vector<std::int32_t> received = {}, int hardChapter = 0, int hardLevel = 0)
    {
        info.SetMaxChapterNum(chapter);
        info.SetMaxLevelNum(level);
        // Replaces the whole received list; nothing from an earlier fill is kept.
        info.ReceivedAwardIds() = std::move(received);
        info.SetMaxHardChapterNum(hardChapter);
        info.SetMaxHardLevelNum(hardLevel);
    }
    // The log-in answer with that progress.
    static void Reach(int chapter, int level, std::vector<std::int32_t> received = {}, int hardChapter = 0,
                      int hardLevel = 0)
    {
        Msg::GCxGettCheckPointResponse answer;
        Fill(answer.MutableCheckPointInfo(), chapter, level, std::move(received), hardChapter, hardLevel);
        System().ReciveLoginCheckPointResponse(answer);
    }

    Drops drops;
};

// The furthest level is the one being attempted, not one already beaten. With progress 1-3, levels
// 101 and 102 are behind it and can pay out, 103 cannot yet, and the level right after it, 104, is
// already unlocked while 105 is not.
TEST_F(Breakthrough, ProgressAtChapterOneLevelThreeOpensFourLevelsAndEarnsTheRewardsOfTheFirstTwo)
{
    Reach(1, 3);
    // An empty string means unlocked; otherwise the result is the term of the tip. A chapter not
    // yet reached and an ID that does not exist give different tips.
    EXPECT_EQ(System().IsChapterUnlock(1, false), "");
    EXPECT_EQ(System().IsChapterUnlock(7, false), "MISSION_GROW_UI_5");
    EXPECT_EQ(System().IsChapterUnlock(99, false), "ADVENTURE_UI_16");
    const struct
    {
        int level;
        bool unlocked;
        ChapterLevelRewrdState reward;
    } cases[] = {
        {101, true, ChapterLevelRewrdState::Get},      {102, true, ChapterLevelRewrdState::Get},
        {103, true, ChapterLevelRewrdState::CantGet},  {104, true, ChapterLevelRewrdState::CantGet},
        {105, false, ChapterLevelRewrdState::CantGet}, {201, false, ChapterLevelRewrdState::CantGet},
        {999, false, ChapterLevelRewrdState::CantGet},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(System().IsLevelUnlock(c.level, false), c.unlocked) << c.level;
        if (c.level != 999)
        {
            EXPECT_EQ(System().LevelRewardState(c.level, false), c.reward) << c.level;
        }
    }
    EXPECT_EQ(System().GetCurChapter(false)->ID, 1) << "the log-in answer chooses the furthest chapter";
}

// The received list alone does not make a reward Got: the chapter has to be reached first, and the
// level needs a reward list in the model asked about.
TEST_F(Breakthrough, RewardStatesFollowTheReceivedListOnlyWithinTheChaptersReached)
{
    Reach(2, 1, {101, 201});
    EXPECT_EQ(System().LevelRewardState(101, false), ChapterLevelRewrdState::Got);
    EXPECT_EQ(System().LevelRewardState(102, false), ChapterLevelRewrdState::Get) << "an earlier chapter";
    EXPECT_EQ(System().LevelRewardState(104, false), ChapterLevelRewrdState::CantGet) << "no reward list";
    EXPECT_EQ(System().LevelRewardState(201, false), ChapterLevelRewrdState::Got);
    Reach(1, 5, {301});
    EXPECT_EQ(System().LevelRewardState(301, false), ChapterLevelRewrdState::CantGet)
        << "received yet beyond the furthest chapter";
    EXPECT_EQ(System().LevelRewardState(102, true), ChapterLevelRewrdState::CantGet)
        << "no hard reward list, whatever the progress";
    // With progress 1-5 the levels 101 to 104 are behind the player. 104 has no reward, and the
    // received list names only 301, so 101, 102 and 103 remain: three.
    EXPECT_EQ(System().CountCollectableRewards(false), 3);
}

TEST_F(Breakthrough, ChaptersAreOrderedByTheirNumbersNotTheirIds)
{
    Reach(2, 2);
    EXPECT_TRUE(System().IsLevelUnlock(105, false)) << "chapter 1 lies behind chapter 2";
    // Comparing IDs would put chapter 3 behind chapter 7 and unlock it by mistake; by sort it is
    // third, after the second.
    EXPECT_FALSE(System().IsLevelUnlock(301, false)) << "chapter 3 (id 3) lies ahead of chapter 2 (id 7)";
    EXPECT_TRUE(System().IsChapterPass(1, false));
    // Level 2 of 2 is still the one being attempted, so chapter 2 is not passed. It passes when a
    // later chapter is reached; the very last chapter has none after it and follows a rule of its
    // own, checked in the next test.
    EXPECT_FALSE(System().IsChapterPass(2, false));
    // The table's shared list is in that order too, for every later reader.
    std::vector<std::int32_t> numbers;
    for (const ILChapterCfg* chapter : ILCfgMgr::GetILChapterCfgList())
    {
        numbers.push_back(chapter->sort);
    }
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << ::testing::PrintToString(numbers);
}

TEST_F(Breakthrough, TheBrokenChapterGivesTheProgressIndexAndTheLastLevelCountsAsBroken)
{
    // Normal progress stands in chapter 2, so the chapter broken is 2 - 1 = 1. Hard progress
    // stands in chapter 1, which gives 0, and as no such chapter exists its index is 0.
    Reach(2, 1, {}, 1, 1);
    EXPECT_EQ(System().GetChapterInfo(false)->maxBreakChapterNum, 1);
    EXPECT_EQ(System().GetChapterInfo(true)->maxProgressIndex, 0) << "chapter 0 does not exist";
    // This is the first entry of chapter 1's progressIndex, [10, 20].
    EXPECT_EQ(System().maxProgressIndex(), 10);
    // Chapter 3 has a single level, so reaching it is reaching the last level of the last chapter.
    // It then counts as broken itself, and the index becomes 12, the first entry of [12, 22].
    Reach(3, 1);
    EXPECT_EQ(System().GetChapterInfo(false)->maxBreakChapterNum, 3);
    EXPECT_EQ(System().maxProgressIndex(), 12);
    EXPECT_TRUE(System().IsChapterPass(3, false)) << "the last chapter passes on its last level";
}

// After this answer the two fields disagree on purpose: levelID follows the message down to 0,
// while the level record stays at 102, the last one known. Code that needs a record can go on
// using lcfg, but must not take levelID as its ID.
TEST_F(Breakthrough, ALevelNumberOfZeroKeepsTheFurthestLevelSeenBefore)
{
    Reach(1, 2);
    Reach(1, 0);
    const auto* info = System().GetChapterInfo(false);
    EXPECT_EQ(info->levelID, 0);
    ASSERT_NE(info->lcfg, nullptr);
    EXPECT_EQ(info->lcfg->ID, 102);
}

// An entry starts with the kind. Kind 1 is followed by a chapter and a level number and asks
// whether that level is unlocked; kind 5 is followed by a chapter number and asks whether that
// chapter is passed. Progress 2-1 therefore meets {1, 2, 2}, the next level, but not {5, 2}, the
// chapter still being played.
TEST_F(Breakthrough, TheBreakthroughConditionKindsAskTheProgress)
{
    Reach(2, 1);
    const struct
    {
        std::vector<std::int32_t> entry;
        bool met;
    } cases[] = {
        {{1, 2, 2}, true},   // the level after the furthest one counts
        {{1, 2, 3}, false},  // past the chapter's levels: id 0, no record
        {{1, 1, 5}, true},   // an earlier chapter
        {{5, 1}, true},      // the chapter before the furthest
        {{5, 2}, false},     // the furthest chapter itself
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ConditionMgr::Instance()->IsMet(c.entry), c.met) << c.entry[0] << "," << c.entry[1];
    }
}

// The chapter is checked before the stamina. With a cost of 5, holding 5 starts the battle and
// holding 4 or 0 leads to an exchange, while the hard chapter is refused even with 100 because its
// condition, normal chapter 2 passed, is not met at 1-3.
TEST_F(Breakthrough, TheBattleButtonNeedsAnOpenChapterFirstAndThenTheStamina)
{
    EXPECT_EQ(System().CheckStart(100, 5).outcome, Outcome::Refused)
        << "nothing chosen before the log-in answer";
    Reach(1, 3, {}, 1, 1);
    const struct
    {
        bool hard;
        std::int64_t held;
        Outcome outcome;
        std::string tip;
    } cases[] = {
        {false, 5, Outcome::Start, ""},
        {false, 4, Outcome::Exchange, ""},
        {false, 0, Outcome::Exchange, ""},
        {true, 100, Outcome::Refused, "CHAPTER_TIPS"},  // the hard condition beats enough stamina
    };
    for (const auto& c : cases)
    {
        // CheckStart takes no chapter: it works from the model and chapter chosen here, so the
        // choice has to be made before each check.
        System().SetCurChapter(c.hard, System().GetChapterByNum(1));
        const ILBreakthroughStartCheck check = System().CheckStart(c.held, 5);
        EXPECT_EQ(check.outcome, c.outcome) << c.hard << " " << c.held;
        EXPECT_NE(check.tip.find(c.tip), std::string::npos) << check.tip;
    }
}

// The chosen model, the chosen chapter and the new-chapter sign are set before Destroy and Init,
// and all three have to be there afterwards.
TEST_F(Breakthrough, ChoicesAndSignsOutliveARestartOfTheModule)
{
    Reach(2, 1);
    // Choosing a chapter in the hard model also makes hard the current model, which CurModelIsHard
    // confirms below.
    System().SetCurChapter(true, System().GetChapterByNum(1));
    System().SetNewSign(false, 7);
    System().Destroy();
    System().Init();
    EXPECT_TRUE(System().CurModelIsHard());
    EXPECT_EQ(System().GetCurChapter(true)->ID, 1);
    EXPECT_TRUE(System().IsNewSign(false, 7));
    System().ClearNewSign(false, 3);
    EXPECT_TRUE(System().IsNewSign(false, 7)) << "only the sign of that chapter is cleared";
    System().ClearNewSign(false, 7);
    EXPECT_FALSE(System().IsNewSign(false, 7));
}

TEST_F(Breakthrough, CollectingALevelRewardOnceLowersTheBadgeOfItsModel)
{
    InProcessGateway gateway;
    auto provider = std::make_shared<ILBreakthroughReddot>();
    // The provider is registered before the tree is created, and the progress arrives after both,
    // so the numbers below also show that a log-in answer updates badges that already exist.
    ReddotManager::RegisterIReddot({provider});
    ReddotManager::CreateTree();
    // Both models stand at level 3, with two levels behind each. In the normal model 101 and 102
    // have rewards, in the hard one only 101, so the badges show 2 and 1, and the root adds them
    // up to 3.
    Reach(1, 3, {}, 1, 3);
    EXPECT_EQ(ReddotManager::GetReddotNum(ILBreakthroughReddot::kNormal), 2);
    EXPECT_EQ(ReddotManager::GetReddotNum(ILBreakthroughReddot::kHard), 1)
        << "counted though the hard model is shut";
    EXPECT_EQ(ReddotManager::GetReddotNum(ILBreakthroughReddot::kRoot), 3);

    int collected = 0;
    ILBreakthroughMsg::RequestReceiveLevelAward(101, ILBreakthroughSystem::NORMAL_CHAPTER,
                                                [&] { ++collected; });
    ILBreakthroughMsg::RequestReceiveLevelAward(101, ILBreakthroughSystem::NORMAL_CHAPTER,
                                                [&] { ++collected; });
    // Both presses are made before the gateway runs, so the second one meets a request that has
    // not been answered.
    gateway.Pump();
    EXPECT_EQ(gateway.CountOf(ILMessageID::GCxReceiveCompletionAwardOfCheckPointRequest), 1u)
        << "a second press while the first is pending sends nothing";
    Msg::GCxReceiveCompletionAwardOfCheckPointRequest sent;
    ASSERT_TRUE(InProcessGateway::ReadBody(
        gateway.Last(ILMessageID::GCxReceiveCompletionAwardOfCheckPointRequest), sent));
    EXPECT_EQ(sent.LevelId(), 101);
    // The checkpoint type on the wire is the same number as NORMAL_CHAPTER, and it is also the 1
    // given to IsLevelAwardPending below.
    EXPECT_EQ(sent.CheckpointType(), 1);

    Msg::GCxReceiveCompletionAwardOfCheckPointResponse answer;
    answer.MutableRewardUnit();
    // The answer carries the whole progress again, now with 101 as received. That takes one reward
    // off the normal badge, 2 to 1, and off the root, 3 to 2.
    Fill(answer.MutableChangeInfo(), 1, 3, {101}, 1, 3);
    gateway.Answer(gateway.Last(ILMessageID::GCxReceiveCompletionAwardOfCheckPointRequest),
                   ILMessageID::GCxReceiveCompletionAwardOfCheckPointResponse, answer);
    // The button was pressed twice, yet one callback runs: the press that was ignored does not
    // leave its callback waiting for the answer.
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(drops.applied, 1);
    EXPECT_EQ(drops.shown, 1);
    EXPECT_EQ(System().LevelRewardState(101, false), ChapterLevelRewrdState::Got);
    EXPECT_EQ(ReddotManager::GetReddotNum(ILBreakthroughReddot::kNormal), 1);
    EXPECT_EQ(ReddotManager::GetReddotNum(ILBreakthroughReddot::kRoot), 2);
    // The pending mark must go with the answer, or this level's request would stay blocked.
    EXPECT_FALSE(ILBreakthroughMsg::IsLevelAwardPending(101, 1));
    // The provider and the tree are made by this test and not by the fixture, so the test takes
    // them down itself.
    provider->Destroy();
    ReddotManager::Destroy();
}

TEST_F(Breakthrough, TheProgressPushMovesTheModel)
{
    InProcessGateway gateway;
    System().Destroy();  // the push handlers belong to the connection made above
    System().Init();
    Msg::GCxRoleCheckPointChangeEvent push;
    // No log-in answer is given here, so the progress can come only from the push. Chapter number
    // 2 must be turned into the chapter with ID 7.
    Fill(push.MutableChangeInfo(), 2, 2);
    gateway.Push(ILMessageID::GCxRoleCheckPointChangeEvent, push);
    EXPECT_EQ(System().GetChapterInfo(false)->chapterID, 7);
}

}  // namespace

namespace
{

// Chapter 1 announces gold (tier 1) in the normal model and a piece (tier 3) in the hard one; chapter 2
// the piece in the normal model and nothing in the hard one; chapter 3 an item without a row.
class FirstPassTip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const Content content = Content::Only(
            "breakthrough-tip",
            {{"Item", R"([{"ID": 85, "name": "GOLD", "tier": 1}, {"ID": 1002, "name": "PIECE", "tier": 3}])"},
             {"Chapter",
              R"([{"ID": 1, "sort": 1, "mapGroup": [101], "progressIndex": [1, 2], "firstPassDisplay": 85, "firstPassDisplayHard": 1002, "firstPassText": "FIRST_1", "firstPassTextHard": "FIRST_1_HARD"},
                  {"ID": 2, "sort": 2, "mapGroup": [201], "progressIndex": [3, 4], "firstPassDisplay": 1002, "firstPassDisplayHard": 0, "firstPassText": "FIRST_2", "firstPassTextHard": "FIRST_2_HARD"},
                  {"ID": 3, "sort": 3, "mapGroup": [301], "progressIndex": [5, 6], "firstPassDisplay": 999, "firstPassText": "FIRST_3"}])"},
             {"Level",
              R"([{"ID": 101, "mapGroup": 1}, {"ID": 201, "mapGroup": 2}, {"ID": 301, "mapGroup": 3}])"}});
        LoadLobby(content.Compile());
        // The lookup is shared by the whole process, so TearDown removes it again. The terms carry
        // a {[0]} placeholder, which the item's name replaces.
        Util::SetTermLookup(
            [](std::string_view term) -> std::optional<std::string>
            {
                // The std::less<> comparator lets find take the string_view directly, without
                // building a std::string for each lookup.
                static const std::map<std::string, std::string, std::less<>> terms{
                    {"GOLD", "Gold"},
                    {"PIECE", "Piece"},
                    {"FIRST_1", "Clear 1: {[0]}"},
                    {"FIRST_1_HARD", "Hard clear 1: {[0]}"},
                    {"FIRST_2", "Clear 2: {[0]}"},
                    {"FIRST_2_HARD", "Hard clear 2: {[0]}"},
                    {"FIRST_3", "Clear 3: {[0]}"}};
                const auto it = terms.find(term);
                return it != terms.end() ? std::optional<std::string>(it->second) : std::nullopt;
            });
        ConditionMgr::Instance()->Init();
        ILBreakthroughSystem::Instance()->Init();
    }
    void TearDown() override
    {
        Util::SetTermLookup(nullptr);
        dm::tests::ResetLobbySingletons();
        ConditionMgr::Destroy();
    }
    static ILBreakthroughSystem& System() { return *ILBreakthroughSystem::Instance(); }
    // Leaves the level at 0 in both models, because these tips depend on the chapter reached and
    // not on the level within it.
    static void Reach(int chapter, int hardChapter)
    {
        Msg::GCxGettCheckPointResponse answer;
        answer.MutableCheckPointInfo().SetMaxChapterNum(chapter);
        answer.MutableCheckPointInfo().SetMaxLevelNum(0);
        answer.MutableCheckPointInfo().SetMaxHardChapterNum(hardChapter);
        answer.MutableCheckPointInfo().SetMaxHardLevelNum(0);
        System().ReciveLoginCheckPointResponse(answer);
    }
};

// A tip is put together from three parts: the chapter's text for the model, the item's translated
// name and the colour of its tier. For chapter 1 in normal, FIRST_1 gives "Clear 1: {[0]}", item
// 85 gives "Gold", and tier 1 gives #26A1E4; tier 3 gives #E88E1A. Chapter 2 shows that chapters
// still ahead have a tip as well.
TEST_F(FirstPassTip, EachChapterAndModelAnnouncesItsItemInItsTierColourUntilPassed)
{
    Reach(1, 1);
    const struct
    {
        int chapter;
        bool hard;
        std::string tip;
    } cases[] = {
        {1, false, "Clear 1: <color=#26A1E4>Gold</color>"},
        {1, true, "Hard clear 1: <color=#E88E1A>Piece</color>"},
        {2, false, "Clear 2: <color=#E88E1A>Piece</color>"},
        {2, true, ""},   // nothing announced
        {3, false, ""},  // the item has no row
        {9, false, ""},  // no such chapter
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(System().BreakthroughChapterReward(c.chapter, c.hard), c.tip) << c.chapter << " " << c.hard;
    }
    EXPECT_EQ(System().BreakthroughChapterReward(), "Clear 1: <color=#26A1E4>Gold</color>")
        << "the hall's tip is the furthest chapter's of the current model";

    // Moving normal progress to chapter 2 makes chapter 1 a passed one, so its own tip becomes
    // empty and the call without arguments moves on to chapter 2.
    Reach(2, 1);
    EXPECT_EQ(System().BreakthroughChapterReward(1, false), "") << "a passed chapter announces nothing";
    EXPECT_EQ(System().BreakthroughChapterReward(), "Clear 2: <color=#E88E1A>Piece</color>");
}

}  // namespace

namespace
{

// The shipped chapters: the hard first chapter opens once the normal first one is passed, as the sample
// role of tests/lobby/breakthrough/run/hard-seed.json (normal chapter 2 level 1, hard chapter 1) has it.
class SampleChapters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Uses the sample tables instead of a small set written here, so a change to the chapters'
        // unlock conditions in that content shows up in this test.
        LoadLobby(Content::Sample("breakthrough-sample").Compile());
        ConditionMgr::Instance()->Init();
        ILBreakthroughSystem::Instance()->Init();
    }
    void TearDown() override
    {
        dm::tests::ResetLobbySingletons();
        ConditionMgr::Destroy();
    }
    static ILBreakthroughSystem& System() { return *ILBreakthroughSystem::Instance(); }
    static void Reach(int chapter, int level, int hardChapter, int hardLevel)
    {
        Msg::GCxGettCheckPointResponse answer;
        answer.MutableCheckPointInfo().SetMaxChapterNum(chapter);
        answer.MutableCheckPointInfo().SetMaxLevelNum(level);
        answer.MutableCheckPointInfo().SetMaxHardChapterNum(hardChapter);
        answer.MutableCheckPointInfo().SetMaxHardLevelNum(hardLevel);
        System().ReciveLoginCheckPointResponse(answer);
    }
};

TEST_F(SampleChapters, TheHardFirstChapterOpensWithTheNormalFirstPassed)
{
    Reach(1, 3, 1, 0);
    // Checks only that some tip is given; its wording comes from the content and is not fixed
    // here.
    EXPECT_NE(System().IsChapterUnlock(1, true), "") << "normal chapter 1 not yet passed";
    // Reaching normal chapter 2 is what passes chapter 1; level 1 of it is enough, and nothing in
    // chapter 2 has been beaten yet.
    Reach(2, 1, 1, 1);
    EXPECT_EQ(System().IsChapterUnlock(1, true), "");
    EXPECT_EQ(System().IsChapterUnlock(1, false), "");
    // Hard progress stands in the first chapter, so this gets the tip for a chapter not yet
    // reached, whatever the normal model has opened.
    EXPECT_EQ(System().IsChapterUnlock(3, true), "MISSION_GROW_UI_5")
        << "the hard second chapter: not reached";
}

}  // namespace
