#include "platform/channels/BillingPay.h"
#include "platform/core/NativeMessages.h"

#include "tests/platform/core/JavaFakes.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuillMere::Billing::Pay
{
namespace
{

using Quillmere::Platform::JavaBridge;
using Quillmere::Platform::JavaError;
using Quillmere::Platform::NativeMessages;
using Quillmere::Platform::testing::BillingAnswer;
using Quillmere::Platform::testing::RecordingJavaBridge;

class BillingBridge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        JavaBridge::Use(&java);
    }
    void TearDown() override
    {
        BillingPay::Reset();
        NativeMessages::Reset();
        JavaBridge::Use(nullptr);
    }
    void Start()
    {
        BillingPay::Instance().Init([](const GameBillingResult&) {});
        ASSERT_TRUE(BillingAnswer("Init", R"({"Code":0})"));
    }

    dm::tests::LogCapture logs;
    RecordingJavaBridge java;
};

TEST_F(BillingBridge, RequestsBeforeTheLibraryStartsAreDroppedWithoutWaiting)
{
    bool heard = false;
    BillingPay::Instance().Purchase("gem_1", [&](const GamePurchasesResult&) { heard = true; });
    BillingPay::Instance().QueryPurchases("inapp", [&](const GamePurchasesResult&) { heard = true; });
    EXPECT_EQ(java.Count("Purchase") + java.Count("QueryPurchases"), 0u);
    EXPECT_EQ(BillingPay::Instance().Waiting(), 0u);
    // No receiver object yet: an answer has nowhere to go.
    EXPECT_FALSE(BillingAnswer("Purchase", R"({"Code":0})"));
    EXPECT_FALSE(heard);
}

TEST_F(BillingBridge, TwoRequestsOfAKindBothHearBackInOrderAndAnUnaskedAnswerIsIgnored)
{
    Start();
    std::vector<std::string> heard;
    BillingPay::Instance().QueryProductDetails("inapp", {"a", "b"},
                                               [&](const ProductDetailResult& r)
                                               { heard.push_back("first " + r.items.at(0).productId); });
    BillingPay::Instance().QueryProductDetails("inapp", {"c"},
                                               [&](const ProductDetailResult& r)
                                               { heard.push_back("second " + r.items.at(0).productId); });
    EXPECT_EQ(java.LastTexts("QueryProductDetails"), (std::vector<std::string>{"inapp", "c"}));
    ASSERT_TRUE(BillingAnswer("QueryProductDetails", R"({"Code":0,"items":[{"productId":"a"}]})"));
    ASSERT_TRUE(BillingAnswer("QueryProductDetails", R"({"Code":0,"items":[{"productId":"c"}]})"));
    ASSERT_TRUE(BillingAnswer("QueryProductDetails", R"({"Code":0,"items":[{"productId":"z"}]})"));
    EXPECT_EQ(heard, (std::vector<std::string>{"first a", "second c"}));
    EXPECT_EQ(BillingPay::Instance().Waiting(), 0u);
}

TEST_F(BillingBridge, AJavaCallThatFailsThrowsAndLeavesNoHandlerWaiting)
{
    Start();
    java.failing.insert("Consume");
    EXPECT_THROW(BillingPay::Instance().Consume("t", [](const GameBillingResult&) {}), JavaError);
    EXPECT_EQ(BillingPay::Instance().Waiting(), 0u);
}

TEST(BillingAnswers, ReadTheRecordsKeysAndTurnAnythingElseIntoAnError)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    const ProductDetailResult details = ToSkuDetailResult(
        R"({"Code":0,"items":[{"productId":"gem_1","oneTimeDetails":{"formattedPrice":"$0.99",)"
        R"("priceAmountMicros":990000,"priceCurrencyCode":"USD"},"subscriptionOfferDetailsItemList":[)"
        R"({"offerTags":["t"],"offerToken":"o","pricingPhaseList":[{"billingPeriod":"P1M","recurrenceMode":1}]}]}]})");
    ASSERT_EQ(details.items.size(), 1u);
    EXPECT_EQ(details.items[0].oneTimeDetails.priceAmountMicros, 990000);
    EXPECT_EQ(details.items[0].oneTimeDetails.priceCurrencyCode, "USD");
    EXPECT_EQ(details.items[0].subscriptionOfferDetailsItemList.at(0).pricingPhaseList.at(0).billingPeriod,
              "P1M");

    const GamePurchasesResult purchases = ToGamePurchasesResult(
        R"({"Code":0,"items":[{"products":["gem_1"],"purchaseToken":"t","purchaseState":2,"isAcknowledged":true}]})");
    ASSERT_EQ(purchases.items.size(), 1u);
    EXPECT_EQ(purchases.items[0].purchaseState, 2);
    EXPECT_TRUE(purchases.items[0].isAcknowledged);
    EXPECT_EQ(ToGameBillingResult(R"({"Code":null})").Code, 0);

    const char* bad[] = {
        "",
        "{",
        "[]",
        R"({"Code":"0"})",
        R"({"Code":0,"items":[1]})",
        R"({"Code":0,"items":{"a":1}})",
        R"({"Code":0,"items":[{"products":"gem_1"}]})",
    };
    for (const char* text : bad)
    {
        SCOPED_TRACE(text);
        const GamePurchasesResult r = ToGamePurchasesResult(text);
        EXPECT_EQ(r.Code, static_cast<std::int32_t>(BillingResponseCode::ERROR));
        EXPECT_FALSE(r.ErrorMessage.empty());
        EXPECT_TRUE(r.items.empty());
    }
}

}  // namespace
}  // namespace QuillMere::Billing::Pay
