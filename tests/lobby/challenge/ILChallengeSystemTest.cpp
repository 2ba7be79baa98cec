/*
 * Checks the challenge tower: how star counts place chapters, stages and star chests, and how
 * server messages change them. `SetUp` compiles a small set of tables and builds the model from
 * them; `Stars` then feeds chapter records straight into `ILChallengeSystem`. The message tests go
 * through an `InProcessGateway` instead: send a request, pump, look up what was sent, answer it,
 * and check the model, the published events or the badge. A battle entry ends in `ILBattleEntry`,
 * whose state change callback is replaced by one that records into `states`. These objects are
 * process-wide, so `TearDown` clears them.
 */
#include "core/events/EventsManager.h"

#include "ui/system/ReddotManager.h"

#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/challenge/ILChallengeMsg.h"
#include "lobby/challenge/ILChallengeStarReddot.h"
#include "lobby/challenge/ILChallengeSystem.h"
#include "lobby/match/ILBattleEntry.h"
#include "lobby/result/ILBattleSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/support/Heard.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::lobby::tables::testing::Content;
using dm::lobby::tables::testing::LoadLobby;
using dm::tests::lobby::Heard;
using dm::tests::lobby::InProcessGateway;
using Quillmere::Core::ConditionMgr;
using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::ILBattleEntry;
using Quillmere::UI::ILBattleSystem;
using Quillmere::UI::ILChallengeMsg;
using Quillmere::UI::ILChallengeStarReddot;
using Quillmere::UI::ILChallengeState;
using Quillmere::UI::ILChallengeSystem;
using Quillmere::UI::ReddotManager;
using S = ILChallengeState;

