/*
 * Drives the league system through a fake gateway and fake windows, and checks the state it
 * derives from two inputs: the trophy balance and the list of claimed reward ids. The fixture
 * helpers feed those inputs, one by setting the currency and publishing the change event, the
 * other by answering an info request. The tests then read the dan, the reward indices, the badge
 * count and the condition hooks from shared singletons, so the fixture initialises the league
 * before each test and destroys it afterwards.
 */
#include "core/events/EventsManager.h"

#include "lobby/base/unlock/ConditionFacts.h"
#include "lobby/league/ILLeagueMsg.h"
#include "lobby/league/ILLeagueReddot.h"
#include "lobby/league/ILLeagueSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILInventoryNeighbours.h"
#include "tests/lobby/drawlotto/LottoFixture.h"
#include "tests/lobby/shop/ShopFixture.h"

#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

namespace dm::tests::lotto
{
namespace
{

using Quillmere::UI::ILLeagueMsg;
using Quillmere::UI::ILLeagueSystem;

constexpr std::int32_t kTrophyType = 17;

ILLeagueSystem& League()
{
    return *ILLeagueSystem::Instance();
}

// The sample tables: dans at 0, 100, 300 and 600 trophies; trophy rewards 1, 2, 3 at 50, 100 and 300
// (2000 gold, 30 diamonds, a hero); hero league levels at 0, 50, 150 and 400.
class LeagueState : public LottoTest
{
protected:
    void SetUp() override
    {
        LottoTest::SetUp();
        Quillmere::UI::ILInventoryNeighbours::Bind(&windows);
        League().Init();
    }
    void TearDown() override
    {
        ILLeagueSystem::Instance()->Destroy();
        LottoTest::TearDown();
    }
    // Sets the balance to count rather than adding to it, so successive calls replace each other.
    // The event is published after the balance changes, so listeners read the new value.
    static void Trophies(std::int64_t count)
    {
        Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(kTrophyType, count);
        Quillmere::Core::EventsManager::Publish("ItemResourceDataChange");
    }
    // Replaces the claimed list with ids. The request must be sent and pumped first, because
    // Answer needs a pending 394 message to reply to with 395.
    void Claimed(const std::vector<std::int32_t>& ids)
    {
        ILLeagueMsg::GetTrophyInfo({});
        gateway->Pump();
        Msg::GCxGetTrophyRewardInfoResponse info;
        info.TrophyRewardList() = ids;
        info.SetRoleHistoryMaxTrophy(900);
        gateway->Answer(gateway->Last(394), 395, info);
    }

