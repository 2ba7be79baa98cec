/*
 * Feeds the battle service hand-made record blocks, award and verification messages and a clock
 * moved by hand, then checks the reports it builds and when it opens a window, gives up or quits.
 * A battle's end starts a wait for the server; the matching message or the time-out ends it. The
 * service is a singleton with static hooks, so state runs on from one step of a test to the next,
 * and the hooks count calls in place of real windows. Hooks that capture a fixture or a local must
 * be cleared before it goes.
 */
#include "core/time/TimeManager.h"
#include "core/time/TimeUtility.h"

#include "net/frame/NetworkMessage.h"

#include "battle/match/BreakthroughMatch.h"

#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <gtest/gtest.h>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ILBattleSystem;

// The smallest tables these tests need. Score type 24 is the resource type that Award sends, the
// time-out of 15 s is the one the waiting test steps across, and the hero and level rows match the
// hero that SetUp hands in.
const std::map<std::string, std::string>& Tables()
{
    static const std::map<std::string, std::string> tables{
        {"Const",
         R"([{"ID": 1, "battleChestScoreType": 24, "waitResultTimeOut": 15, "waitResultTimeOutTip": 5}])"},
        {"Character", R"([{"ID": 1, "nameKey": "HERO_ASH", "enable": true, "properties": [[2, 1000]]}])"},
        {"CharacterLv", R"([{"ID": 1001, "heroId": 1, "lv": 1}])"},
    };
    return tables;
}

// A PvP record block: row 7, a victory for team 1, 4 kills, 2 deaths, two skills, two chosen skills.
std::vector<std::int32_t> Block(std::int32_t ultimate)
{
    // Slots not set here stay 0. The length of 128 matters as well: it is what bounds the reading
    // when a count inside the block is too large.
    std::vector<std::int32_t> b(128, 0);
    b[0] = 7;
    b[1] = 1;
    b[2] = 1;
    b[3] = 4;
    b[4] = 2;
    b[6] = 1;
    // Slot 18 is how often the ultimate was cast and slot 19 which one it was. An id of 0 or -1
    // means none, and the count of 3 is then dropped.
    b[18] = 3;
    b[19] = ultimate;
    // Slot 21 counts the skill ids that begin at slot 22, so with two of them the frame rate comes
    // at 24.
    b[21] = 2;
    b[22] = 1001;
    b[23] = 1002;
    b[24] = 15;  // fps
    // The count is in pairs of skill id and number: 1068 taken twice, then 1041 once.
    b[25] = 2;   // chosen skills
    b[26] = 1068;
    b[27] = 2;
    b[28] = 1041;
    b[29] = 1;
    return b;
}