// Chapter 1 has stages of 3, 3 and 4 levels and chests at 5, 10, 20 and 12 stars; chapter 2 one stage of
// two levels; chapter 3 one level and a chest of 0 stars; chapter 9 names a stage the tables lack.
class Challenge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The rows are out of order on purpose of the checks: chapters arrive as 3, 9, 1, 2 and
        // chapter 1's chests as 5, 10, 20, 12, so sorted results cannot come from table order.
        // Several levels named by the stages have no row of their own.
        const Content content = Content::Only(
            "challenge",
            {{"Const", R"([{"ID": 1, "battleChestScoreType": 15}])"},
             {"Condition",
              R"([{"ID": 7, "conditionTypes": 7, "conditionTips": "CH_TIPS"},
                  {"ID": 8, "conditionTypes": 8, "conditionTips": "ST_TIPS"}])"},
             {"ChallengeChapter",
              R"([{"ID": 3, "chapterName": "C3", "icon": "c3", "stageIdGroup": [5]},
                  {"ID": 9, "chapterName": "C9", "icon": "c9", "stageIdGroup": [99]},
                  {"ID": 1, "chapterName": "C1", "icon": "c1", "stageIdGroup": [1, 2, 3]},
                  {"ID": 2, "chapterName": "C2", "icon": "c2", "stageIdGroup": [4]}])"},
             {"ChallengeStage",
              R"([{"ID": 1, "image": "s1", "modelId": 1, "levelIdGroup": [101, 102, 103]},
                  {"ID": 2, "image": "s2", "modelId": 1, "levelIdGroup": [104, 105, 106]},
                  {"ID": 3, "image": "s3", "modelId": 1, "levelIdGroup": [107, 108, 109, 110]},
                  {"ID": 4, "image": "s4", "modelId": 1, "levelIdGroup": [201, 202]},
                  {"ID": 5, "image": "s5", "modelId": 1, "levelIdGroup": [301]}])"},
             {"ChallengeLevel",
              R"([{"ID": 101, "chapterId": 1, "stageId": 1, "time": 90, "scene": "Scenes/Tower1", "monsterGroup": [[1, 1], [2]]},
                  {"ID": 102, "chapterId": 1, "stageId": 1, "time": 80, "scene": "Scenes/Tower1", "monsterGroup": [[1]]},
                  {"ID": 104, "chapterId": 1, "stageId": 2, "time": 70, "scene": "Scenes/Tower2", "monsterGroup": [[1]]},
                  {"ID": 201, "chapterId": 2, "stageId": 4, "time": 60, "scene": "Scenes/Tower3", "monsterGroup": [[1]]}])"},
             {"ChallengeStarReward",
              R"([{"ID": 1, "chapterId": 1, "star": 5}, {"ID": 2, "chapterId": 1, "star": 10},
                  {"ID": 3, "chapterId": 1, "star": 20}, {"ID": 4, "chapterId": 1, "star": 12},
                  {"ID": 5, "chapterId": 3, "star": 0}, {"ID": 6, "chapterId": 77, "star": 1}])"}});
        LoadLobby(content.Compile());
        // The tables must be loaded before this and the steps below, which build on them.
        ASSERT_TRUE(ILConstCfg::Init().ok());
        ConditionMgr::Instance()->Init();
        System().Init();
        // Takes the place of the real change of game state, so that a test sees which states were
        // asked for and in what order.
        ILBattleEntry::changeGameState = [this](Quillmere::Core::ILGameState state)
        { states.push_back(static_cast<int>(state)); };
    }
    void TearDown() override
    {
        // The callback captures this fixture, so it must be gone before the fixture is destroyed.
        ILBattleEntry::changeGameState = {};
        ILBattleEntry::Current().Clear();
        dm::tests::ResetLobbySingletons();
        ConditionMgr::Destroy();
    }

    static ILChallengeSystem& System() { return *ILChallengeSystem::Instance(); }
    static Msg::SubChallengeCapter Record(int chapter, int stars)
    {
        Msg::SubChallengeCapter r;
        r.SetCapterId(chapter);
        r.SetStars(stars);
        return r;
    }
    // Applies all records in one call, so one refresh sees them together. Chapters not in the list
    // keep their stars, and an empty list still runs the refresh.
    static void Stars(std::vector<std::pair<int, int>> list)
    {
        std::vector<Msg::SubChallengeCapter> records;
        for (const auto& [chapter, stars] : list)
        {
            records.push_back(Record(chapter, stars));
        }
        System().RefreshChapters(records);
    }
    static std::vector<S> StageStates(int chapter)
    {
        std::vector<S> states;
        for (const auto& stage : System().GetChapter(chapter)->stages)
        {
            states.push_back(stage->State);
        }
        return states;
    }
    // The target is the zero-based index of the level to play next in a stage. A passed stage
    // gives its level count, a locked one 0.
    static std::vector<int> Targets(int chapter)
    {
        std::vector<int> targets;
        for (const auto& stage : System().GetChapter(chapter)->stages)
        {
            targets.push_back(stage->target_level_index);
        }
        return targets;
    }
    // Held for the fixture's lifetime to capture what the code under test logs.
    dm::tests::LogCapture quiet_;
    std::vector<int> states;
};

TEST_F(Challenge, TheModelHoldsTheChaptersByIdAndRefusesAChapterWhoseStageIsMissing)
{
    std::vector<int> ids;
    for (const auto& chapter : System().GetChapters())
    {
        ids.push_back(chapter->ID);
        EXPECT_EQ(chapter->State, S::Lock) << "nothing is open before the chapter answer";
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3})) << "chapter 9 names stage 99";
    const auto* first = System().GetChapter(1);
    // One star per level: stages of 3, 3 and 4 levels make 10. The count comes from the stages'
    // level lists, since most of those levels have no row in the level table.
    EXPECT_EQ(first->totalStar, 10);
    // The third stage begins after the 3 + 3 stars of the two before it.
    EXPECT_EQ(first->stages[2]->startStar, 6);
    std::vector<int> thresholds;
    for (const auto& star : first->stars)
    {
        thresholds.push_back(star.cfg->star);
    }
    // Sorted by threshold, not by ID: reward 4 (12 stars) comes before reward 3 (20 stars), so
    // `stars[2]` is reward 4 in the tests below.
    EXPECT_EQ(thresholds, (std::vector<int>{5, 10, 12, 20}));
    EXPECT_EQ(System().GetStageByLevel(104)->ID, 2);
    EXPECT_EQ(System().GetStageByLevel(999), nullptr);
}

