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
const CatalogueId kCommerceIds[] = {
    {334, "BattleChestInfo"},
    {335, "GCxGetAllBattleChestInfoRequest"},
    {336, "GCxGetAllBattleChestInfoResponse"},
    {337, "GCxOpenBattleChestRequest"},
    {338, "GCxOpenBattleChestResponse"},
    {339, "GCxOpenCumulativeBattleChestRequest"},
    {340, "GCxOpenCumulativeBattleChestResponse"},
    {341, "GCxSetItemReadReponse"},
    {342, "GCxSetItemReadRequest"},
    {343, "GCxGetRoleSigninInfoRequest"},
    {344, "GCxGetRoleSigninInfoResponse"},
    {345, "GCxRoleSigninRequest"},
    {346, "GCxRoleSigninResponse"},
    {347, "SubRoleSigninInfo"},
    {348, "GCxRemoveCDForGetNextBattleChestRequest"},
    {349, "GCxRemoveCDForGetNextBattleChestResponse"},
    {350, "GCxAllRoleActivityRequest"},
    {351, "GCxAllRoleActivityResponse"},
    {353, "SubRoleActivityInfo"},
    {354, "GCxChangeActivityEvent"},
    {355, "GCxGetAllRoleUnlockHeadIconIdRequest"},
    {356, "GCxGetAllRoleUnlockHeadIconIdResponse"},
    {357, "GCxActivitygreenwichZeroRequest"},
    {358, "GCxActivitygreenwichZeroResponse"},
    {359, "GCxRoleFinishActivityRequest"},
    {360, "GCxRoleFinishActivityResponse"},
    {361, "GCxGetGrowMissionChapterAwardRequest"},
    {362, "GCxGetGrowMissionChapterAwardResponse"},
    {363, "GCxGetGrowMissionListRequest"},
    {364, "GCxGetGrowMissionListResponse"},
    {365, "GCxGetGrowMissionRewardRequest"},
    {366, "GCxGetGrowMissionRewardResponse"},
    {367, "GCxMissionStateChangeEvent"},
    {368, "SubMissionInfo"},
    {369, "GCxGetDailyMissionListRequest"},
    {370, "GCxGetDailyMissionListRespond"},
    {371, "GCxGetDailyMissionRewardRequest"},
    {372, "GCxGetDailyMissionRewardRespond"},
    {373, "GCxGetMissionVitalityRewardRequest"},
    {374, "GCxGetMissionVitalityRewardRespond"},
    {375, "GCxRoleWatchingAdvertisingRequest"},
    {376, "GCxRoleWatchingAdvertisingResponse"},
    {377, "GCxBuyCommodityRequest"},
    {378, "GCxBuyCommodityResponse"},
    {379, "GCxGetCommoditiesRequest"},
    {380, "GCxGetCommoditiesResponse"},
    {381, "GCxRefreshCommoditiesRequest"},
    {382, "GCxRefreshCommoditiesResponse"},
    {383, "SubCommodityInfo"},
    {384, "SubRoleCommodityOperateInfo"},
    {385, "SubStoreInfo"},
    {388, "SubCommodityJsonInfo"},
    {389, "SubStoreJsonInfo"},
    {390, "GCxGetShopTimesAwardRequest"},
    {391, "GCxGetShopTimesAwardResponse"},
    {408, "GCxPurcaseBuyCheckRequest"},
    {409, "GCxPurcaseBuyCheckResponse"},
    {410, "SCxPurchaseResultEvent"},
    {411, "HCxApplePayEvent"},
    {412, "HCxGooglePayEvent"},
    {413, "HSxApplePayResultEvent"},
    {414, "HSxGetRoleTokensEvent"},
    {415, "HSxGooglePayResultEvent"},
    {416, "SHxRoleTokenChangeEvent"},
    {417, "SubApplePayBill"},
    {418, "SubApplePayVerifyResult"},
    {419, "SubRoleToken"},
    {420, "SHxSendRoleTokensEvent"},
    {421, "SubPurchaseResult"},
    {428, "GCxGetAllFundInfoRequest"},
    {429, "GCxGetAllFundInfoResponse"},
    {430, "GCxGetFundRewardRequest"},
    {431, "GCxGetFundRewardResponse"},
    {432, "GCxSyncFundChangeEvent"},
    {433, "SubRoleFundInfo"},
    {434, "SubRoleFundStatusInfo"},
    {450, "GCxGetRoleMonthCardInfoRequest"},
    {451, "GCxGetRoleMonthCardInfoResponse"},
    {452, "GCxGetRoleMonthCardRewardRequest"},
    {453, "GCxGetRoleMonthCardRewardResponse"},
    {454, "SubMonthCardInfo"},
    {457, "GCxBuyGoldShowRequest"},
    {458, "GCxBuyGoldShowResponse"},
    {459, "GCxBuyGoldSubmitRequest"},
    {460, "GCxBuyGoldSubmitResponse"},
    {474, "GCxExchangeItemRequest"},
    {475, "GCxExchangeItemResponse"},
    {482, "GCxBulletinReadRequest"},
    {483, "GCxBulletinReadResponse"},
    {484, "GCxBulletinSignRequest"},
    {485, "GCxBulletinSignResponse"},
    {571, "HSxCreateNewMailRespond"},
    {572, "HSxAdvertisementRewardIssuedEvent"},
    {573, "HSxCreateNewMailRequest"},
    {574, "HSxDeleteMailRequest"},
    {575, "HSxDeleteMailRespond"},
    {578, "HSxIronSourceParamEvent"},
    {579, "HSxVarnholtPayResultEvent"},
    {580, "HSxModifyMailRequest"},
    {581, "HSxModifyMailRespond"},
    {582, "SubEmailStaticInformation"},
    {583, "SubEmailVariableParameter"},
    {584, "SubIronSourceParamEntry"},
    {586, "SubEmailDynamicInformation"},
    {587, "SubEmailInformation"},
    {588, "SubEmailUniqueIdentifier"},
    {591, "GCxCommodityChangeEvent"},
    {594, "HSxNeedPushAdvertisingRewardEvent"},
    {596, "GCxBuyGoldShowChangeEvent"},
    {597, "GCxRefreshCommoditiesEvent"},
};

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

