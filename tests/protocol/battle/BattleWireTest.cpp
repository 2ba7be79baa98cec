#include "tests/protocol/battle/WireOracle.h"

#include <gtest/gtest.h>

namespace
{

using namespace dm::protocol::test;

const ByteCase kEncodeCases[] = {
    {"SubPlayerSkillPool", "playerID: 5 skillIds: [1, 300]", "08 05 12 03 01 AC 02"},
    {"SubPlayerSkillPool", "skillIds: [0, 5]", "12 02 00 05"},
    {"SubDamageData", "type: 3 value: 12.5 isFreez: true", "08 03 15 00 00 48 41 18 01"},
    {"SubVector2", "y: 1", "15 00 00 80 3F"},
    {"SubVector2", "", ""},
    {"SubPlayerInput", "move {}", "1A 00"},
    {"SubItem", "countDown: -1", "28 FF FF FF FF FF FF FF FF FF 01"},
    {"SubBattlePingInfo", "battlePingV2List {} battlePingVersion: 2", "0A 00 10 02"},
    {"SubBattlePingV2", "latency: 103 loss: 0.5", "40 67 55 00 00 00 3F"},
    {"BCxGameResultRequest", "battleResult: -1", "10 FF FF FF FF FF FF FF FF FF 01"},
    {"BCxGameResultRequest", "battleResult: 0 killCaused: 0 score: 0", ""},
    {"BCxSyncTimeRequest", "clientTime: 1 serverReceiveTime: 1", "0D 00 00 80 3F 1D 00 00 80 3F"},
    {"BCxSyncTimeResponse", "clientTime: 1 serverTime: 1 serverReceiveTime: 1 clientReceiveTime: 1",
     "0D 00 00 80 3F 15 00 00 80 3F 2D 00 00 80 3F 35 00 00 80 3F"},
    {"BCxMatchSuccessEvent", "modeId: 2 isHost: true sceneId: 3", "08 01 10 02 18 03"},
    {"BCxMatchSuccessEvent", "isHost: false", ""},
    {"BCxJoinMatchRoomEvent", "eventType: 4 roleInfo { roleID: 1 }", "0A 02 08 01 10 04"},
    {"BCxLoginRequest", "roleID: 7 dispatchToken: \"r\"", "08 07 12 01 72"},
    {"BCxPlayerHurtRequest", "frame: 1 beAttackID: 2 attackerID: 3 sourceType: 1", "08 01 10 02 18 03 20 01"},
    {"BCxSyncInfoRequest", "frame: 0", ""},
    {"BCxMatchMapRequset", "", ""},
    {"BCxReadyForBattleRequest", "", ""},
    {"BCxBattleStartRequest", "", ""},
};

TEST(BattleWire, ReproducesEveryByteExample)
{
    ExpectEncodes(kEncodeCases);
}

const ReadCase kReadCases[] = {
    // Packed lists are also read one value per tag.
    {"SubPlayerSkillPool", "10 01 10 02", "12 02 01 02"},  // skillIds: [1, 2]
    // A scalar met twice keeps the last value; a record met twice merges.
    {"BCxBattleStartEvent", "08 01 08 02", "08 02"},  // frame: 2
    {"BCxJoinMatchRoomEvent", "0A 02 08 01 0A 03 12 01 61",
     "0A 05 08 01 12 01 61"},  // roleInfo { roleID: 1 roleName: "a" }
    // An undeclared field number, and a declared one of another wire type, are skipped.
    {"BCxBattleStartEvent", "F8 06 01 08 03", "08 03"},        // frame: 3
    {"BCxBattleStartEvent", "0D 00 00 80 3F 08 04", "08 04"},  // frame: 4
    // The two drop layouts number their list differently and do not read each other.
    {"BCxDropItemEvent", "0A 02 08 01", ""},
    {"BCxDropItemRequest", "08 05 12 02 08 01", ""},
};

TEST(BattleWire, ParsesOtherFormsAndSkipsWhatItDoesNotDeclare)
{
    ExpectReads(kReadCases);
}

}  // namespace