// Runs the real service over small tables and one hero, with the time, the heroes' neighbours and
// the quit replaced. End, Award and Advance are the three inputs most of the waiting tests are
// built from.
class BattleResults : public ::testing::Test
{
protected:
    BattleResults() { logs.SilenceAll(); }
    void SetUp() override
    {
        // The static is compiled on the first SetUp and reused after that, while the loading is
        // repeated for each test.
        static const auto blob = dm::lobby::tables::testing::Content::Only("results", Tables()).Compile();
        dm::lobby::tables::testing::LoadLobby(blob);
        // The constants are read from the tables just loaded, so this can't come earlier. A failed
        // ASSERT in SetUp keeps the test body from running on missing constants.
        ASSERT_TRUE(ILConstCfg::Init().ok());
        dm::tests::BindQuietNeighbours();
        // Realtime starts at 0 to agree with now_, and timers left by an earlier test are dropped
        // before the service can start its own.
        TimeUtility::setRealtimeSinceStartup(0.0F);
        Quillmere::Core::TimeManager::Reset();
        Quillmere::UI::ILPlayerSystem::Instance()->GetPlayerInfo().RoleID = 100001;
        Quillmere::UI::ILCharacterSystem::Instance()->Init();
        Msg::SubCharacterInfo hero;
        hero.SetID(11);
        hero.SetModelID(1);
        hero.SetLevelId(1001);
        // The score of 40 is what an award is measured against: a new score of 70 is a change of
        // 30, and 50 is a change of 10.
        hero.SetDanScore(40);
        std::vector<Msg::SubCharacterInfo> list;
        list.push_back(std::move(hero));
        Quillmere::UI::ILCharacterSystem::Instance()->ReciveCharacterList(list, false);
        battle().Init();
        ILBattleSystem::quitMatch = [this] { ++quits; };
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is cleared before the resets run. The timers are
        // dropped last, so none started during the test or its teardown is left for the next one.
        ILBattleSystem::quitMatch = nullptr;
        dm::tests::ResetLobbySingletons();
        dm::tests::UnbindQuietNeighbours();
        Quillmere::Core::TimeManager::Reset();
    }
    static ILBattleSystem& battle() { return *ILBattleSystem::Instance(); }
    // Without a danScore the message has no hero at all, which is a different case from a hero
    // whose score is 0.
    static Drakmoor2::Network::NetworkMessage Award(std::optional<std::int32_t> danScore, std::int32_t points)
    {
        auto award = std::make_shared<Msg::GCxGameAwardEvent>();
        if (danScore)
        {
            auto& hero = award->MutableCharacterInfo();
            hero.SetID(11);
            hero.SetModelID(1);
            hero.SetLevelId(1001);
            hero.SetDanScore(*danScore);
        }
        auto& resource = award->MutableRewards().Resources().emplace_back();
        resource.SetType(24);
        // Both values get the same number, but the service goes by the new total: totals of 1 and
        // then 2 give a change of 1, although the second message states a change of 2.
        resource.SetChangeValue(points);
        resource.SetNewCurValue(points);
        Drakmoor2::Network::NetworkMessage message;
        message.MessageBody = award;
        return message;
    }
    void End()
    {
        Quillmere::Core::EventData end;
        end.intdatas = Block(0);
        battle().HandlerPvpBattleEndEvent(end);
    }
    void Advance(double seconds)
    {
        // The time adds up over calls, and one Tick follows each jump, so a timer that falls due
        // within the jump fires before Advance returns.
        now_ += seconds;
        TimeUtility::setRealtimeSinceStartup(static_cast<float>(now_));
        Quillmere::Core::TimeManager::Tick();
    }

    dm::tests::LogCapture logs;
    dm::tests::ScopedQuietHeroNeighbours heroes_;
    int quits = 0;
    double now_ = 0.0;
};

TEST_F(BattleResults, TheRecordBlockBecomesTheReportAndThePropertyLogGoesIntoTheFirstReportOnly)
{
    // The log is passed by reference and used up: the first report takes its entries and leaves
    // the optional empty, so the later calls with the same variable have none to send.
    std::optional<ILBattleSystem::PropertyLog> log =
        ILBattleSystem::PropertyLog{{"power", 741.0F}, {"hp", 1001.0F}};
    const auto first = ILBattleSystem::MakeGameResultRequest(Block(1205), 100001, log);
    ASSERT_EQ(first.Roles().size(), 1U);
    EXPECT_EQ(first.GameModelId(), 7);
    EXPECT_EQ(first.Roles()[0].RoleId(), 100001);
    EXPECT_EQ(first.Roles()[0].KillCaused(), 4) << "kills";
    EXPECT_EQ(first.Roles()[0].KillSuffer(), 2) << "deaths";
    const Msg::SubPvpEndLog* end = first.PvpEndLog();
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->IsFinishBattle());
    EXPECT_TRUE(end->IsMvp());
    // The mode goes out twice, as the number 7 in the request and as text in the end log.
    EXPECT_EQ(end->GameModeId(), "7");
    EXPECT_EQ(end->Skills(), (std::vector<std::int32_t>{1001, 1002}));
    EXPECT_EQ(end->Fps(), 15);
    ASSERT_EQ(end->UltimateSkillCount().size(), 1U);
    EXPECT_EQ(end->UltimateSkillCount()[0].Id(), 1205);
    EXPECT_EQ(end->UltimateSkillCount()[0].Count(), 3);
    ASSERT_EQ(end->AcquireSkillCount().size(), 2U);
    EXPECT_EQ(end->AcquireSkillCount()[1].Id(), 1041);
    ASSERT_EQ(end->CombatPowerDetails().size(), 2U);
    EXPECT_EQ(end->CombatPowerDetails()[0].PropertyName(), "power");
    EXPECT_FALSE(log.has_value());

    for (std::int32_t none : {0, -1})
    {
        // The block still holds a cast count of 3, so it is the id alone that keeps the ultimate
        // out. The role is now 5 instead of the player's 100001, and the MVP mark is off.
        const auto later = ILBattleSystem::MakeGameResultRequest(Block(none), 5, log);
        EXPECT_TRUE(later.PvpEndLog()->UltimateSkillCount().empty()) << none;
        EXPECT_TRUE(later.PvpEndLog()->CombatPowerDetails().empty());
        EXPECT_FALSE(later.PvpEndLog()->IsMvp());
    }
    // A block whose counts run past its end is read up to its end only.
    std::vector<std::int32_t> broken = Block(0);
    // The ids begin at slot 22 of 128, so a count of 1000 is cut to 128 - 22 = 106.
    broken[21] = 1000;
    EXPECT_EQ(ILBattleSystem::MakeGameResultRequest(broken, 0, log).PvpEndLog()->Skills().size(), 106U);
}

