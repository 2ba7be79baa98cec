/*
 * Runs the campaign's battle start, sweep, reward doubling and return to the hall against the
 * lobby singletons, with a small set of compiled tables and an in-process gateway in the server's
 * place. A test sets the furthest progress, calls an entry point, pumps the gateway so that the
 * request can be read, and then answers it. The effects are read from the current battle entry,
 * the recorded game states and the counted drops. A test that answers requests creates its gateway
 * first and then restarts the campaign system, so that the response handlers sit on that
 * connection.
 */
#include "core/events/EventsManager.h"

#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/breakthrough/ILBreakthroughMsg.h"
#include "lobby/breakthrough/ILBreakthroughSystem.h"
#include "lobby/breakthrough/battle/ILBreakthroughBattle.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/match/ILBattleEntry.h"
#include "lobby/result/ILBattleSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::lobby::tables::testing::Content;
using dm::lobby::tables::testing::LoadLobby;
using dm::tests::lobby::InProcessGateway;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::ILBattleEntry;
using Quillmere::UI::ILBreakthroughBattle;
using Quillmere::UI::ILBreakthroughMsg;
using Quillmere::UI::ILBreakthroughSystem;

// Counts reward deliveries instead of applying them. The total runs on through a test, so the
// sweep test reads it as a sequence: 1 after the sweep, 2 after the free double, 3 after the
// advert's push.
class Drops : public dm::tests::QuietHeroNeighbours
{
public:
    void ReciveDropItem(const Msg::SubRewards& /*rewards*/) override { ++applied; }
    int applied = 0;
};

