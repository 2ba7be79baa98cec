#include "tests/protocol/battle/WireOracle.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using namespace dm::protocol::test;

// The ids the lobby's factory makes for the session and lobby core messages and records.
const std::multimap<std::int32_t, std::string> kLobbyCoreIds = {
    {144, "BMCxBattleInfoEvent"},
    {145, "BMCxCancelMatchRequest"},
    {146, "BMCxCancelMatchRespond"},
    {147, "BMCxEndMatchInfoEvent"},
    {148, "BMCxMatchFailEvent"},
    {149, "BMCxMatchInfoEvent"},
    {150, "BMCxMatchStartEvent"},
    {151, "BMCxSyncMatchStateEvent"},
    {154, "CSxSquadBattleStartRespond"},
    {157, "GCxBattlePassSettlementEvent"},
    {158, "GCxChangeRoleBasicRequest"},
    {159, "GCxChangeRoleBasicRespond"},
    {160, "GCxGameAwardEvent"},
    {161, "GCxJoinBattleRequest"},
    {162, "GCxJoinBattleRespond"},
    {163, "GCxKickClient"},
    {164, "GCxLoginRequest"},
    {165, "GCxLoginRespond"},
    {166, "GCxNewCharacterEvent"},
    {167, "GCxRoleInfoRequest"},
    {168, "GCxRoleInfoRespond"},
    {169, "GCxRoleSkadaInfoRequest"},
    {170, "GCxRoleSkadaInfoRespond"},
    {171, "GCxSquadBattleStartRequest"},
    {172, "GCxSquadJoinRequest"},
    {173, "GCxSquadJoinResponse"},
    {174, "GCxTankPartUpgradeQueueChangeEvent"},
    {177, "GWCxPingRequest"},
    {178, "GWCxPingRespond"},
    {180, "GWRxRequestsRestartServerEvent"},
    {182, "RCxRouteRespond"},
    {193, "SCxBattleLinkInfoRequest"},
    {194, "SCxBattleLinkInfoRespond"},
    {195, "SCxCheckRoleOnlineHeartBeatEvent"},
    {196, "SCxClientDisconnectEvent"},
    {197, "SCxSquadBattleConfirmOptonEvent"},
    {207, "ServerStartupInfo"},
    {208, "SubABTest"},
    {210, "SubAIName"},
    {211, "SubBattleLinkInfo"},
    {213, "SubBattlePassInfo"},
    {214, "SubBattlePassSeasonInfo"},
    {218, "SubBattleRecord"},
    {219, "SubBattleRoomInfo"},
    {220, "SubBattleSerialInfo"},
    {221, "SubBattleSerialInfos"},
    {224, "SubCharacterInfo"},
    {225, "SubClientPingBattle"},
    {226, "SubCurrencyTransformRequest"},
    {227, "SubCurrencyTransformRespond"},
    {230, "SubFriendInfo"},
    {231, "SubGlicko2Info"},
    {232, "SubHeadGroup"},
    {234, "SubJoinArmyFightInfo"},
    {236, "SubPlayerSkada"},
    {240, "SubReconnectInfo"},
    {241, "SubResource"},
    {242, "SubRewards"},
    {243, "SubRoleAttribution"},
    {244, "SubRoleBaseInfo"},
    {245, "SubSensorsPropertie"},
    {246, "SubShowTimeData"},
    {248, "SubSquadMemberInfo"},
    {252, "GCxNoticeRewardsEvent"},
    {291, "GCxServerTimestampRequest"},
    {292, "GCxServerTimestampRespond"},
    {403, "GCxAccountBoundRequest"},
    {404, "GCxAccountBoundResponse"},
    {405, "GCxLogoutRequest"},
    {406, "GCxLogoutResponse"},
    {427, "GCxSwitchBackGroundEvent"},
    {446, "GCxOperateDeleteAccountRequest"},
    {447, "GCxOperateDeleteAccountResponse"},
    {461, "GCxLoginBatchMsgRequest"},
    {476, "GCxRoleBaseChangeEvent"},
    {477, "GCxInCompleteAgreementRequest"},
    {478, "GCxInCompleteAgreementResponse"},
    {598, "GCxChangeRoleBasicEvent"},
    {603, "RCxPopUpNoticeDataEvent"},
    {605, "SCxGameMaintenanceReminderEvent"},
    {606, "SCxWorldBroadcastEvent"},
    {608, "GGWxGameRestartServerEvent"},
    {609, "GRxRequestRestartServerEvent"},
    {611, "GWCxNeedRestartClientEvent"},
};

// Hero, equipment and notice records that these messages carry, declared with them so that the
// other lobby catalogue files can import this one without a cycle.
const std::multimap<std::int32_t, std::string> kCarriedRecordIds = {
    {257, "SubPartInfo"},
    {259, "SubRolePartSlotInfo"},
    {270, "SubBattleCharacterInfo"},
    {271, "SubMemberBattleInfo"},
    {276, "SubRoleTreasureInfo"},
    {277, "SubTreasureInfo"},
    {567, "SubPopUpNoticeData"},
    {624, "SubCharacterTrialAwardStatusInfo"},
};

// In name order.
const std::vector<std::string> kNestedWithoutId = {
    "BMCxSyncMatchStateEvent.MatchRoleInfo",
    "SubBattleRecord.RoleInfo",
    "SubBattleRoomInfo.BattleRoleInfo",
};

TEST(SessionCatalogue, DeclaresEveryLobbyCoreIdOnItsClassAndNoOther)
{
    const auto declared = SplitMessageIds(FindFile("session.proto"));
    auto expected = kLobbyCoreIds;
    expected.insert(kCarriedRecordIds.begin(), kCarriedRecordIds.end());
    EXPECT_EQ(declared.ids, expected);
    EXPECT_EQ(declared.withoutId, kNestedWithoutId);
}

TEST(SessionCatalogue, EveryClassStartsEmptyAndRoundTripsWithEveryFieldSet)
{
    ExpectEveryMessageStartsEmptyAndRoundTrips(FindFile("session.proto"));
}

TEST(SessionCatalogue, HasNoFieldNamesThatFoldTogetherAndMarksEverySecret)
{
    EXPECT_EQ(FoldedNameClashes(FindFile("session.proto")), std::vector<std::string>{});
    EXPECT_EQ(UnmarkedSecrets(FindFile("session.proto")), std::vector<std::string>{});
}

}  // namespace
