/*
 * Tests the battle chest slots against three controlled inputs: the server's record given through
 * Record, the points read through the chestScore hook, and a server clock held at kNow. The
 * fixture loads a small constant table before the system starts, since the point price, the
 * opening cap and the cumulative thresholds come from it. The tests then read the slot states, the
 * red dot and the number of scheduled refreshes.
 */
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"

#include "lobby/chest/ILBattleChestSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <gtest/gtest.h>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::BattleChestState;
using Quillmere::UI::ILBattleChestSystem;

// A fixed server time in milliseconds; the times in the records are offsets from it, so the
// countdown texts come out exact.
constexpr std::int64_t kNow = 1'800'000'000'000;

// A chest costs 100 points, ten may be opened in a cycle, and the cumulative chests are reached at
// 3 and 6 openings. The expected values in the tests follow from these numbers.
const std::map<std::string, std::string>& Tables()
{
    static const std::map<std::string, std::string> tables{
        {"Const", R"([{"ID": 1, "openBattleChestNeedScoreNum": 100, "openBattleChestMaxTimes": 10,
            "battleChestCumulativeChestNeedOpenBoxNums": [3, 6], "battleChestRemoveCDLimitForOnceCycle": 2}])"},
    };
    return tables;
}

class BattleChests : public ::testing::Test
{
protected:
    BattleChests() { logs.SilenceAll(); }
    void SetUp() override
    {
        // Compiled once, on the first test, and loaded again for each later one.
        static const auto blob = dm::lobby::tables::testing::Content::Only("chests", Tables()).Compile();
        dm::lobby::tables::testing::LoadLobby(blob);
        ASSERT_TRUE(ILConstCfg::Init().ok());
        Drakmoor2::Tools::TimeTool::setServerMillisec(kNow);
        // The hook reads the fixture's score when it is called, so a test can change the points at
        // any time. It captures this fixture, which is why TearDown clears it.
        ILBattleChestSystem::chestScore = [this] { return score; };
        chests().Init();
    }
    void TearDown() override
    {
        dm::tests::ResetLobbySingletons();
        ILBattleChestSystem::chestScore = nullptr;
        // Entries left in the ticker would be added to the PendingCount of the next test.
        TimeStampTicker::Destroy();
        Drakmoor2::Tools::TimeTool::setServerMillisec(0);
    }
    static ILBattleChestSystem& chests() { return *ILBattleChestSystem::Instance(); }
    // The defaults put the next chest 61 seconds ahead and the refresh one hour ahead, which read
    // as "00:01:01" and "01:00:00" in the status text.
    static void Record(std::vector<std::int32_t> held, std::int32_t opened,
                       std::vector<std::int32_t> cumulativeOpened = {}, std::int64_t next = kNow + 61'000,
                       std::int64_t refresh = kNow + 3'600'000)
    {
        auto info = std::make_shared<Msg::BattleChestInfo>();
        info->BattleChestIds() = std::move(held);
        info->SetOpendChestNum(opened);
        info->OpenCumulativeChestIndexs() = std::move(cumulativeOpened);
        info->SetGetNextChestTime(next);
        info->SetRefreshChestTime(refresh);
        chests().SetBattleChestInfo(info);
    }
    std::vector<BattleChestState> States()
    {
        std::vector<BattleChestState> s;
        for (int i = 0; i < ILBattleChestSystem::SHOWCHESTCOUNT; ++i)
        {
            s.push_back(chests().GetBattleChestState(i).state);
        }
        return s;
    }

    dm::tests::LogCapture logs;
    std::int32_t score = 0;
};

TEST_F(BattleChests, SlotsShareTheScoreAndFreeSlotsFollowTheOpeningCap)
{
    using S = BattleChestState;
    // Points are handed out from the first slot on: 250 gives 100, 100 and 50. Free slots depend
    // on the cap less the opened and the held chests: with 9 opened and none held one is left, so
    // the first slot counts down and the rest are empty; with 8 opened and 2 held none is left.
    struct Case
    {
        const char* name;
        std::int32_t score;
        std::vector<std::int32_t> held;
        std::int32_t opened;
        std::vector<S> states;
        std::vector<std::int32_t> shown;
        std::string status;
    };
    const Case cases[] = {
        {"250 points over three chests",
         250,
         {1, 2, 3},
         0,
         {S::Open, S::Open, S::NoOpen, S::CD},
         {100, 100, 50, 0},
         "100/100"},
        {"no points, two chests",
         0,
         {1, 2},
         0,
         {S::NoOpen, S::NoOpen, S::CD, S::Wait},
         {0, 0, 0, 0},
         "0/100"},
        {"one opening left, none held",
         0,
         {},
         9,
         {S::CD, S::empty, S::empty, S::empty},
         {0, 0, 0, 0},
         "00:01:01"},
        {"the cap reached", 0, {}, 10, {S::empty, S::empty, S::empty, S::empty}, {0, 0, 0, 0}, "01:00:00"},
        {"held chests count toward the cap",
         0,
         {1, 2},
         8,
         {S::NoOpen, S::NoOpen, S::empty, S::empty},
         {0, 0, 0, 0},
         "0/100"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The score is set before the record, because a new score by itself is not counted until
        // an update is flagged, as the next test shows.
        score = c.score;
        Record(c.held, c.opened);
        EXPECT_EQ(States(), c.states);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(chests().GetShowIntegralItemNum(i), c.shown[static_cast<std::size_t>(i)]) << i;
        }
        EXPECT_EQ(chests().GetFirstChestShowStatus(), c.status);
    }
    Record({}, 0, {}, kNow - 5000);
    EXPECT_EQ(chests().GetFirstChestShowStatus(), "00:00:00") << "a time passed is no negative time";
}

TEST_F(BattleChests, ScoreChangesRecountOnTheNextQueryAndTheRedDotSeesReachedCumulativeChests)
{
    // With no points the held chest can't be opened, so the red dot here can come from the
    // cumulative chests alone.
    Record({1}, 3);
    EXPECT_TRUE(chests().GetBattleChestRedPointState()) << "cumulative chest 0 reached at 3";
    Record({1}, 6, {0});
    EXPECT_TRUE(chests().GetBattleChestRedPointState()) << "chest 1 reached, though chest 0 is opened";
    Record({1}, 6, {0, 1});
    EXPECT_FALSE(chests().GetBattleChestRedPointState());
    score = 100;
    EXPECT_FALSE(chests().GetBattleChestRedPointState()) << "no inventory change heard yet";
    // The counted points are kept between queries; this flag makes the next query count them
    // again, and 100 points then open the held chest.
    chests().isUpdate = true;
    EXPECT_TRUE(chests().GetBattleChestRedPointState());
    EXPECT_EQ(chests().GetResidueItemCount(), 2);
}

TEST_F(BattleChests, ARefreshIsScheduledOnlyForARefreshTimeLessThanASecondPast)
{
    // The next-chest time is kNow in all three records, so the refresh time is what differs: 500
    // ms past schedules an entry, 1500 ms past does not, and a minute ahead does.
    Record({}, 0, {}, kNow, kNow - 500);
    EXPECT_EQ(TimeStampTicker::PendingCount(), 1U);
    // The ticker keeps cancelled entries until its next pass: only new entries are counted here.
    Record({}, 0, {}, kNow, kNow - 1500);
    EXPECT_EQ(TimeStampTicker::PendingCount(), 1U) << "an old refresh time starts no loop of requests";
    Record({}, 0, {}, kNow, kNow + 60'000);
    EXPECT_EQ(TimeStampTicker::PendingCount(), 2U);
}

}  // namespace
