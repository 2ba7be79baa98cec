/*
 * Checks the commerce and payment messages against a fixed table of ids, then against worked bytes
 * and rendered JSON. kCommerceIds drives the catalogue tests, and the wire tests pass it along
 * with Make, because their cases name a class while the factories take an id. Two factories share
 * the table: ids 411 and 412 come from the core's MessageFactory and the rest from
 * ILMessageFactory. The contract tests at the end build messages directly through their setters
 * and look at what the JSON shows or hides.
 */
#include "tests/protocol/progression/CatalogueCheck.h"
#include "tests/protocol/support/Hex.h"

#include "generated/protocol/ILMessageFactory.h"
#include "generated/protocol/MessageFactory.h"
#include "generated/protocol/commerce.dm.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

using namespace dm::tests::protocol;
namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Protocol::ILMessageFactory;

// Every id of the commerce messages with its class: part of the wire format.
const std::vector<CatalogueId> kCommerceIds = CatalogueIds(
    {334, 335, 336, 337, 338, 339, 340, 341, 342, 343, 344, 345, 346, 347, 348, 349, 350, 351, 353,
     354, 355, 356, 357, 358, 359, 360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 370, 371, 372,
     373, 374, 375, 376, 377, 378, 379, 380, 381, 382, 383, 384, 385, 388, 389, 390, 391, 408, 409,
     410, 411, 412, 413, 414, 415, 416, 417, 418, 419, 420, 421, 428, 429, 430, 431, 432, 433, 434,
     450, 451, 452, 453, 454, 457, 458, 459, 460, 474, 475, 482, 483, 484, 485, 571, 572, 573, 574,
     575, 578, 579, 580, 581, 582, 583, 584, 586, 587, 588, 591, 594, 596, 597});

// The two HTTP payment posts belong to the core's factory.
constexpr int32_t kApplePay = 411;
constexpr int32_t kGooglePay = 412;

// Tokens, receipts, signatures and the device id that stands for a guest account.
const std::set<std::string> kSecrets = {
    "HCxApplePayEvent.deviceBundle",
    "HCxApplePayEvent.receiptData",
    "HCxApplePayEvent.roleToken",
    "HCxGooglePayEvent.deviceBundle",
    "HCxGooglePayEvent.purchaseToken",
    "HCxGooglePayEvent.roleToken",
    "HCxGooglePayEvent.signature",
    "HSxApplePayResultEvent.appleVerifyJson",
    "HSxApplePayResultEvent.receiptData",
    "HSxApplePayResultEvent.roleToken",
    "HSxGooglePayResultEvent.purchaseToken",
    "HSxGooglePayResultEvent.roleToken",
    "HSxGooglePayResultEvent.signature",
    "HSxVarnholtPayResultEvent.sign",
    "SCxPurchaseResultEvent.receiptData",
    "SubPurchaseResult.purchaseToken",
    "SubRoleToken.roleToken",
};

// Picks the factory by id so that one table and one callback serve both factories. Asking
// ILMessageFactory for 411 or 412 would give null, which
// LeavesTheHttpPaymentPostsToTheCoresFactory requires, so an id that moves between factories needs
// a change here and in that test.
std::unique_ptr<Quillmere::Protocol::IMessage> Make(int32_t id)
{
    if (id == kApplePay || id == kGooglePay)
    {
        return Quillmere::Protocol::MessageFactory::CreateMessage(id);
    }
    return ILMessageFactory::CreateMessage(id);
}

// Splits the table by factory and compares names as whole sets, so a mismatch fails in both
// directions: a message declared in the .proto file but absent from the table, or a table entry
// that the file does not declare.
TEST(CommerceCatalogue, DeclaresEveryClassOfItsIds)
{
    std::set<std::string> lobby;
    std::set<std::string> core;
    // The conditional yields the chosen set itself, not a copy, so the insert lands in core or
    // lobby.
    for (const auto& entry : kCommerceIds)
    {
        (entry.id == kApplePay || entry.id == kGooglePay ? core : lobby).insert(entry.name);
    }
    EXPECT_EQ(DeclaredMessages("commerce.proto"), lobby);
    EXPECT_EQ(DeclaredMessages("payment.proto"), core);
}