TEST_F(Challenge, StarCountsPlaceEveryStageAndOpenTheNextChapterInTheSamePass)
{
    // With 4 stars, stage 1 uses up 3 and is passed, stage 2 has 1 and so targets index 1, and
    // stage 3 starts at 6 and stays locked. With 15, more than the 10 there are, the targets stop
    // at the stage sizes.
    const struct
    {
        int stars;
        S chapter;
        std::vector<S> stages;
        std::vector<int> targets;
        S next;
    } cases[] = {
        {0, S::Open, {S::Open, S::Lock, S::Lock}, {0, 0, 0}, S::Lock},
        {4, S::Open, {S::Pass, S::Open, S::Lock}, {3, 1, 0}, S::Lock},
        {10, S::Pass, {S::Pass, S::Pass, S::Pass}, {3, 3, 4}, S::Open},
        {15, S::Pass, {S::Pass, S::Pass, S::Pass}, {3, 3, 4}, S::Open},
    };
    // The cases share one model and must run with rising stars: once 10 has opened chapter 2, a
    // lower count would not lock it again.
    for (const auto& c : cases)
    {
        Stars({{1, c.stars}});
        EXPECT_EQ(System().GetChapter(1)->State, c.chapter) << c.stars;
        EXPECT_EQ(StageStates(1), c.stages) << c.stars;
        EXPECT_EQ(Targets(1), c.targets) << c.stars;
        EXPECT_EQ(System().GetChapter(2)->State, c.next) << c.stars;
    }
    // Chapter 2 has two levels, so 2 stars pass it. Chapter 1 is not in the list and keeps its
    // earlier stars.
    Stars({{2, 2}});
    EXPECT_EQ(System().GetChapter(2)->State, S::Pass);
    EXPECT_EQ(System().GetChapter(3)->State, S::Open) << "opened in the pass that passed chapter 2";
}

TEST_F(Challenge, AFallingStarCountNeverShutsAChapterAgain)
{
    Stars({{1, 10}, {2, 2}});
    Stars({{1, 4}});
    // The chapter's own state does follow the stars down, from passed to open; what it never
    // returns to is locked.
    EXPECT_EQ(System().GetChapter(1)->State, S::Open);
    EXPECT_EQ(System().GetChapter(2)->State, S::Pass) << "its predecessor is no longer passed: kept";
    EXPECT_EQ(System().GetChapter(3)->State, S::Open);
}

TEST_F(Challenge, StarChestsFollowTheStarsAndTheReceivedList)
{
    Stars({});
    // Chapter 3 itself is still locked at this point, so a chest depends on the stars alone and
    // not on its chapter's state.
    EXPECT_EQ(System().GetChapter(3)->stars[0].State, S::Open) << "a threshold of 0 is open at once";
    Stars({{1, 4}});
    EXPECT_EQ(System().GetChapter(1)->stars[0].State, S::Lock);
    Stars({{1, 5}});
    EXPECT_EQ(System().GetChapter(1)->stars[0].State, S::Open);
    // Reward 1 at 5 stars and chapter 3's reward at 0.
    EXPECT_EQ(System().CountOpenStarChests(), 2);
    Heard published("UPDATE_RE_CHALLENGE_STAR_REWARD");
    System().RefreshGotStarReward(1);
    System().RefreshGotStarReward(1);
    System().RefreshGotStarReward(6);  // its chapter is not in the tower: still recorded and announced
    // Recording does not filter: the repeated reward 1 and reward 6, whose chapter 77 does not
    // exist, each raise the event.
    EXPECT_EQ(published.count, 3);
    // For a chest, `Pass` means collected.
    EXPECT_EQ(System().GetChapter(1)->stars[0].State, S::Pass);
    EXPECT_EQ(std::count(System().gotStarRewards.begin(), System().gotStarRewards.end(), 1), 2);
    EXPECT_EQ(System().CountOpenStarChests(), 1);
}