// Chapters 1 (id 1: levels 101, 102; skill series 1 and 3 only), 2 (id 7: level 201 and level 299, which
// the level table lacks) and the tutorial 0 (id 9). Stamina is resource 23, a battle costs 5.
class BreakthroughBattle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The capture has to be in place before the tables are read: the filtration test looks for
        // an error about level 299 before it has called anything itself, so that error comes from
        // this set-up.
        logs.SilenceAll();
        // Chapter numbers (sort) and IDs differ on purpose of the checks: number 2 is ID 7, so a
        // mix-up of the two shows in the results. Chapter 7 has no usableSkills, which is the
        // unrestricted case for the skill filter.
        const Content content = Content::Only(
            "breakthrough-battle",
            {{"Item", R"([{"ID": 85, "type": 5}])"},
             {"Const", R"([{"ID": 1, "pveStrengthNum": 5, "strengthType": 23, "RookiePeriod": 2}])"},
             {"Chapter",
              R"([{"ID": 9, "sort": 0, "mapGroup": [901]},
                  {"ID": 1, "sort": 1, "mapGroup": [101, 102], "usableSkills": [1, 3]},
                  {"ID": 7, "sort": 2, "mapGroup": [201, 299]}])"},
             {"Level", R"([{"ID": 901, "mapGroup": 9}, {"ID": 101, "mapGroup": 1}, {"ID": 102, "mapGroup": 1},
                           {"ID": 201, "mapGroup": 7}])"}});
        LoadLobby(content.Compile());
        // A fatal failure here leaves SetUp early; gtest then skips the test body but still runs
        // TearDown, which therefore has to work after a partial set-up.
        ASSERT_TRUE(ILConstCfg::Init().ok());
        Quillmere::Core::ConditionMgr::Instance()->Init();
        Quillmere::UI::ILHeroNeighbours::Bind(&drops);
        dm::tests::BindQuietNeighbours();
        Quillmere::UI::ILCurrencySystem::Instance()->Init();
        System().Init();
        ILBattleEntry::Current().Clear();
        // The hook is static and captures this fixture, so it must be cleared before the fixture
        // is destroyed. It records the requested state and changes nothing else.
        ILBattleEntry::changeGameState = [this](Quillmere::Core::ILGameState state)
        { states.push_back(state); };
    }
    // Releases what points into the fixture, the state hook and the bound drops, because gtest
    // builds a new fixture for each test and the statics would keep the old addresses. The
    // singletons are reset while the conditions and neighbours are still there.
    void TearDown() override
    {
        ILBattleEntry::changeGameState = nullptr;
        ILBattleEntry::Current().Clear();
        dm::tests::ResetLobbySingletons();
        Quillmere::Core::ConditionMgr::Destroy();
        Quillmere::UI::ILHeroNeighbours::Bind(nullptr);
        dm::tests::UnbindQuietNeighbours();
    }
    static ILBreakthroughSystem& System() { return *ILBreakthroughSystem::Instance(); }
    // The chapter is given by its number, not its ID. The same two values serve the login answer,
    // the start answer, the award and the advert's push.
    static void Fill(Msg::SubRoleCheckPointInfo& info, int chapter, int level)
    {
        info.SetMaxChapterNum(chapter);
        info.SetMaxLevelNum(level);
    }
    // Hands a login answer straight to the system, so no gateway or pending request is needed. It
    // has to come after any Destroy and Init, since Destroy drops the progress record.
    static void Reach(int chapter, int level)
    {
        Msg::GCxGettCheckPointResponse answer;
        Fill(answer.MutableCheckPointInfo(), chapter, level);
        System().ReciveLoginCheckPointResponse(answer);
    }
    // The start answer of a battle of `chapter`, the furthest chapter then being `furthest`.
    void AnswerStart(InProcessGateway& gateway, int chapter, int furthest)
    {
        Msg::GCxStartCheckPointResponse answer;
        Fill(answer.MutableChangeInfo(), furthest, 1);
        auto& b = answer.MutableChangeInfo().MutableCurBattleInfo();
        // These values are looked for again in the battle entry: the seed 77 as randomSeed, the
        // win total 4 as winTotal and the room id unchanged.
        b.SetSeedNum(77);
        b.SetCheckpointType(1);
        b.SetBattleChapterNum(chapter);
        answer.SetWinTotal(4);
        answer.MutableRoleBattleInfo().SetBattleRoomId("room-9");
        // Answers the latest start request, so the caller must have started a battle and pumped
        // the gateway before.
        gateway.Answer(gateway.Last(ILMessageID::GCxStartCheckPointRequest),
                       ILMessageID::GCxStartCheckPointResponse, answer);
    }

    dm::tests::LogCapture logs;
    Drops drops;
    // Grows over a whole test and is not cleared between starts, so the checks on its size count
    // all entries so far.
    std::vector<Quillmere::Core::ILGameState> states;
};

