/*
 * Pins the wire and JSON behaviour of the operator messages. The id list is turned into id and
 * class pairs once, and the tests pass those pairs, the Make function and tables of worked bytes
 * to the shared catalogue checks, which compare the generated classes with protobuf's own encoder.
 * The contract tests at the end use the generated classes directly for behaviour that the tables
 * do not cover: not-a-number and negative zero, masked accounts, lists of default records and
 * repeated merging.
 */
#include "protocol/runtime/MessageBytes.h"

#include "tests/protocol/progression/CatalogueCheck.h"
#include "tests/protocol/support/Hex.h"

#include "generated/protocol/ILMessageFactory.h"
#include "generated/protocol/operator.dm.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

namespace
{

using namespace dm::tests::protocol;
namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Protocol::ILMessageFactory;

// Every id of the operator messages with its class: part of the wire format.
const std::vector<CatalogueId> kOperatorIds = CatalogueIds(
    {253, 254, 423, 424, 425, 426, 462, 463, 486, 487, 488, 489, 490, 491, 492, 493, 494, 495, 496,
     497, 498, 499, 500, 501, 502, 503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513, 514, 515,
     516, 517, 518, 519, 520, 521, 522, 523, 524, 525, 526, 527, 528, 529, 530, 531, 532, 533, 534,
     535, 536, 537, 538, 539, 540, 541, 542, 543, 544, 545, 546, 547, 548, 549, 550, 551, 552, 553,
     554, 555, 556, 557, 558, 559, 560, 561, 564, 565, 566, 567, 568, 576, 577, 599, 600, 604});

// The pop-up notice record is pushed to the client by the route server; it is declared with the
// session messages.
const std::set<std::string> kDeclaredWithTheSessionMessages = {"SubPopUpNoticeData"};

// The account of a white-list entry is named as the log-in request names it, and a leaving player's
// room tokens are those of the battle link.
const std::set<std::string> kSecrets = {
    "GMxOrderLoginWhiteAddTokenRequest.deviceBundle",
    "GMxOrderLoginWhiteAddTokenRequest.platformAccount",
    "GMxOrderLoginWhiteAddTokenRequest.socialAccount",
    "GMxOrderLoginWhiteDeleteTokenRequest.deviceBundle",
    "GMxOrderLoginWhiteDeleteTokenRequest.platformAccount",
    "GMxOrderLoginWhiteDeleteTokenRequest.socialAccount",
    "GMxPlayerLeaveEvent.battleToken",
    "GMxPlayerLeaveEvent.dispatchToken",
    "GMxPlayerLeaveEvent.roomToken",
};

// Fits the MakeById signature, so the shared checks can create messages without knowing which
// factory stands behind them.
std::unique_ptr<Quillmere::Protocol::IMessage> Make(int32_t id)
{
    return ILMessageFactory::CreateMessage(id);
}

TEST(OperatorCatalogue, DeclaresEveryClassOfItsIdsOutsideTheSharedRecord)
{
    std::set<std::string> expected;
    for (const auto& entry : kOperatorIds)
    {
        // The shared record stays in kOperatorIds, so the round trip still covers it; it is left
        // out here because operator.proto must not declare it.
        if (kDeclaredWithTheSessionMessages.count(entry.name) == 0)
        {
            expected.insert(entry.name);
        }
    }
    // Comparing whole sets catches both directions: a message added to the schema without an id
    // here, and an id whose class the schema file lacks.
    EXPECT_EQ(DeclaredMessages("operator.proto"), expected);
}

TEST(OperatorCatalogue, FactoryMakesEveryIdEmptyAndEachRoundTripsWithEveryFieldSet)
{
    ExpectMadeEmptyAndRoundTrips(kOperatorIds, Make, kSecrets);
}

// Each row is a message, its fields in protobuf text form and the expected bytes. A tag is the
// field number times 8 plus the wire type, so 10 is field 2 as a varint. 300 is split into 7-bit
// groups, low group first: AC (2C with the continuation bit) and 02. A negative int32 is
// sign-extended to 64 bits, hence ten bytes for -1. An empty record still takes its tag and a zero
// length, as in 12 00.
const ByteCase kWorkedExamples[] = {
    {"GMxOrderAddItemRequest", "roleId: 1 itemId: 300 num: 5", "08 01 10 AC 02 18 05"},
    {"GMxOrderAddItemRequest", "num: -1", "18 FF FF FF FF FF FF FF FF FF 01"},
    {"GMxOrderAddItemListRequest", "roleId: 1 addItems { itemId: 300 num: 5 } addItems {}",
     "08 01 12 05 08 AC 02 10 05 12 00"},
    {"HSxGmOrderRequest", "operateType: 'abc'", "0A 03 61 62 63"},
    {"GMSxPurchaseRequest", "productCode: 'abc' roleId: 1", "0A 03 61 62 63 10 01"},
    {"SubPublicityBoard", "status: true", "48 01"},
    {"SubPublicityBoard", "timeShowSwitch: true", "28 01"},
    {"SubPublicityBoard",
     "publicityBoardUrlCheck: 'a' publicityBoardPictureCheck: 'b' platform: 1 bundleList: 'c'",
     "52 01 61 5A 01 62 60 01 6A 01 63"},
    {"SubPopUpNoticeData", "noticeId: 1 bundleIdList: ['a', '']", "08 01 3A 01 61 3A 00"},
    {"SubNotificData", "includeNickname: true", "30 01"},
    {"SubNotificData", "sendType: 'a'", "2A 01 61"},
    {"SubCustomPrompt", "batchNo: 1", "40 01"},
    {"SubCustomPrompt", "operationType: 1", "38 01"},
    {"SubJumpInfo", "", ""},
    {"GMxOrderQueryBundleJumpServerRespond", "subInfo {}", "0A 00"},
    {"GMxOrderCustomPromptRequest", "customPrompt {}", "0A 00"},
    {"GMSxBoardUpdateRequest", "gmBroadcastId: 7", "30 07"},
    {"GMxOrderAddRedeemCodRequest", "redeemGiftName: 'abc' createRedeemCodeNum: 100", "12 03 61 62 63 38 64"},
    {"GMxOrderAddTankPartRequest", "roleId: 1 num: 2", "08 01 28 02"},
    {"GMxOrderAddTopListDataRequest", "type: 1 score: 300 num: 2", "08 01 10 AC 02 18 02"},
    {"GMxOrderGetRoleAllTankProRespond", "allTankPropertyInfos { tankId: 1 } allTankPropertyInfos {}",
     "12 02 08 01 12 00"},
    {"GMxOrderGameUpgardMaintenenceUpdateRequest", "status: true", "10 01"},
    {"GMxOrderLoginWhiteSetRequest", "loginWhiteOpen: 1", "08 01"},
    {"GMxSetPublicityBoardOfflineRequest", "publicityId: 300", "08 AC 02"},
    {"GMxOrderRoleCommonRequest", "action: 1 roleId: 2", "08 01 10 02"},
    {"GMxOrderModifyGlicko2RatingRequest", "rating: 1.5", "11 00 00 00 00 00 00 F8 3F"},
    {"GCxChallengeGMResetResponse", "capterInfos {}", "0A 00"},
};

TEST(OperatorWire, WritesTheWorkedExamples)
{
    // Ids are looked up by message name, so a row for a class that is not in kOperatorIds throws.
    ExpectByteCases(kWorkedExamples, kOperatorIds, Make);
}

// In the first row field 3 comes twice and the later 5 wins. In the second, field 2 is a varint
// but arrives as a one-byte block (12 01 07), so it is dropped and reading goes on with 08 01. In
// the third, two records of a list stay two records and are not merged into one.
const ReadCase kReadExamples[] = {
    {"GMxOrderAddItemRequest", "18 01 18 05", "18 05"},
    {"GMxOrderAddItemRequest", "12 01 07 08 01", "08 01"},
    {"GMxOrderAddItemListRequest", "12 02 08 01 12 02 10 02", "12 02 08 01 12 02 10 02"},
};

TEST(OperatorWire, ReadsTheLastScalarAndDropsWhatItDoesNotDeclare)
{
    ExpectReadCases(kReadExamples, kOperatorIds, Make);
}

TEST(OperatorContract, WritesADoubleThatIsNotANumberButNotANegativeZero)
{
    Msg::GMxOrderModifyGlicko2RatingRequest rating;
    // Negative zero compares equal to 0.0 and counts as the default, so it leaves neither bytes
    // nor a JSON key.
    rating.SetRating(-0.0);
    EXPECT_EQ(EncodeHex(rating), "");
    EXPECT_EQ(JsonText(rating), "none");
    rating.SetRating(std::numeric_limits<double>::quiet_NaN());
    // 11 is field 2 with wire type 1, followed by the eight bytes of 7FF8000000000000, lowest
    // first.
    EXPECT_EQ(EncodeHex(rating), "11 00 00 00 00 00 00 F8 7F");
    rating.SetRating(1.5);
    EXPECT_EQ(JsonText(rating), R"({"rating":1.5})");
}

TEST(OperatorContract, HidesTheAccountOfAWhiteListEntry)
{
    Msg::GMxOrderLoginWhiteAddTokenRequest entry;
    entry.SetLoginType(2);
    entry.SetPlatformAccount("player-account-token");
    entry.SetRemark("tester");
    // Only the account that was set is masked. The other two secret fields of this message are
    // empty and stay out of the JSON, so no "***" hints at them.
    EXPECT_EQ(JsonText(entry), R"({"loginType":2,"platformAccount":"***","remark":"tester"})");
}

TEST(OperatorContract, KeepsTheListKeyWhenEveryRecordRendersNothing)
{
    Msg::GMxOrderAddItemListRequest order;
    order.SetRoleId(1);
    // Fill this record before the next emplace_back, which may move the records and leave the
    // reference dangling.
    auto& first = order.AddItems().emplace_back();
    first.SetItemId(300);
    first.SetNum(5);
    order.AddItems().emplace_back();
    EXPECT_EQ(EncodeHex(order), "08 01 12 05 08 AC 02 10 05 12 00");
    // Bytes and JSON differ in length on purpose: the default record is written as 12 00 but adds
    // no element to the array.
    EXPECT_EQ(JsonText(order), R"({"roleId":1,"addItems":[{"itemId":300,"num":5}]})");

    Msg::GMxOrderAddItemListRequest defaults;
    defaults.AddItems().resize(2);
    EXPECT_EQ(JsonText(defaults), R"({"addItems":[]})");
}

TEST(OperatorContract, ReadingMoreKeepsWhatIsHeldAndSkipsAFieldOfAnotherWireType)
{
    Msg::GCxChallengeGMResetResponse reset;
    const auto chapter = FromHex("0A 00");
    ASSERT_EQ(Quillmere::Protocol::MergeFromBytes(reset, chapter), std::nullopt);
    // A second merge appends to the list instead of replacing it, so one record per call makes
    // two.
    ASSERT_EQ(Quillmere::Protocol::MergeFromBytes(reset, chapter), std::nullopt);
    EXPECT_EQ(reset.CapterInfos().size(), 2U);

    Msg::GMxOrderAddItemRespond answer;
    answer.SetResultType(3);
    // 0A 01 05 is field 1 as a block holding the byte 05. It is skipped without a failure, and the
    // 3 set before must not become 5.
    ASSERT_EQ(Quillmere::Protocol::MergeFromBytes(answer, FromHex("0A 01 05")), std::nullopt);
    EXPECT_EQ(answer.ResultType(), 3);
}

}  // namespace
