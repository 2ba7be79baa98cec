/*
 * Checks over a client connection that trophy rewards are claimed by id, all of a list or none of
 * it, and once each. The trophy count is set in the store by SQL, while claims and the claimed
 * list go through requests 396 and 394. The steps build on each other: one role goes from no
 * trophies to 120.
 */
#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "AnswersFixture.h"

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::peers::game::AnswersFixture;
using dm::tests::peers::game::GameClient;

// The sample trophy road: 2000 gold at 50 trophies, 30 diamonds at 100, a hero and gold at 300; the
// trophies are the currency of resource type 17.
class LeagueAnswers : public AnswersFixture
{
protected:
    LeagueAnswers() : AnswersFixture("dm-game-league", "device-league") {}
    void Trophies(int count)
    {
        // The upsert sets the count instead of adding to it, whether or not the role already has a
        // row of type 17.
        Sql("INSERT INTO resources (role_id, type, value) VALUES (" + Role() + ", 17, " +
            std::to_string(count) + ") ON CONFLICT (role_id, type) DO UPDATE SET value = excluded.value");
    }
    GameClient::Reply Claim(std::vector<std::int32_t> ids)
    {
        Msg::GCxGetTrophyRewardRequest request;
        request.RewardIds() = std::move(ids);
        return client->Request(396, request);
    }
    std::vector<std::int32_t> ClaimedList()
    {
        const auto reply = client->Request(394, Msg::GCxGetTrophyRewardInfoRequest{});
        const auto* info = reply.As<Msg::GCxGetTrophyRewardInfoResponse>();
        // The {-1} keeps a wrong answer from passing for an empty list of claims.
        return info != nullptr ? info->TrophyRewardList() : std::vector<std::int32_t>{-1};
    }
};

TEST_F(LeagueAnswers, TrophyRewardsAreGrantedOnceEachOnceTheirTrophiesAreReached)
{
    EXPECT_TRUE(ClaimedList().empty());
    EXPECT_EQ(Claim({1}).code, 3703) << "no trophies yet";
    Trophies(120);
    // With 120 trophies, reward 1 (50) is reached and 3 (300) is not. The claim of {1, 2} below
    // works only if this refusal left 1 unclaimed.
    EXPECT_EQ(Claim({1, 3}).code, 3703) << "300 not reached: nothing of the list is granted";
    const auto granted = Claim({1, 2});
    ASSERT_EQ(granted.code, 0);
    const auto* answer = granted.As<Msg::GCxGetTrophyRewardResponse>();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->RewardIds(), (std::vector<std::int32_t>{1, 2}));
    ASSERT_NE(answer->Rewards(), nullptr);
    EXPECT_EQ(answer->Rewards()->Resources().size(), 2U) << "gold and diamonds";
    EXPECT_EQ(ClaimedList(), (std::vector<std::int32_t>{1, 2}));
    // Reward 2 is reached but taken, hence 2002 and not the 3703 of an unreached one.
    EXPECT_EQ(Claim({2}).code, 2002);
}

}  // namespace