TEST_F(BattleResults, TheAwardOpensTheWindowWhicheverComesLastAndANewReportForgetsAnOldAward)
{
    int opened = 0;
    End();
    // Emptied first, so that finding it set after the result event shows that this event set it.
    battle().waiGameAwaredCall = nullptr;
    // The result event first: the opening waits for the award.
    Quillmere::Core::EventData result;
    battle().HandlerResultEvent(result);
    ASSERT_TRUE(battle().waiGameAwaredCall);
    // A counter takes the place of the real opening, so the test needs no window and can tell that
    // the award made the call once.
    battle().waiGameAwaredCall = [&opened] { ++opened; };
    battle().HandleGameAwardMsg(Award(70, 1));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(battle().changeTrophy, 30);
    EXPECT_EQ(battle().changeBattleChest, 1);
    EXPECT_FALSE(battle().watServerBattleResult);
    ASSERT_TRUE(battle().gameAwared);

    // The next match's report clears the held award: its result event waits for its own.
    End();
    // If the old award were still held, the next result event would take it for its own and open
    // the window with the last match's numbers.
    EXPECT_FALSE(battle().gameAwared);
    EXPECT_EQ(battle().changeTrophy, 0);
    battle().HandlerResultEvent(result);
    EXPECT_TRUE(battle().waiGameAwaredCall);

    // An award without a hero keeps the trophy change and still counts the chest points.
    battle().waiGameAwaredCall = nullptr;
    // The 5 is a marker: no award here would produce it, so finding it again shows that the field
    // was not touched.
    battle().changeTrophy = 5;
    battle().HandleGameAwardMsg(Award(std::nullopt, 2));
    EXPECT_EQ(battle().changeTrophy, 5);
    EXPECT_EQ(battle().changeBattleChest, 1) << "the score went from 1 to 2";
}

TEST_F(BattleResults, NoAwardInTimeGivesUpTheWaitAtTheBoxAndALateAwardOpensNoWindowUnderIt)
{
    End();
    EXPECT_TRUE(battle().watServerBattleResult);
    // The limit is 15 s: at 14 s the wait still holds, and the next step to 16 s is past it.
    Advance(14.0);
    EXPECT_TRUE(battle().watServerBattleResult);
    Advance(2.0);
    EXPECT_FALSE(battle().watServerBattleResult) << "given up when the box opens";
    EXPECT_EQ(battle().returnMessage, "WAIT_RESULT_TIMEOUT");
    int opened = 0;
    // The opening is bound after the wait was given up, so the count staying at 0 shows that the
    // late award does not run it.
    battle().waiGameAwaredCall = [&opened] { ++opened; };
    battle().HandleGameAwardMsg(Award(50, 1));
    EXPECT_EQ(opened, 0);
    // The new score of 50 against the hero's 40 gives 10, so a late award still updates the
    // numbers.
    EXPECT_EQ(battle().changeTrophy, 10) << "the award still counts";
    EXPECT_EQ(quits, 0) << "the box's button quits, not the time-out";
    // The box's button is the way out.
    battle().QuitMatch();
    EXPECT_EQ(quits, 1);
}