// Three starts share one gateway: chapter 1, the tutorial and an answer with an unknown chapter.
// The first two each add one game state; the third must add none.
TEST_F(BreakthroughBattle, AStartAnswerBecomesTheBattleEntryWithTheFurthestChapterAfterTheAnswer)
{
    InProcessGateway gateway;
    System().Destroy();  // the handlers belong to the connection made above
    System().Init();
    Reach(1, 2);
    int started = 0;
    // The arguments are the hard-model flag, the chapter number, the tutorial flag and a callback,
    // which has run once by the time the answer is handled.
    ILBreakthroughBattle::StartBattle(false, 1, false, [&] { ++started; });
    gateway.Pump();
    Msg::GCxStartCheckPointRequest sent;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxStartCheckPointRequest), sent));
    EXPECT_EQ(sent.CheckPointType(), 1);
    EXPECT_EQ(sent.ChapterNum(), 1);
    EXPECT_TRUE(states.empty()) << "nothing is entered before the answer";

    AnswerStart(gateway, 1, 2);
    EXPECT_EQ(started, 1);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], Quillmere::Core::ILGameState::Battle);
    const ILBattleEntry& entry = ILBattleEntry::Current();
    EXPECT_EQ(entry.matchType, ILBreakthroughBattle::kBreakthrough);
    EXPECT_EQ(entry.roomId, "room-9");
    EXPECT_EQ(entry.participants.size(), 1u);
    // The pve member is a variant, and get_if gives null when it holds another battle kind, so the
    // pointer is asserted before it is read.
    const auto* info = std::get_if<GamePlay::World::BreakthroughStaticInfo>(&entry.pve);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->chapterID, 1);
    EXPECT_FALSE(info->isDifficulty);
    // Login put the furthest chapter at number 1, which is ID 1. The answer's record raises it to
    // number 2, which the table maps to ID 7. A 1 here would mean that the entry was built before
    // the record was applied.
    EXPECT_EQ(info->maxChapterId, 7) << "the furthest chapter as the start answer's record has it";
    EXPECT_EQ(info->randomSeed, 77);
    EXPECT_EQ(info->winTotal, 4);
    EXPECT_EQ(Quillmere::UI::ILBattleSystem::Instance()->battleMatchType,
              ILBreakthroughBattle::kBreakthrough);
    // Handling the start answer sends a battle-begin log of its own, and it takes another pump
    // before the gateway can show it.
    gateway.Pump();
    Msg::GCxCombatBeginLogRequest log;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxCombatBeginLogRequest), log));
    EXPECT_EQ(log.PveType(), 3);
    EXPECT_EQ(log.ChapterNum(), 1);

    // The tutorial: chapter 0 in the normal model, played as its own match type.
    ILBreakthroughBattle::StartBattle(false, 0, true);
    gateway.Pump();
    Msg::GCxStartCheckPointRequest tutorial;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxStartCheckPointRequest), tutorial));
    EXPECT_EQ(tutorial.ChapterNum(), 0);
    EXPECT_EQ(tutorial.CheckPointType(), 1);
    AnswerStart(gateway, 0, 2);
    EXPECT_EQ(ILBattleEntry::Current().matchType, ILBreakthroughBattle::kBreakthroughTutorial);

    // An answer naming a chapter the tables lack enters nothing.
    ILBattleEntry::Current().Clear();
    ILBreakthroughBattle::StartBattle(false, 1, false);
    gateway.Pump();
    AnswerStart(gateway, 42, 2);
    // The two states are those of the earlier starts. The entry was cleared just before this
    // start, so an empty participant list shows that the answer wrote nothing into it.
    EXPECT_EQ(states.size(), 2u);
    EXPECT_TRUE(ILBattleEntry::Current().participants.empty());
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, "chapter 42"));
}

// The cost is 5 of resource 23, from the Const row. A balance of 5 meets it exactly and sends one
// request; a balance of 4 sends none and runs the failure callback once.
TEST_F(BreakthroughBattle, TheHallButtonStartsWithStaminaEqualToTheCostAndNotWithOneLess)
{
    InProcessGateway gateway;
    Reach(2, 1);
    // This form of StartBattle takes no chapter, so the one to play is chosen beforehand.
    System().SetCurChapter(false, System().GetChapterByNum(1));
    const struct
    {
        std::int64_t stamina;
        bool sent;
    } cases[] = {{5, true}, {4, false}};
    for (const auto& c : cases)
    {
        // Requests pile up in the gateway; without this the first case's request would still be
        // counted in the second, which expects none.
        gateway.ClearRequests();
        Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(23, c.stamina);
        int failed = 0;
        ILBreakthroughBattle::StartBattle({}, [&] { ++failed; });
        gateway.Pump();
        EXPECT_EQ(gateway.CountOf(ILMessageID::GCxStartCheckPointRequest), c.sent ? 1u : 0u) << c.stamina;
        EXPECT_EQ(failed, c.sent ? 0 : 1) << c.stamina;
    }
}

