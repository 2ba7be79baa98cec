/*
 * Spells out, for chosen session messages, the bytes and JSON that their setters must produce, and
 * checks ids for which the lobby factory must make nothing. The messages are built through the
 * generated classes, so a changed field number, type or secret mark shows up here as different
 * text. The last test puts an encoded log-in answer through DecodeRaw, to see the field numbers
 * independently of the class that wrote them.
 */
#include "tests/protocol/battle/WireOracle.h"
#include "tests/protocol/support/Hex.h"

#include "generated/protocol/ILMessageFactory.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/LoginType.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::protocol::EncodeHex;
using dm::tests::protocol::JsonText;
using Quillmere::Protocol::ILMessageFactory;

TEST(SessionContract, WritesTheWorkedExamplesFromTheirFields)
{
    Msg::GCxLoginBatchMsgRequest batch;
    batch.MsgIds() = {1, 2};
    EXPECT_EQ(EncodeHex(batch), "0A 02 01 02");

    Msg::BMCxSyncMatchStateEvent_MatchRoleInfo member;
    member.SetRoleID(1);
    member.SetPlayerType(1);
    EXPECT_EQ(EncodeHex(member), "08 01 20 01");

    // Field 16 is the first whose tag needs two bytes: 16 * 8 = 128, written 80 01.
    Msg::SubBattleRoomInfo room;
    room.SetNewRankMedal(2);
    EXPECT_EQ(EncodeHex(room), "80 01 02");

    // A new installation on Wi-Fi at UTC-3:30: a visitor, no account token, not a reconnect.
    Msg::GCxLoginRequest login;
    login.SetLoginType(static_cast<std::int32_t>(Msg::LoginType::Visitor));
    // -3 is widened to 64 bits and takes ten bytes after the tag 88 01, which is field 17.
    login.SetTimezone(-3);
    login.SetWifi(true);
    EXPECT_EQ(EncodeHex(login), "38 01 88 01 FD FF FF FF FF FF FF FF FF 01 90 01 01");

    Msg::GCxServerTimestampRespond time;
    time.SetServerTime(5);
    EXPECT_EQ(EncodeHex(time), "10 05");
    EXPECT_EQ(JsonText(time), R"({"serverTime":5})");
}

TEST(SessionContract, RendersOnlySetFieldsAndKeepsEmptyListsOfEmptyRecords)
{
    Msg::GCxLoginRespond answer;
    // A list with an empty record keeps its key in JSON, while the single empty record below
    // leaves no trace there; both are written to the wire with length 0.
    answer.Properties().emplace_back();
    EXPECT_EQ(EncodeHex(answer), "42 00");
    EXPECT_EQ(JsonText(answer), R"({"properties":[]})");

    Msg::SubFriendInfo friendInfo;
    friendInfo.MutableRoleHeadGroup();
    EXPECT_EQ(EncodeHex(friendInfo), "5A 00");
    EXPECT_EQ(JsonText(friendInfo), "none");

    Msg::SubBattleSerialInfos serials;
    serials.BattleTankSerialInfos().resize(2);
    EXPECT_EQ(EncodeHex(serials), "0A 00 0A 00");
    EXPECT_EQ(JsonText(serials), R"({"battleTankSerialInfos":[]})");

    Msg::SCxSquadBattleConfirmOptonEvent confirm;
    confirm.SetJoinBattle(true);
    EXPECT_EQ(EncodeHex(confirm), "10 01");
    EXPECT_EQ(JsonText(confirm), R"({"joinBattle":true})");

    Msg::BMCxCancelMatchRequest cancel;
    EXPECT_EQ(EncodeHex(cancel), "");
    EXPECT_EQ(JsonText(cancel), "none");
}

TEST(SessionContract, NeverRendersTokensOrDeviceIdsInTheClear)
{
    Msg::GCxLoginRequest login;
    login.SetDeviceBundle("device-1");
    login.SetPlatformAccount("account-token");
    login.SetAdvertisingID("ad-id");
    login.SetClientVersion("1.2");
    EXPECT_EQ(
        JsonText(login),
        R"({"deviceBundle":"***","clientVersion":"1.2","platformAccount":"***","advertisingID":"***"})");

    Msg::GCxLoginRespond answer;
    answer.SetRoleToken("role-token");
    // A number, yet it renders as the string *** like the text secrets, so its JSON type changes
    // too.
    answer.SetDeviceID(77);
    EXPECT_EQ(JsonText(answer), R"({"deviceID":"***","roleToken":"***"})");
}