TEST_F(Challenge, TheChapterAndStageConditionsAskTheTower)
{
    Stars({{1, 4}});
    const struct
    {
        // An entry holds the condition type and then its arguments: 7 takes a chapter, 8 a chapter
        // and a zero-based stage index. With 4 stars stage index 0 is passed and index 1 is not;
        // an unknown chapter or index leaves the condition unmet.
        std::vector<std::int32_t> entry;
        bool met;
    } cases[] = {
        {{7, 1}, false},    {{7, 99}, false},   {{8, 1, 0}, true},
        {{8, 1, 1}, false}, {{8, 1, 5}, false}, {{8, 99, 0}, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ConditionMgr::Instance()->IsMet(c.entry), c.met) << c.entry[0] << "," << c.entry[1];
    }
    Stars({{1, 10}});
    EXPECT_TRUE(ConditionMgr::Instance()->IsMet(std::vector<std::int32_t>{7, 1}));
    // Index 5 is past the chapter's three stages and was refused above; once the chapter is passed
    // the index no longer matters.
    EXPECT_TRUE(ConditionMgr::Instance()->IsMet(std::vector<std::int32_t>{8, 1, 5}))
        << "a passed chapter passes every stage index";
}

TEST_F(Challenge, TheChapterAnswerFillsTheTowerAndTheBadgeCountsOpenChests)
{
    InProcessGateway gateway;
    auto provider = std::make_shared<ILChallengeStarReddot>();
    // The provider has to be registered before the tree is created for its badge to be part of it.
    ReddotManager::RegisterIReddot({provider});
    ReddotManager::CreateTree();
    bool called = false;
    ILChallengeMsg::ChallengeCapterRequest([&] { called = true; });
    // The request has to be pumped through before the gateway can look it up and answer it.
    gateway.Pump();
    Msg::GCxChallengeCapterResponse answer;
    answer.CapterInfos().push_back(Record(1, 12));
    answer.CapterInfos().push_back(Record(42, 3));  // no such chapter: ignored
    answer.GotRewards() = {2};
    gateway.Answer(gateway.Last(ILMessageID::GCxChallengeCapterRequest),
                   ILMessageID::GCxChallengeCapterResponse, answer);
    EXPECT_TRUE(called);
    // The stars are kept as sent, not cut to the chapter's total of 10; otherwise the chest at 12
    // could not open.
    EXPECT_EQ(System().GetChapter(1)->Star, 12);
    EXPECT_EQ(System().GetChapter(1)->stars[1].State, S::Pass);
    // With 12 stars rewards 1, 2 and 4 are reached, reward 2 is already collected, and reward 3 at
    // 20 stays locked. Chapter 3's chest at 0 makes it three.
    EXPECT_EQ(ReddotManager::GetReddotNum(ILChallengeStarReddot::kId), 3)
        << "chests 1 and 4, and chapter 3's";

    EXPECT_TRUE(ILChallengeMsg::ChallengeRewardRequest(1));
    // The first request is still unanswered, so this one is refused and not queued.
    EXPECT_FALSE(ILChallengeMsg::ChallengeRewardRequest(4)) << "one chest at a time";
    gateway.Pump();
    Msg::GCxChallengeRewardResponse reward;
    reward.SetRewardId(4);  // the server's id wins over the one sent
    gateway.Answer(gateway.Last(ILMessageID::GCxChallengeRewardRequest),
                   ILMessageID::GCxChallengeRewardResponse, reward);
    // `stars[2]` is reward 4, the one named in the answer, although reward 1 was requested. One
    // chest fewer is open, so the badge falls from 3 to 2.
    EXPECT_EQ(System().GetChapter(1)->stars[2].State, S::Pass);
    EXPECT_EQ(ReddotManager::GetReddotNum(ILChallengeStarReddot::kId), 2);
    provider->Destroy();
    ReddotManager::Destroy();
}