TEST_F(BreakthroughBattle, FiltrationKeepsTheChaptersSkillSeriesAndALevelTheTablesLackIsNamed)
{
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, "chapter 7 lists level 299"))
        << "a level the tables lack is named once the chapters are read";
    PlayerStaticData data;
    data.skillSeries = {1, 2, 3, 4};
    // The filter takes a chapter ID. Chapter 1 allows series 1 and 3, so 1, 2, 3, 4 becomes 1, 3
    // in the same order. Chapter 7 has no list and 404 is no chapter; both leave the player's
    // series as they were.
    ILBreakthroughBattle::FiltrationSkills(1, data);
    EXPECT_EQ(data.skillSeries, (std::vector<std::int32_t>{1, 3}));
    data.skillSeries = {1, 2};
    ILBreakthroughBattle::FiltrationSkills(7, data);
    EXPECT_EQ(data.skillSeries, (std::vector<std::int32_t>{1, 2}));
    ILBreakthroughBattle::FiltrationSkills(404, data);
    EXPECT_EQ(data.skillSeries, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(BreakthroughBattle, ASweepShowsEveryLevelWonAndTheDoublesApplyBeforeTheirCallbacks)
{
    InProcessGateway gateway;
    System().Destroy();
    System().Init();
    Reach(2, 1);
    ILBreakthroughMsg::RequestCleanOut(1, nullptr);
    gateway.Pump();
    EXPECT_EQ(gateway.CountOf(ILMessageID::GCxCleanOutCheckPointRequest), 0u) << "no chapter, nothing sent";

    Quillmere::UI::ILSweepResult shown;
    int sweeps = 0;
    ILBreakthroughMsg::RequestCleanOut(1, System().GetChapterByNum(1),
                                       [&](const Quillmere::UI::ILSweepResult& r)
                                       {
                                           shown = r;
                                           ++sweeps;
                                       });
    gateway.Pump();
    Msg::GCxCleanOutCheckPointRequest sweep;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxCleanOutCheckPointRequest), sweep));
    EXPECT_EQ(sweep.ChapterNum(), 1);
    Msg::GCxCleanOutCheckPointResponse answer;
    auto& item = answer.MutableRewardUnit().Items().emplace_back();
    item.SetItemID(85);
    item.SetItemchangeNum(100);
    item.SetItemNum(100);
    gateway.Answer(gateway.Last(ILMessageID::GCxCleanOutCheckPointRequest),
                   ILMessageID::GCxCleanOutCheckPointResponse, answer);
    EXPECT_EQ(sweeps, 1);
    // The answer holds a reward but no level count; 2 is the length of chapter 1's level list, 101
    // and 102.
    EXPECT_EQ(shown.levels, 2);
    EXPECT_EQ(shown.rows.size(), 1u);
    EXPECT_EQ(drops.applied, 1);
    // The remembered furthest chapter is 2, as Reach set it, and not the swept chapter 1.
    EXPECT_EQ(System().lastBreakthroughMaxChapter, 2);

    // 631 applies the doubled reward and the record before its callback; a refused 312 reports its code.
    int doubled = 0;
    std::int32_t refused = 0;
    // The callback copies the drop count at the moment it runs. It reads 2 if the reward was
    // applied first and would read 1 if the callback came first.
    ILBreakthroughMsg::RequestBattleFreeAward([&] { doubled = drops.applied; },
                                              [&](std::int32_t code) { refused = code; });
    gateway.Pump();
    Msg::GCxReceiveBattleAwardOfCheckPointResponse award;
    award.MutableRewardUnit();
    Fill(award.MutableChangeInfo(), 2, 1);
    gateway.Answer(gateway.Last(ILMessageID::GCxCheckPointFreeDoubleBonusRequest),
                   ILMessageID::GCxReceiveBattleAwardOfCheckPointResponse, award);
    EXPECT_EQ(doubled, 2);
    // The answer below carries code 4, so the success callback must not raise doubled. The refused
    // reward is not applied either: the drop count is 2 before it and 3 after the later push.
    ILBreakthroughMsg::RequestBattleAward([&] { ++doubled; }, [&](std::int32_t code) { refused = code; });
    gateway.Pump();
    gateway.Answer(gateway.Last(ILMessageID::GCxReceiveBattleAwardOfCheckPointRequest),
                   ILMessageID::GCxReceiveBattleAwardOfCheckPointResponse, award, 4);
    EXPECT_EQ(refused, 4);
    EXPECT_EQ(doubled, 2);

    // The advert's doubled reward is applied and announced with no window open.
    int announced = 0;
    // The token is kept because unsubscribing needs the same one. The handler refers to a local
    // variable, so it must be removed before the test returns; the checks in between are EXPECTs,
    // which do not return early.
    const auto token = Quillmere::Core::EventsManager::EventHandler::From(
        this, [&announced](Quillmere::Core::EventData&) { ++announced; });
    Quillmere::Core::EventsManager::Subscrib(ILBreakthroughMsg::RECEIVE_BREAKTHROUGH_BATTLE_RESULT_AD_EVENT,
                                             token);
    Msg::GCxBattleAwardOfCheckPointChangeEvent push;
    push.MutableRewardUnit();
    Fill(push.MutableChangeInfo(), 2, 1);
    gateway.Push(ILMessageID::GCxBattleAwardOfCheckPointChangeEvent, push);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(drops.applied, 3);
    Quillmere::Core::EventsManager::UnSubscrib(ILBreakthroughMsg::RECEIVE_BREAKTHROUGH_BATTLE_RESULT_AD_EVENT,
                                               token);
}

