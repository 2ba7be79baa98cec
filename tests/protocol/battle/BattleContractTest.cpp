/*
 * Pins the exact bytes and log text of chosen battle messages, built through their setters.
 * EncodeHex shows the wire form and JsonText the log form, and the tests dwell on where the two
 * differ: key order, empty records and masked tokens.
 */
#include "tests/protocol/support/Hex.h"

#include "generated/protocol/battle.dm.h"

#include <gtest/gtest.h>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::protocol::EncodeHex;
using dm::tests::protocol::JsonText;

TEST(BattleContract, RendersLogKeysInDeclarationOrderAndWritesInFieldOrder)
{
    Msg::BCxMatchSuccessEvent success;
    success.SetIsHost(true);
    success.SetModeId(2);
    success.SetSceneId(3);
    // The bytes run by field number, isHost (1), modeId (2), sceneId (3), whatever the order of
    // the setter calls.
    EXPECT_EQ(EncodeHex(success), "08 01 10 02 18 03");
    EXPECT_EQ(JsonText(success), R"({"modeId":2,"isHost":true,"sceneId":3})");

    Msg::BCxJoinMatchRoomEvent join;
    join.SetEventType(4);
    join.MutableRoleInfo().SetRoleID(1);
    EXPECT_EQ(EncodeHex(join), "0A 02 08 01 10 04");
    EXPECT_EQ(JsonText(join), R"({"eventType":4,"roleInfo":{"roleID":1}})");

    Msg::BCxPlayerInputSyncRequest request;
    request.Input().emplace_back().SetFrame(1);
    Msg::BCxPlayerInputSyncEvent event;
    event.Inputs().emplace_back().SetFrame(1);
    EXPECT_EQ(JsonText(request), R"({"input":[{"frame":1}]})");
    EXPECT_EQ(JsonText(event), R"({"inputs":[{"frame":1}]})");
}

// Touching a record through its Mutable accessor makes it present, so it is written as tag 1A with
// length 0. The log drops it, but keeps a list that has an element, even an empty record or a
// zero.
TEST(BattleContract, WritesPresentEmptyRecordsButLeavesThemOutOfTheLog)
{
    Msg::SubPlayerInput input;
    input.MutableMove();
    EXPECT_EQ(EncodeHex(input), "1A 00");
    EXPECT_EQ(JsonText(input), "none");

    Msg::SubBattlePingInfo report;
    EXPECT_EQ(JsonText(report), "none");
    report.BattlePingV2List().emplace_back();
    EXPECT_EQ(JsonText(report), R"({"battlePingV2List":[]})");

    Msg::SubPlayerSkillPool pool;
    pool.SkillIds() = {0};
    EXPECT_EQ(JsonText(pool), R"({"skillIds":[0]})");
}

TEST(BattleContract, KeepsTheRoomTokenOutOfTheLog)
{
    Msg::BCxLoginRequest login;
    login.SetRoleID(7);
    login.SetDispatchToken("room-token");
    EXPECT_EQ(EncodeHex(login), "08 07 12 0A 72 6F 6F 6D 2D 74 6F 6B 65 6E");
    EXPECT_EQ(JsonText(login), R"({"roleID":7,"dispatchToken":"***"})");

    Msg::BCxGameResultRequest result;
    result.SetBattleRoomToken("room-token");
    result.SetBattleResult(-1);
    EXPECT_EQ(JsonText(result), R"({"battleRoomToken":"***","battleResult":-1})");
    // An empty string counts as unset, so only battleResult remains: tag 10 and the ten-byte form
    // of -1.
    result.SetBattleRoomToken("");
    EXPECT_EQ(EncodeHex(result), "10 FF FF FF FF FF FF FF FF FF 01");
}

}  // namespace