// A PvE record block: 95 s, 2 pauses, 3 kills, an ultimate cast twice, two skills.
std::vector<std::int32_t> PveBlock(std::int32_t ultimate)
{
    // The length is 21: the ids begin at slot 17, two are filled in, and the last two slots stay
    // 0. The skill-count check below depends on this length.
    std::vector<std::int32_t> b(18 + 2 + 1, 0);
    b[0] = 95;
    b[1] = 2;
    b[2] = 7;
    b[3] = 3;
    b[4] = 1200;
    b[10] = 40;
    // As in the PvP block, a cast count is followed by the ultimate's id, here in slots 13 and 14.
    b[13] = 2;
    b[14] = ultimate;
    b[15] = 300;
    b[16] = 2;
    b[17] = 1001;
    b[18] = 1002;
    return b;
}

TEST_F(BattleResults, ThePveRecordBlockBecomesTheEndLogWithThePropertyLogInTheFirstOnly)
{
    std::optional<ILBattleSystem::PropertyLog> log = ILBattleSystem::PropertyLog{{"power", 741.0F}};
    const auto first = ILBattleSystem::MakePveEndLog(PveBlock(1205), log);
    EXPECT_EQ(first->BattlePlayDuration(), 95);
    EXPECT_EQ(first->PauseCount(), 2);
    EXPECT_EQ(first->PauseDuration(), 7);
    EXPECT_EQ(first->Kills(), 3);
    EXPECT_EQ(first->Damage(), 1200);
    EXPECT_EQ(first->Hp(), 40);
    EXPECT_EQ(first->SkillDamage(), 300);
    EXPECT_EQ(first->Skills(), (std::vector<std::int32_t>{1001, 1002}));
    ASSERT_EQ(first->UltimateSkillCount().size(), 1U);
    EXPECT_EQ(first->UltimateSkillCount()[0].Id(), 1205);
    EXPECT_EQ(first->UltimateSkillCount()[0].Count(), 2);
    ASSERT_EQ(first->CombatPowerDetails().size(), 1U);
    EXPECT_FALSE(log.has_value());
    for (std::int32_t none : {0, -1})
    {
        const auto later = ILBattleSystem::MakePveEndLog(PveBlock(none), log);
        EXPECT_TRUE(later->UltimateSkillCount().empty()) << "no ultimate " << none;
        EXPECT_TRUE(later->CombatPowerDetails().empty());
    }
    // A skill count past the block's end is read up to its end only; a short block reads zeros.
    std::vector<std::int32_t> broken = PveBlock(0);
    // From slot 17 to the end of 21 slots there are 4 values, so a count of 500 gives 4 skills:
    // 1001, 1002 and two zeros.
    broken[16] = 500;
    EXPECT_EQ(ILBattleSystem::MakePveEndLog(broken, log)->Skills().size(), 4U);
    EXPECT_EQ(ILBattleSystem::MakePveEndLog({}, log)->Kills(), 0);
}

TEST_F(BattleResults, TheBreakthroughRequestCarriesTheWheelItemsAndBothVerificationListsInOrder)
{
    Quillmere::Core::EventData ev;
    // The level number travels on its own in intdata, while the record block in intdatas becomes
    // the end log inside the request.
    ev.intdata = 3;
    ev.intdatas = PveBlock(0);
    auto events = std::make_shared<GamePlay::World::VerifyList>();
    auto info = std::make_shared<GamePlay::VerifyInfo>();
    info->VerifyId = 9;
    // Each pair is an item id and its number. Two different ids are used so that a swapped order
    // would show.
    info->items.push_back(std::make_shared<Quillmere::Core::IntIntKeyValue>(85, 4));
    info->items.push_back(std::make_shared<Quillmere::Core::IntIntKeyValue>(86, 1));
    events->push_back(info);
    auto wheel = std::make_shared<GamePlay::World::ItemList>(GamePlay::World::ItemList{{1001, 2}});
    // The monster list is of another type: absent.
    ev.datas = {events, std::string("not a list"), wheel};
    // An empty log is allowed: the end log is still built from the block, without property
    // details.
    std::optional<ILBattleSystem::PropertyLog> log;
    const auto request = ILBattleSystem::MakeVerifyRequest(ev, log);
    EXPECT_EQ(request.PassMaxLevelNum(), 3);
    ASSERT_EQ(request.SubItem().size(), 1U);
    EXPECT_EQ(request.SubItem()[0].ItemID(), 1001);
    EXPECT_EQ(request.SubItem()[0].ItemchangeNum(), 2);
    ASSERT_EQ(request.VerifyEvents().size(), 1U);
    EXPECT_EQ(request.VerifyEvents()[0].VerifyId(), 9);
    ASSERT_EQ(request.VerifyEvents()[0].DropItems().size(), 2U);
    EXPECT_EQ(request.VerifyEvents()[0].DropItems()[1].ItemID(), 86);
    EXPECT_TRUE(request.VerifyMonsters().empty());
    ASSERT_NE(request.PveEndLog(), nullptr);
    EXPECT_EQ(request.PveEndLog()->Kills(), 3);
}