TEST_F(Challenge, ASkillOfferFromTheAnswerOrThePushReplacesTheOfferWithoutACurrencyChange)
{
    InProcessGateway gateway;
    // `SetUp` ran `Init` before this gateway existed, so the system is set up again to receive
    // pushes on the new connection.
    System().Destroy();  // the push handler belongs to the connection made above
    System().Init();
    Heard announced("UPDATE_CHALLENGE_REDDOT");
    Msg::GCxChallengeSkillRefreshEvent push;
    push.Skills() = {7, 8, 9};
    push.SetFreeTimes(2);
    push.SetPlamentDiamonds(30);
    gateway.Push(ILMessageID::GCxChallengeSkillRefreshEvent, push);
    // The push needs no request before it; the offer is there as soon as the message is handled.
    EXPECT_EQ(System().skills, (std::vector<std::int32_t>{7, 8, 9}));
    EXPECT_EQ(System().freeRefreshSkillNum, 2);

    int answered = 0;
    ILChallengeMsg::ChallengeSkillRefreshRequest([&](const Msg::GCxChallengeSkillRefreshResponse&)
                                                 { ++answered; });
    gateway.Pump();
    Msg::GCxChallengeSkillRefreshResponse answer;
    answer.Skills() = {1, 2};
    answer.SetPlamentDiamonds(40);
    gateway.Answer(gateway.Last(ILMessageID::GCxChallengeSkillRefreshRequest),
                   ILMessageID::GCxChallengeSkillRefreshResponse, answer);
    EXPECT_EQ(answered, 1);
    // One announcement for the push and one for the answer, so both routes end in the same update.
    EXPECT_EQ(announced.count, 2);
    // The three skills from the push are gone: an answer replaces the list and does not add to it.
    EXPECT_EQ(System().skills, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(System().refreshPlamentDiamonds, 40);
}

TEST_F(Challenge, AnEntryForALevelOutsideAnOpenStageEntersNothing)
{
    Stars({{1, 1}});
    // With 1 star chapter 1 is open and its stage 1 current. Level 104 belongs to stage 2, which
    // needs 3 stars, and 201 to chapter 2, which needs chapter 1 passed.
    for (const int level : {999, 104, 201})  // no row; a locked stage; a locked chapter
    {
        Msg::GCxChallengeEntgerResponse answer;
        answer.SetCurLevel(level);
        bool called = false;
        // The answer goes directly to the system, without a gateway. On refusal the callback is
        // not run and no battle level is stored.
        EXPECT_FALSE(System().JoinBattle(answer, [&] { called = true; })) << level;
        EXPECT_FALSE(called) << level;
        EXPECT_EQ(System().battleLevel, 0) << level;
    }
    // No state change was asked for and no participant was added, so a refused entry leaves
    // nothing half prepared.
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(ILBattleEntry::Current().participants.empty());
}

TEST_F(Challenge, TheEntryAnswerPreparesAChallengeBattleFromTheStageAsTheStarsPlaceIt)
{
    InProcessGateway gateway;
    Stars({{1, 1}});
    bool closed = false;
    EXPECT_TRUE(ILChallengeMsg::ChallengeEntgerRequest([&] { closed = true; }));
    EXPECT_FALSE(ILChallengeMsg::ChallengeEntgerRequest()) << "a second press while pending";
    gateway.Pump();
    // Two presses, one message: the refused request never reached the gateway.
    EXPECT_EQ(gateway.CountOf(ILMessageID::GCxChallengeEntgerRequest), 1u);
    Msg::GCxChallengeEntgerResponse answer;
    // One star makes index 1 the target in stage 1, and level 102 is the second in that stage's
    // list. Its row supplies the 80 seconds, the scene and the monster group checked below.
    answer.SetCurLevel(102);
    answer.Skills() = {4, 5, 6};
    answer.SetFreeTimes(1);
    answer.MutableRoleBattleInfo().SetBattleRoomId("room-7");
    gateway.Answer(gateway.Last(ILMessageID::GCxChallengeEntgerRequest),
                   ILMessageID::GCxChallengeEntgerResponse, answer);
    EXPECT_TRUE(closed);
    EXPECT_EQ(states, (std::vector<int>{2})) << "the battle state comes last";
    EXPECT_EQ(System().battleLevel, 102);
    EXPECT_EQ(System().skills, (std::vector<std::int32_t>{4, 5, 6}));
    EXPECT_EQ(ILBattleSystem::Instance()->battleMatchType, 8);
    const ILBattleEntry& entry = ILBattleEntry::Current();
    EXPECT_EQ(entry.matchType, 8);
    EXPECT_EQ(entry.roomId, "room-7");
    ASSERT_EQ(entry.participants.size(), 1u);
    // `pve` is a variant, so `get_if` gives null when it holds something other than challenge
    // data.
    const auto* level = std::get_if<GamePlay::World::ChallengeStaticInfo>(&entry.pve);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->timeLimit, 80);
    EXPECT_EQ(level->scene, "Scenes/Tower1");
    EXPECT_EQ(level->chapterId, 1);
    EXPECT_EQ(level->levelId, 102);
    EXPECT_EQ(level->levelIndex, 1);
    EXPECT_EQ(level->monsterGroup, (std::vector<std::vector<int>>{{1}}));
    // Entering the battle sends the begin log itself, after the earlier pump, so it takes another
    // pump to see it.
    gateway.Pump();
    Msg::GCxCombatBeginLogRequest begin;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxCombatBeginLogRequest), begin));
    EXPECT_EQ(begin.PveType(), 1);
}