TEST(SessionContract, ClearKeepsAPresentRewardRecordAndWritesItEmpty)
{
    Msg::GCxAccountBoundResponse bound;
    // 3000000000 is more than an int32 holds. Clear empties the reward record with its list but
    // keeps it present, so the tag and a zero length remain.
    bound.MutableRewardUnit().Resources().emplace_back().SetNewCurValue(3000000000);
    bound.Clear();
    EXPECT_EQ(EncodeHex(bound), "0A 00");
}

TEST(SessionContract, WritesNaNFloatsButNotNegativeZero)
{
    Msg::SubSquadMemberInfo member;
    // Compares equal to 0 and so counts as unset, while the NaN below equals nothing and is
    // written.
    member.SetTimeZone(-0.0f);
    EXPECT_EQ(EncodeHex(member), "");
    member.SetTimeZone(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(EncodeHex(member), "5D 00 00 C0 7F");
}

TEST(LobbyMessageFactory, MakesNothingForHolesAndIdsOutsideItsRange)
{
    std::vector<std::int32_t> ids = {143, 638, 0, -1, 65535, 152, 153, 155, 156, 175, 176, 179, 181, 209};
    // Both loops include their end value, adding ids 183 to 192 and 198 to 206.
    for (std::int32_t id = 183; id <= 192; ++id)
    {
        ids.push_back(id);
    }
    for (std::int32_t id = 198; id <= 206; ++id)
    {
        ids.push_back(id);
    }
    for (const std::int32_t id : ids)
    {
        EXPECT_EQ(ILMessageFactory::CreateMessage(id), nullptr) << id;
    }
    // Two calls must yield separate objects, so that filling one message cannot alter another.
    const auto a = ILMessageFactory::CreateMessage(Quillmere::Protocol::ILMessageID::GCxLoginRequest);
    const auto b = ILMessageFactory::CreateMessage(164);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(dm::tests::protocol::ClassNameOf(*a), "GCxLoginRequest");
}

TEST(SessionContract, RichLogInAnswerDecodesRawAtTheNumbersOfItsFields)
{
    Msg::GCxLoginRespond answer;
    answer.SetAccountID(1);
    answer.SetRoleID(2);
    answer.SetRoleName("r");
    answer.SetDeviceID(4);
    answer.SetRoleToken("t");
    answer.SetIsCreate(true);
    answer.SetLanguage("en");
    auto& property = answer.Properties().emplace_back();
    property.SetPropertieTag("p");
    property.SetValue("v");
    answer.SetDistinctId("d");
    answer.SetCompleteNoviceGuide(true);
    answer.CompleteGuideGroupIds() = {1, 2};
    answer.InProgressGuideIdList() = {3};
    answer.SetDeviceAccountEffectiveTime(-1);
    answer.SetLastCompleteAgreementNum(14);

    const std::string raw = dm::protocol::test::DecodeRaw(dm::protocol::test::OursBytes(answer));

    // Top-level fields start their line with the field number; nested ones are indented.
    std::vector<int> topLevel;
    std::istringstream lines(raw);
    for (std::string line; std::getline(lines, line);)
    {
        // Nested lines begin with spaces and a closing brace is no digit, so both are passed over.
        // The cast matters because isdigit is undefined for negative char values.
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
        {
            // stoi stops at the first character that is not a digit, so a line starting "8 {"
            // gives 8 and one starting "11:" gives 11.
            topLevel.push_back(std::stoi(line));
        }
    }
    EXPECT_EQ(topLevel, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})) << raw;
    EXPECT_NE(raw.find("3: \"r\"\n"), std::string::npos) << raw;
    EXPECT_NE(raw.find("8 {\n  1: \"p\"\n  2: \"v\"\n}"), std::string::npos) << raw;
    // Raw decoding cannot tell a packed list from a string, so {1, 2} appears as two escaped
    // bytes.
    EXPECT_NE(raw.find("11: \"\\001\\002\"\n"), std::string::npos) << raw;
    // -1 appears as 2^64 - 1 because the varint is printed unsigned.
    EXPECT_NE(raw.find("13: 18446744073709551615\n"), std::string::npos) << raw;
}

}  // namespace
