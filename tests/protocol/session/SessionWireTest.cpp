#include "tests/protocol/battle/WireOracle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace dm::protocol::test;

const ByteCase kEncodeCases[] = {
    // Log-in and session
    {"GCxLoginBatchMsgRequest", "msgIds: [1, 2]", "0A 02 01 02"},
    {"GCxServerTimestampRespond", "serverTime: 5", "10 05"},
    {"GCxLoginRespond", "properties {}", "42 00"},
    {"GCxLoginRequest", "loginType: 1 platformAccount: \"\" isReconnect: false", "38 01"},
    {"GCxLoginRequest", "wifi: true", "90 01 01"},
    {"GCxLoginRequest", "timezone: -3", "88 01 FD FF FF FF FF FF FF FF FF 01"},
    // Role and account
    {"GCxRoleInfoRespond", "characterTrialAwardStatus {}", "82 01 00"},
    {"GCxRoleSkadaInfoRespond", "armyIconID: [1, 2]", "42 02 01 02"},
    {"GCxAccountBoundResponse", "rewardUnit {}", "0A 00"},
    {"SubResource", "newCurValue: 3000000000", "18 80 BC C1 96 0B"},
    // Match service
    {"BMCxMatchInfoEvent", "canCancelMatch: true gameModelId: 3", "08 01 10 03"},
    {"BMCxCancelMatchRespond", "cancelResult: 1", "08 01"},
    {"BMCxCancelMatchRequest", "roleID: 0", ""},
    {"BMCxSyncMatchStateEvent.MatchRoleInfo", "roleID: 1 playerType: 1", "08 01 20 01"},
    // Battle room, battle link and reconnect
    {"GCxJoinBattleRequest", "gameModelId: 3", "10 03"},
    {"SubBattleLinkInfo", "battlePingInfo {}", "12 00"},
    {"SubBattleRoomInfo", "newRankMedal: 2", "80 01 02"},
    {"SubBattleRoomInfo", "robotModelIDs: [3, 5]", "5A 02 03 05"},
    {"SubBattleRoomInfo", "rating: 1", "6D 00 00 80 3F"},
    {"SubBattleRoomInfo.BattleRoleInfo", "matchId: 5", "98 01 05"},
    {"SubBattleRoomInfo.BattleRoleInfo", "timeZone: 1", "DD 01 00 00 80 3F"},
    {"SubBattleRoomInfo.BattleRoleInfo", "realPower: 1", "AD 02 00 00 80 3F"},
    {"SubBattleRoomInfo.BattleRoleInfo", "roleBaseInfo {}", "B2 02 00"},
    {"SubReconnectInfo", "roomToken: \"t\" battleServerIP: \"i\"", "0A 01 69 3A 01 74"},
    {"BMCxBattleInfoEvent", "roomToken: \"t\" battleServerIP: \"i\"", "0A 01 74 1A 01 69"},
    // Squads
    {"GCxSquadBattleStartRequest", "eventsId: 1", "30 01"},
    {"GCxSquadJoinRequest", "isFromArmySquadList: true battlePingInfo {}", "18 01 22 00"},
    {"SCxSquadBattleConfirmOptonEvent", "roleId: 0 joinBattle: true", "10 01"},
    {"SubSquadMemberInfo", "city: \"a\"", "92 01 01 61"},
    {"SubSquadMemberInfo", "lastEnemys: [1, 2]", "2A 02 01 02"},
    {"SubSquadMemberInfo", "timeZone: 1", "5D 00 00 80 3F"},
    // Friend, rating, battle-record and statistics records
    {"SubGlicko2Info", "volatility: 0.5", "19 00 00 00 00 00 00 E0 3F"},
    {"SubPlayerSkada", "armyTowerDamage: 1", "B5 01 00 00 80 3F"},
    {"SubFriendInfo", "isSquad: true", "68 01"},
    {"SubFriendInfo", "squadMemberNum: 3", "A0 01 03"},
    {"SubFriendInfo", "roleHeadGroup {}", "5A 00"},
    {"SubFriendInfo", "armyRankRewardItem: [5, 6]", "72 02 05 06"},
    {"SubBattleSerialInfos", "battleTankSerialInfos {} battleTankSerialInfos {}", "0A 00 0A 00"},
    // Route, notices and shared records
    {"SubShowTimeData", "newDamageValue: 1", "45 00 00 80 3F"},
    {"SubPartInfo", "isDelete: true", "20 01"},
    {"SubPopUpNoticeData", "noticeId: 1 bundleIdList: [\"a\", \"\"]", "08 01 3A 01 61 3A 00"},
    // Messages without fields travel as empty bodies.
    {"SCxBattleLinkInfoRequest", "", ""},
    {"GCxLogoutRequest", "", ""},
    {"GCxOperateDeleteAccountResponse", "", ""},
    {"BMCxEndMatchInfoEvent", "", ""},
    {"GGWxGameRestartServerEvent", "", ""},
    {"GRxRequestRestartServerEvent", "", ""},
    {"GWCxNeedRestartClientEvent", "", ""},
};

TEST(SessionWire, ReproducesEveryByteExample)
{
    ExpectEncodes(kEncodeCases);
}

const ReadCase kReadCases[] = {
    // Packed lists are also read one value per tag, and both forms may mix.
    {"GCxLoginBatchMsgRequest", "08 01 08 02", "0A 02 01 02"},  // msgIds: [1, 2]
    {"SubBattleRoomInfo", "58 03 58 05", "5A 02 03 05"},        // robotModelIDs: [3, 5]
    {"SubSquadMemberInfo", "28 01 28 02", "2A 02 01 02"},       // lastEnemys: [1, 2]
    {"SubFriendInfo", "70 05 70 06", "72 02 05 06"},            // armyRankRewardItem: [5, 6]
    {"GCxRoleSkadaInfoRespond", "42 01 01 40 02 42 02 03 04",
     "42 04 01 02 03 04"},  // armyIconID: [1, 2, 3, 4]
    // Unassigned and undeclared numbers are skipped, the fields around them read.
    {"GCxSquadBattleStartRequest", "28 07 30 01", "30 01"},  // eventsId: 1
    {"GCxSquadJoinRequest", "10 07 18 01", "18 01"},         // isFromArmySquadList: true
    {"SubBattleLinkInfo", "0A 00 12 00", "12 00"},           // battlePingInfo {}
    {"GCxKickClient", "08 01 98 06 05 08 02", "08 02"},      // roleID: 2
    // A record met twice merges; list elements append in arrival order, whatever comes between.
    {"GCxNewCharacterEvent", "0A 02 08 05 0A 02 10 07",
     "0A 04 08 05 10 07"},  // characterList { iD: 5 modelID: 7 }
    // resources { type: 1 } resources { type: 3 } items { itemID: 2 }
    {"SubRewards", "0A 02 08 01 12 02 08 02 0A 02 08 03", "0A 02 08 01 0A 02 08 03 12 02 08 02"},
};

TEST(SessionWire, ParsesOtherFormsAndSkipsWhatItDoesNotDeclare)
{
    ExpectReads(kReadCases);
}

}  // namespace