TEST_F(BattleResults, TheVerificationPushEndsTheWaitAndOpensTheBoundWindowOrQuitsAndAFailureShowsTheBox)
{
    Quillmere::Core::EventData ev;
    ev.intdatas = PveBlock(0);
    // The chapter number differs with the outcome, 3 when verified and 2 when not, so the list of
    // checkpoints shows which pushes were passed on and in what order.
    const auto push = [](bool verified)
    {
        auto body = std::make_shared<Msg::GCxVerifyResultsOfCheckPointEvent>();
        body->SetVerifySuccess(verified);
        body->SetHeroTrialId(4);
        body->MutableChangeInfo().SetMaxChapterNum(verified ? 3 : 2);
        Drakmoor2::Network::NetworkMessage message;
        message.MessageBody = body;
        return message;
    };
    int shown = 0;
    ILBattleSystem::showBreakthroughResult = [&shown](const Msg::GCxVerifyResultsOfCheckPointEvent&)
    { ++shown; };
    // The checkpoint the push carries goes on to the chapters, verified or not.
    std::vector<std::int32_t> checkpoints;
    ILBattleSystem::checkPointChanged = [&checkpoints](const Msg::SubRoleCheckPointInfo* info)
    { checkpoints.push_back(info != nullptr ? info->MaxChapterNum() : -1); };
    battle().HandlerBreakthroughResultEvent(ev);
    EXPECT_TRUE(battle().watServerBattleResult);
    // An award is a valid message of the wrong class for this handler: it must neither end the
    // wait nor report a checkpoint.
    Drakmoor2::Network::NetworkMessage other;
    other.MessageBody = std::make_shared<Msg::GCxGameAwardEvent>();
    battle().HandleVerifyResultsMsg(other);
    EXPECT_TRUE(battle().watServerBattleResult) << "another class is ignored";
    EXPECT_TRUE(checkpoints.empty());
    battle().HandleVerifyResultsMsg(push(true));
    EXPECT_FALSE(battle().watServerBattleResult);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(quits, 0) << "the window's close quits";
    EXPECT_TRUE(battle().breakthroughResult);
    EXPECT_EQ(battle().bt_heroTrial_id, 4);

    // No window bound: the match ends at once; a failed verification shows the box instead.
    ILBattleSystem::showBreakthroughResult = nullptr;
    // Each push ends the wait, so a new result event is needed before the next one can have an
    // effect.
    battle().HandlerBreakthroughResultEvent(ev);
    battle().HandleVerifyResultsMsg(push(true));
    EXPECT_EQ(quits, 1);
    battle().HandlerBreakthroughResultEvent(ev);
    battle().HandleVerifyResultsMsg(push(false));
    EXPECT_FALSE(battle().watServerBattleResult);
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Warning, "did not verify the breakthrough"));
    // One entry for each of the three pushes that met a wait, the failed one included; the message
    // of another class added none.
    EXPECT_EQ(checkpoints, (std::vector<std::int32_t>{3, 3, 2}));
    // A push after the wait was given up opens nothing.
    battle().HandleVerifyResultsMsg(push(true));
    EXPECT_EQ(quits, 1);
    // The hook holds a reference to the local list, and TearDown clears just the quit hook, so it
    // has to be released here.
    ILBattleSystem::checkPointChanged = nullptr;
}

}  // namespace