TEST(CommerceCatalogue, FactoryMakesEveryIdEmptyAndEachRoundTripsWithEveryFieldSet)
{
    ExpectMadeEmptyAndRoundTrips(kCommerceIds, Make, kSecrets);
}

// Guards the split from the other side: Make never asks ILMessageFactory for these two ids, so a
// class registered there by mistake would go unnoticed by the tests that use Make.
TEST(CommerceCatalogue, LeavesTheHttpPaymentPostsToTheCoresFactory)
{
    EXPECT_EQ(ILMessageFactory::CreateMessage(kApplePay), nullptr);
    EXPECT_EQ(ILMessageFactory::CreateMessage(kGooglePay), nullptr);
}

// Each case gives a class, its fields as text and the expected bytes. In the first, 08 is field 1
// as a varint and 1000 becomes E8 07 (low seven bits 68 with the continuation bit, then 7); 12 03
// opens a packed list of three bytes, 05 and AC 02 for 300. A value of -1 takes ten bytes because
// it is sign-extended to 64 bits. Zero and false write nothing, but a present empty record still
// writes its tag and length (12 00), as does an empty string in a list (0A 00).
const ByteCase kWorkedExamples[] = {
    {"BattleChestInfo", "refreshChestTime: 1000 battleChestIds: [5, 300] opendChestNum: 2",
     "08 E8 07 12 03 05 AC 02 20 02"},
    {"BattleChestInfo", "opendChestNum: -1", "20 FF FF FF FF FF FF FF FF FF 01"},
    {"GCxOpenCumulativeBattleChestRequest", "openIndex: 0", ""},
    {"GCxChangeActivityEvent", "isStart: true newActivities { activityId: 7 }", "08 01 12 02 08 07"},
    {"GCxChangeActivityEvent", "isStart: false newActivities {}", "12 00"},
    {"GCxSetItemReadRequest", "itemID: 7", "0A 01 07"},
    {"GCxGetDailyMissionRewardRequest", "missionModelID: 300", "08 AC 02"},
    {"GCxGetGrowMissionChapterAwardResponse", "receivedAwardChapterIds: [3, 4]", "0A 02 03 04"},
    {"GCxGetFundRewardRequest", "type: 1 fundId: 5 isAdvance: true", "08 01 10 05 18 01"},
    {"SubStoreInfo", "isReceiveTimesAward: true", "38 01"},
    {"SubCommodityJsonInfo", "purchaseLimit: -1", "20 FF FF FF FF FF FF FF FF FF 01"},
    {"GCxBuyCommodityRequest", "commodityID: 5 buyNum: 1", "08 05 10 01"},
    {"GCxBuyGoldSubmitRequest", "buyType: 2", "08 02"},
    {"GCxGetRoleMonthCardInfoResponse", "haveMonthCard: true subMonthCardInfo { curDayCount: 1 }",
     "08 01 12 02 10 01"},
    {"GCxBulletinSignRequest", "type: 0 bulletinId: 5", "10 05"},
    {"GCxBulletinReadResponse", "clientIds: [3, 7]", "0A 02 03 07"},
    {"HSxModifyMailRequest", "sytemEmailId: 1 mailType: 2 mailTemplateId: 3", "18 01 20 02 28 03"},
    {"HSxCreateNewMailRequest", "mailType: 2 mailTemplateId: 3", "18 02 20 03"},
    {"SubEmailStaticInformation", "url: 1", "18 01"},
    {"SubEmailStaticInformation", "emailType: 1", "60 01"},
    {"SubEmailDynamicInformation", "exisitRewards: true", "20 01"},
    {"SubEmailUniqueIdentifier", "roleEmailId: 1 emailSource: 2", "08 01 10 02"},
    {"SubEmailVariableParameter", "info { parameterKey: ['a', ''] }", "0A 05 0A 01 61 0A 00"},
    {"HSxAdvertisementRewardIssuedEvent", "targetTankPartId: 1", "20 01"},
    {"HSxAdvertisementRewardIssuedEvent", "gameMode: 1", "30 01"},
    {"HSxNeedPushAdvertisingRewardEvent", "roleID: 1 targetId: 2 advertisingEventId: 'a'",
     "08 01 18 02 22 01 61"},
    {"HSxIronSourceParamEvent", "paramList { paramName: 'n' paramValue: 'v' }", "0A 06 0A 01 6E 12 01 76"},
    {"SubApplePayVerifyResult",
     "originalPurchaseDate: 'a' originalPurchaseDateMs: 'b' originalPurchaseDatePst: 'c' "
     "originalApplicationVersion: 'd' payBills {}",
     "82 01 01 61 8A 01 01 62 92 01 01 63 9A 01 01 64 A2 01 00"},
    {"HCxGooglePayEvent", "", ""},
    {"HCxApplePayEvent", "roleID: 1 currencyPrice: '1'", "08 01 42 01 31"},
};