    dm::tests::shop::FakeLobby windows;
};

TEST_F(LeagueState, TrophiesSetTheDanAndTheFirstClaimableAndLastReachedRewards)
{
    struct Case
    {
        std::int64_t trophies;
        std::vector<std::int32_t> claimed;
        std::int32_t dan;
        int firstIndex;
        int lastIndex;
    };
    // Indices are zero-based positions in the reward table, so reward id 1 is index 0, and -1
    // means none. The rows run in order on one league instance, so each must fully override the
    // previous one: after {1, 2}, the claimed list {2} makes index 0 claimable again.
    const std::vector<Case> cases{
        {0, {}, 1, -1, -1},       // below every reward
        {99, {}, 1, 0, 0},        // below the second dan
        {100, {}, 2, 0, 1},       // exactly at a dan's and a reward's value
        {100, {1}, 2, 1, 1},      // the first claimed: the next is first
        {100, {1, 2}, 2, -1, 1},  // everything reached is claimed
        {5000, {2}, 4, 0, 2},     // past the last dan and reward
    };
    for (const Case& c : cases)
    {
        Trophies(c.trophies);
        Claimed(c.claimed);
        EXPECT_EQ(League().dan, c.dan) << c.trophies;
        EXPECT_EQ(League().fires_can_get_reward_index, c.firstIndex) << c.trophies;
        EXPECT_EQ(League().last_reward_index, c.lastIndex) << c.trophies;
    }
    EXPECT_EQ(League().roleHistoryMaxTrophy, 900);
    // Trophies falling below every dan keep the dan as it was.
    Trophies(-5);
    EXPECT_EQ(League().dan, 4);
    EXPECT_FALSE(League().GotAllRewards());
    // The balance is still -5 here, so the result follows the claimed ids and not the trophies
    // held.
    Claimed({1, 2, 3});
    EXPECT_TRUE(League().GotAllRewards());
}

TEST_F(LeagueState, TheRoadsNeighboursAndTheHeroLeagueLevelsFollowTheirTables)
{
    EXPECT_EQ(League().GetPreTrophyRewardCfg(1), nullptr);
    ASSERT_NE(League().GetSufTrophyRewardCfg(3), nullptr);
    EXPECT_EQ(League().GetSufTrophyRewardCfg(3)->ID, 3) << "the last one's successor is itself";
    EXPECT_EQ(League().GetSufTrophyRewardCfg(99)->ID, 2) << "an unknown id stands at the start";
    // The lookup needs an exact starting value: 300 begins dan 3, while 301 lies inside that dan
    // and finds nothing.
    EXPECT_EQ(League().GetLevelCfgByBeginMedal(300)->ID, 3);
    EXPECT_EQ(League().GetLevelCfgByBeginMedal(301), nullptr);

    struct Hero
    {
        std::int32_t trophies;
        std::int32_t level;
        float progress;
    };
    // Progress is the share of the way from the current level's threshold to the next: 100 gives
    // (100 - 50) / (150 - 50) = 0.5. Below zero the level stays at 1 but progress goes negative,
    // -10 / 50 = -0.2. Past the last threshold it is 1.
    for (const Hero& hero : {Hero{-10, 1, -0.2f}, Hero{100, 2, 0.5f}, Hero{150, 3, 0.0f}, Hero{500, 4, 1.0f}})
    {
        EXPECT_EQ(ILLeagueSystem::GetCharacterLevelByTrophy(hero.trophies), hero.level) << hero.trophies;
        EXPECT_FLOAT_EQ(ILLeagueSystem::GetCharacterLevelProgress(hero.trophies), hero.progress)
            << hero.trophies;
    }
}

TEST_F(LeagueState, AClaimAddsItsIdsShowsItsRewardsAndTheBadgeCountsWhatIsLeft)
{
    // Held by reference so that it shows the count after the answer arrives; a copy would keep its
    // starting value.
    const int& claimed = Count("RECEIVE_LEAGUE_TROPHY_REWARD");
    Trophies(320);
    Claimed({});
    EXPECT_EQ(Quillmere::UI::ILLeagueBadge::Count(), 3);
    EXPECT_EQ(League().ClaimableIds(), (std::vector<std::int32_t>{1, 2, 3}));

    ILLeagueMsg::GetTrophyRewardOnKey({1, 2});
    gateway->Pump();
    Msg::GCxGetTrophyRewardRequest sent;
    ASSERT_TRUE(lobby::InProcessGateway::ReadBody(gateway->Last(396), sent));
    EXPECT_EQ(sent.RewardIds(), (std::vector<std::int32_t>{1, 2}));
    Msg::GCxGetTrophyRewardResponse answer;
    // Id 1 is repeated on purpose, to check that the claimed list keeps it once.
    answer.RewardIds() = {1, 2, 1};
    auto& gold = answer.MutableRewards().Resources().emplace_back();
    gold.SetType(18);
    gold.SetChangeValue(2000);
    gold.SetNewCurValue(2000);
    gateway->Answer(gateway->Last(396), 397, answer);
    EXPECT_EQ(League().gotrewards, (std::vector<std::int32_t>{1, 2})) << "each id once";
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"reward"}));
    EXPECT_EQ(Quillmere::UI::ILCurrencySystem::Instance()->GetResCount(18), 2000);
    // With 1 and 2 claimed, only reward 3 remains of the three reached at 320 trophies.
    EXPECT_EQ(League().fires_can_get_reward_id, 3);
    EXPECT_EQ(Quillmere::UI::ILLeagueBadge::Count(), 1);

    // The conditions read the same standing: dan 3 and 320 trophies.
    ASSERT_TRUE(Quillmere::Core::ConditionFacts::leagueDan);
    EXPECT_EQ(Quillmere::Core::ConditionFacts::leagueDan(), 3);
    EXPECT_EQ(Quillmere::Core::ConditionFacts::leagueTrophy(), 320);
}

TEST_F(LeagueState, TheLeagueJumpOpensTheWindowAtATrophyValueAndOthersOpenNothing)
{
    std::vector<int> opened;
    // The hook is static and captures a local by reference, so it must be cleared before the test
    // returns. The checks in between use EXPECT, which lets the test run on to that reset even
    // when one fails.
    ILLeagueSystem::openWindow = [&](int value) { opened.push_back(value); };
    EXPECT_TRUE(League().LocateTo({18, 100}, {}));
    EXPECT_TRUE(League().LocateTo({17, 0}, {}));
    EXPECT_TRUE(League().LocateTo({}, {}));
    // All three jumps return true, so only this list shows which of them opened a window.
    EXPECT_EQ(opened, (std::vector<int>{100}));
    ILLeagueSystem::openWindow = {};
}

}  // namespace
}  // namespace dm::tests::lotto