TEST_F(Challenge, TheFinishAnswerMovesTheTowerBeforeTheResultWindowOpens)
{
    InProcessGateway gateway;
    ILBattleSystem::Instance()->Init();
    Stars({{1, 2}});
    auto end = std::make_shared<EventData>();
    end->type = "BATTLE_CHALLENGE_RESULT_EVENT";
    end->booldata = true;
    // A flat list read by position: 61 comes first and is the duration, 77 is the eleventh value
    // and is the hp. The tail holds two lists with their lengths in front: 1 and the pair 1201,
    // 250, then 2 and the skills 11, 12.
    end->intdatas = {61, 0, 0, 5, 900, 10, 2, 1, 30, 4, 77, 12, 3, 1, 1201, 250, 2, 11, 12};
    EventsManager::Publish(end);
    gateway.Pump();
    Msg::GCxChallengeFinishRequest sent;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxChallengeFinishRequest), sent));
    EXPECT_TRUE(sent.Success());
    ASSERT_NE(sent.PveEndLog(), nullptr);
    EXPECT_EQ(sent.PveEndLog()->BattlePlayDuration(), 61);
    EXPECT_EQ(sent.PveEndLog()->Hp(), 77);
    EXPECT_EQ(sent.PveEndLog()->Skills(), (std::vector<std::int32_t>{11, 12}));
    ASSERT_EQ(sent.PveEndLog()->UltimateSkillCount().size(), 1u);
    EXPECT_EQ(sent.PveEndLog()->UltimateSkillCount()[0].Id(), 1201);
    // Set while the result is with the server, and dropped once the answer below has been handled.
    EXPECT_TRUE(ILBattleSystem::Instance()->watServerBattleResult);

    Heard updated("UPDATE_CHALLENGE_DATA");
    Msg::GCxChallengeFinishResponse answer;
    // Both calls write to the same record inside the answer, so together they describe chapter 1
    // at 3 stars.
    answer.MutableCaptersUpdate().SetCapterId(1);
    answer.MutableCaptersUpdate().SetStars(3);
    gateway.Answer(gateway.Last(ILMessageID::GCxChallengeFinishRequest),
                   ILMessageID::GCxChallengeFinishResponse, answer);
    EXPECT_EQ(updated.count, 1);
    EXPECT_FALSE(ILBattleSystem::Instance()->watServerBattleResult);
    // The third star completes stage 1's three levels, and stage 2 starts at exactly 3, so a
    // single answer passes one stage and opens the next.
    EXPECT_EQ(StageStates(1), (std::vector<S>{S::Pass, S::Open, S::Lock}))
        << "the last level of stage 1 passed: stage 2 is current";
}

}  // namespace