std::unique_ptr<Quillmere::Protocol::IMessage> Make(int32_t id)
{
    if (id == kApplePay || id == kGooglePay)
    {
        return Quillmere::Protocol::MessageFactory::CreateMessage(id);
    }
    return ILMessageFactory::CreateMessage(id);
}

TEST(CommerceCatalogue, DeclaresEveryClassOfItsIds)
{
    std::set<std::string> lobby;
    std::set<std::string> core;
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

TEST(CommerceCatalogue, LeavesTheHttpPaymentPostsToTheCoresFactory)
{
    EXPECT_EQ(ILMessageFactory::CreateMessage(kApplePay), nullptr);
    EXPECT_EQ(ILMessageFactory::CreateMessage(kGooglePay), nullptr);
}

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
    const auto fill = [](Msg::SubPurchaseResult& result)
    {
        result.SetProductID("gems_100");
        result.SetResultType(9001);
        result.SetPurchaseToken("opaque-store-token");
    };
    Msg::SubPurchaseResult result;
    fill(result);
    EXPECT_EQ(JsonText(result), R"({"productID":"gems_100","resultType":9001,"purchaseToken":"***"})");

    Msg::SCxPurchaseResultEvent push;
    fill(push.PurchaseResultList().emplace_back());
    push.SetReceiptData("receipt");
    EXPECT_EQ(JsonText(push),
              R"({"purchaseResultList":[{"productID":"gems_100","resultType":9001,"purchaseToken":"***"}],)"
              R"("receiptData":"***"})");
    EXPECT_NE(EncodeHex(push).find("6F 70 61 71 75 65"), std::string::npos) << "the wire keeps the token";
}

}  // namespace