TEST(CommerceWire, WritesTheWorkedExamples)
{
    ExpectByteCases(kWorkedExamples, kCommerceIds, Make);
}

// Input bytes on the left, the bytes written back on the right. In the first case 10 05 is a lone
// element of field 2 and 12 02 AC 02 a packed run holding 300; both go into the same list in order
// of arrival and leave as one packed run, 12 03 05 AC 02. The last case mixes the two forms in
// field 1 and gives 7, 8.
const ReadCase kReadExamples[] = {
    {"BattleChestInfo", "10 05 12 02 AC 02", "12 03 05 AC 02"},
    {"GCxGetGrowMissionChapterAwardResponse", "08 03 08 04", "0A 02 03 04"},
    // The shop record declares no field 4.
    {"SubStoreJsonInfo", "20 01 08 02", "08 02"},
    {"GCxSetItemReadRequest", "08 07 0A 01 08", "0A 02 07 08"},
};

TEST(CommerceWire, ReadsPackedAndSingleValuesAndDropsWhatItDoesNotDeclare)
{
    ExpectReadCases(kReadExamples, kCommerceIds, Make);
}

// The setters run in the reverse of field order, so the expected text can only come from rendering
// by field, not by order of assignment.
TEST(CommerceContract, RendersTheChestStateInFieldOrder)
{
    Msg::BattleChestInfo chests;
    chests.SetOpendChestNum(2);
    chests.BattleChestIds() = {5, 300};
    chests.SetRefreshChestTime(1000);
    EXPECT_EQ(JsonText(chests), R"({"refreshChestTime":1000,"battleChestIds":[5,300],"opendChestNum":2})");
}

TEST(CommerceContract, HidesThePurchaseTokenOfAPurchaseResult)
{
    // Shared by both halves of the test, so the result standing alone and the one inside the push
    // hold the same values and must render the same way.
    const auto fill = [](Msg::SubPurchaseResult& result)
    {
        result.SetProductID("gems_100");
        result.SetResultType(9001);
        result.SetPurchaseToken("opaque-store-token");
    };
    Msg::SubPurchaseResult result;
    fill(result);
    EXPECT_EQ(JsonText(result), R"({"productID":"gems_100","resultType":9001,"purchaseToken":"***"})");

    // The mask has to hold one level down as well: the token sits in a list element of the push,
    // while receiptData is a secret of the push itself.
    Msg::SCxPurchaseResultEvent push;
    fill(push.PurchaseResultList().emplace_back());
    push.SetReceiptData("receipt");
    EXPECT_EQ(JsonText(push),
              R"({"purchaseResultList":[{"productID":"gems_100","resultType":9001,"purchaseToken":"***"}],)"
              R"("receiptData":"***"})");
    // These six bytes spell "opaque", the start of the token. Masking belongs to the JSON alone;
    // if it reached the encoder, the receiver would get asterisks in place of the token.
    EXPECT_NE(EncodeHex(push).find("6F 70 61 71 75 65"), std::string::npos) << "the wire keeps the token";
}

}  // namespace