// Back in the hall after a verified campaign result: the chapter the battle just opened becomes current.
TEST_F(BreakthroughBattle, TheHallSelectsTheChapterAVictoryJustOpenedAndClearsTheResultOnce)
{
    struct Case
    {
        const char* what;
        bool verified;
        int reachedBefore;  // the furthest chapter before the battle
        int current;        // the chapter chosen when the battle started
        int reachedNow;     // the furthest chapter the result applied
        int shownAfter;     // the current chapter's number afterwards
        bool newSign;       // the shown chapter is marked new
    };
    // The jump needs both a verified result and a furthest chapter that rose. The second row alone
    // has both, going from 1 to 2; the third stays at 2 and the fourth at 1.
    const Case cases[] = {
        {"no verified result", false, 1, 1, 2, 1, false},
        {"the victory opened the next chapter", true, 1, 1, 2, 2, true},
        {"a chapter already open was played", true, 2, 1, 2, 1, false},
        {"a lost battle opens nothing", true, 1, 1, 1, 1, false},
    };
    auto& battle = *Quillmere::UI::ILBattleSystem::Instance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Reach(c.reachedNow, 1);
        System().SetCurChapter(false, System().GetChapterByNum(c.current));
        // The second case leaves its opened chapter marked new, so the mark is removed before each
        // case. This call takes an ID, and 7 is the chapter that GetChapterByNum knows as 2.
        System().ClearNewSign(false, 7);
        System().lastBreakthroughMaxChapter = c.reachedBefore;
        battle.breakthroughResult = c.verified;

        ILBreakthroughBattle::RefreshBattleVictoryJump();

        const ILChapterCfg* shown = System().GetCurChapter(false);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->sort, c.shownAfter);
        EXPECT_EQ(System().IsNewSign(false, shown->ID), c.newSign);
        EXPECT_FALSE(battle.breakthroughResult) << "the result is used once";
        // A verified result also uses up the remembered chapter, which goes back to 0 whether or
        // not a chapter was opened. Without one it stays for a later call.
        EXPECT_EQ(System().lastBreakthroughMaxChapter, c.verified ? 0 : c.reachedBefore);
    }

    // Without a progress record the result waits for the next unfreeze.
    System().Destroy();
    battle.breakthroughResult = true;
    ILBreakthroughBattle::RefreshBattleVictoryJump();
    EXPECT_TRUE(battle.breakthroughResult);
    battle.breakthroughResult = false;
}

}  // namespace
