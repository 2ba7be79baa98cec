#include "tests/protocol/battle/WireOracle.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using namespace dm::protocol::test;

// The ids the core's factory makes for the battle messages and records, with their classes.
const std::multimap<std::int32_t, std::string> kCoreBattleIds = {
    {108, "BCxBattleStartEvent"},
    {109, "BCxBattleStartRequest"},
    {110, "BCxDropItemEvent"},
    {111, "BCxDropItemRequest"},
    {112, "BCxGameResultRequest"},
    {113, "BCxJoinMatchRoomEvent"},
    {114, "BCxLeaveForBattleRequest"},
    {115, "BCxLeaveForBattleResponse"},
    {116, "BCxLoginRequest"},
    {117, "BCxLoginResponse"},
    {118, "BCxMatchFailEvent"},
    {119, "BCxMatchMapEvent"},
    {120, "BCxMatchMapRequset"},
    {121, "BCxMatchOverEvent"},
    {122, "BCxMatchSuccessEvent"},
    {123, "BCxPlayerHurtEvent"},
    {124, "BCxPlayerHurtRequest"},
    {125, "BCxPlayerInputSyncEvent"},
    {126, "BCxPlayerInputSyncRequest"},
    {127, "BCxPlayerPointEvent"},
    {128, "BCxPlayerPointRequest"},
    {129, "BCxReadyForBattleEvent"},
    {130, "BCxReadyForBattleRequest"},
    {131, "BCxReadyForMatchRequest"},
    {132, "BCxReadyForMatchRespones"},
    {133, "BCxSyncInfoEvent"},
    {135, "BCxSyncTimeRequest"},
    {136, "BCxSyncTimeResponse"},
    {137, "BCxTransferHostEvent"},
    {138, "BCxUpdatePowerupEvent"},
    {139, "BCxUpdatePowerupRequest"},
    {216, "SubBattlePingInfo"},
    {217, "SubBattlePingV2"},
    {228, "SubDropItem"},
    {233, "SubItem"},
    {235, "SubPlayerInput"},
    {237, "SubPlayerSkillPool"},
    {238, "SubPlayerSyncInfo"},
    {239, "SubQuaternion"},
    {247, "SubSpawnPoint"},
    {249, "SubVector2"},
    {250, "SubVector3"},
    {251, "SubDamageData"},
    {305, "BCxSyncInfoRequest"},
};

TEST(BattleCatalogue, DeclaresEveryCoreBattleIdOnItsClassAndNoOther)
{
    const auto declared = SplitMessageIds(FindFile("battle.proto"));
    EXPECT_EQ(declared.ids, kCoreBattleIds);
    EXPECT_EQ(declared.withoutId, std::vector<std::string>{"BCxJoinMatchRoomEvent.MatchRoleInfo"});
}

TEST(BattleCatalogue, EveryClassStartsEmptyAndRoundTripsWithEveryFieldSet)
{
    ExpectEveryMessageStartsEmptyAndRoundTrips(FindFile("battle.proto"));
}

TEST(BattleCatalogue, HasNoFieldNamesThatFoldTogetherAndMarksEverySecret)
{
    EXPECT_EQ(FoldedNameClashes(FindFile("battle.proto")), std::vector<std::string>{});
    EXPECT_EQ(UnmarkedSecrets(FindFile("battle.proto")), std::vector<std::string>{});
}

// The log rendering follows declaration order, which differs from the wire order in two classes.
TEST(BattleCatalogue, DeclaresTheLogKeyOrderWhereItDiffersFromFieldNumbers)
{
    const auto order = [](const char* name)
    {
        std::vector<std::string> names;
        const auto& d = FindMessage(name);
        for (int i = 0; i < d.field_count(); ++i)
        {
            names.push_back(d.field(i)->name());
        }
        return names;
    };
    EXPECT_EQ(order("BCxMatchSuccessEvent"), (std::vector<std::string>{"modeId", "isHost", "sceneId"}));
    EXPECT_EQ(order("BCxJoinMatchRoomEvent"), (std::vector<std::string>{"eventType", "roleInfo"}));
}

}  // namespace
