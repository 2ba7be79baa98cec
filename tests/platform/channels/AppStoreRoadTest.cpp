#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"

#include "platform/channels/PurchaseSettlement.h"

#include "tests/platform/channels/PaymentFixture.h"
#include "tests/platform/core/PlatformFakes.h"

#include "generated/protocol/payment.dm.h"

#include <nlohmann/json.hpp>

#include <any>
#include <string>
#include <vector>

namespace Quillmere::Platform::testing
{
namespace
{

using Com::Quillmere::Drakmoor2::Protocol::Msg::HCxApplePayEvent;
using Quillmere::Define::EventDefine;

constexpr const char* kReceipt = "MIIB-SECRET-receipt";

// The StoreKit plug-in: it knows the products it is given, keeps the payments asked for and the
// transactions finished; the test plays the transactions' updates.
class FakeStoreKit final : public StoreKit
{
public:
    std::vector<StoreKitProduct> catalogue;
    std::string receipt = kReceipt;
    std::vector<std::string> registered;
    std::vector<std::string> payments;
    std::vector<std::string> finished;
    StoreKitObserver* observer = nullptr;
    std::size_t loads = 0;

    void RegisterProduct(const std::string& productId) override { registered.push_back(productId); }
    void LoadProducts(
        std::function<void(const std::vector<StoreKitProduct>&, const std::vector<std::string>&)> done)
        override
    {
        ++loads;
        std::vector<StoreKitProduct> known;
        std::vector<std::string> invalid;
        for (const std::string& id : registered)
        {
            const auto it = std::find_if(catalogue.begin(), catalogue.end(),
                                         [&](const StoreKitProduct& p) { return p.productIdentifier == id; });
            if (it != catalogue.end())
            {
                known.push_back(*it);
            }
            else
            {
                invalid.push_back(id);
            }
        }
        done(known, invalid);
    }
    void AddTransactionObserver(StoreKitObserver* o) override { observer = o; }
    void AddPayment(const std::string& productId) override { payments.push_back(productId); }
    void FinishTransaction(const std::string& transactionId) override { finished.push_back(transactionId); }
    std::string ReceiptBase64() override { return receipt; }

    void Update(const std::string& product, const std::string& id, TransactionState state)
    {
        ASSERT_NE(observer, nullptr);
        observer->OnTransactionUpdated({product, id, state, state == TransactionState::Failed ? 2 : 0,
                                        state == TransactionState::Failed ? "cancelled" : "",
                                        std::string(R"({"receipt":")") + kReceipt + "\"}"});
    }
};

class AppStoreRoad : public PaymentFixture
{
protected:
    PackageChannelDefinition Channel() const override { return PackageChannelDefinition::AppleStore; }

    void SetUp() override
    {
        store.catalogue = {{"gem_1", "$0.99", 990000, "USD"}};
        StoreKit::Use(&store);
        PaymentFixture::SetUp();
        StartPeer(certs.loopback);
        Core::EventsManager::Subscrib(EventDefine::RECIVECHANNELPAYRESULT, Handler());
    }
    void TearDown() override
    {
        Core::EventsManager::UnSubscrib(EventDefine::RECIVECHANNELPAYRESULT, Handler());
        PaymentFixture::TearDown();
        StoreKit::Use(nullptr);
    }

    Core::EventsManager::EventHandler Handler()
    {
        return Core::EventsManager::EventHandler::Bind<&AppStoreRoad::Hear>(this);
    }
    // The lobby's payment manager: consumes what the server confirmed.
    void Hear(Core::EventData& e)
    {
        const auto& result = std::any_cast<const PaymentResultMsg&>(e.data);
        results.push_back(result);
        if (result.code == PlatformMSG::SUCCESS_MSG)
        {
            for (const std::string& id : result.purchaseToken)
            {
                PlatformManager::instance()->ConsumptionProduct(id);
            }
        }
    }

    std::string Status()
    {
        std::string status;
        PlatformManager::instance()->InitPayment({"gem_1"}, [&](const std::string& s) { status = s; });
        return status;
    }

    // The receipt text of a post, from its message 411.
    static std::string PostedReceipt(const dm::tests::PaymentPost& post)
    {
        EXPECT_EQ(post.path, "/rest/verify/appleproto");
        EXPECT_EQ(post.body.size() >= 2 ? post.body[0] : 0, 0x9B);
        const auto message = PlatformManager::UnPackProtoMsg(post.body);
        const auto* event = dynamic_cast<const HCxApplePayEvent*>(message.get());
        if (event == nullptr)
        {
            ADD_FAILURE() << "not message 411";
            return {};
        }
        EXPECT_EQ(event->RoleToken(), kRoleToken);
        return nlohmann::json::parse(event->ReceiptData()).at("receipt-data");
    }

    FakeStoreKit store;
    std::vector<PaymentResultMsg> results;
    BusWatch masks{{EventDefine::MASK_LOADING_SHOW, EventDefine::MASK_LOADING_HIDE}};
};

TEST_F(AppStoreRoad, APurchasedTransactionStaysOpenUntilTheServerConfirmsItAndIsThenFinished)
{
    const std::string kTransaction = "tx-7c2f9e41d0";
    ASSERT_EQ(Status(), "0");
    ASSERT_TRUE(Settle());
    // The first product answer posts the receipt once; a later start only registers the products.
    ASSERT_EQ(peer->Posts().size(), 1u);
    EXPECT_EQ(PostedReceipt(peer->Posts()[0]), kReceipt);
    ASSERT_EQ(Status(), "0");
    EXPECT_EQ(store.loads, 1u);
    ASSERT_EQ(PlatformManager::instance()->QueryPurchaseGoodsInfo()->size(), 1u);

    PlatformManager::instance()->Payment(PayPlatform::Apple, "gem_1", "order-1");
    ASSERT_EQ(store.payments, std::vector<std::string>{"gem_1"});
    store.Update("gem_1", kTransaction, TransactionState::Purchasing);
    store.Update("gem_1", kTransaction, TransactionState::Purchased);
    store.Update("gem_1", kTransaction, TransactionState::Purchased);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(peer->Posts().size(), 3u);
    EXPECT_EQ(PostedReceipt(peer->Posts()[2]), kReceipt);
    auto* channel = AppleStoreChannelTool::instance().get();
    EXPECT_EQ(channel->OpenTransactions(), 1u);
    EXPECT_TRUE(store.finished.empty());
    EXPECT_TRUE(results.empty());
    // Still locked: a second purchase is refused.
    PlatformManager::instance()->Payment(PayPlatform::Apple, "gem_1", "order-2");
    EXPECT_EQ(store.payments.size(), 1u);

    SettlePurchaseResults({{"gem_1", kTransaction, "", PurchaseResult::kVerified}});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].purchaseToken, std::vector<std::string>{kTransaction});
    EXPECT_EQ(store.finished, std::vector<std::string>{kTransaction});
    EXPECT_EQ(channel->OpenTransactions(), 0u);
    EXPECT_FALSE(channel->IsCached(kTransaction));
    EXPECT_EQ(masks.Count(EventDefine::MASK_LOADING_HIDE), masks.Count(EventDefine::MASK_LOADING_SHOW));
    // The transaction id consumes the purchase: the log names only its length.
    ExpectNoSecretLeaked({kReceipt, kRoleToken, kDeviceId, kTransaction});
}

TEST_F(AppStoreRoad, AFailedTransactionOfThisRunFailsThePurchaseAndOneOfAnotherIsOnlyFinished)
{
    ASSERT_EQ(Status(), "0");
    PlatformManager::instance()->Payment(PayPlatform::Apple, "gem_1", "order-1");
    store.Update("gem_1", "tx-2", TransactionState::Failed);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, "100");
    EXPECT_EQ(store.finished, std::vector<std::string>{"tx-2"});
    // The lock is gone: the next purchase reaches the store.
    PlatformManager::instance()->Payment(PayPlatform::Apple, "gem_1", "order-2");
    EXPECT_EQ(store.payments.size(), 2u);
    store.Update("gem_1", "tx-3", TransactionState::Failed);

    store.Update("gem_other", "tx-4", TransactionState::Failed);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(store.finished.back(), "tx-4");
    // Google's pay platform does nothing on this channel.
    PlatformManager::instance()->Payment(PayPlatform::Google, "gem_1", "order-3");
    EXPECT_EQ(store.payments.size(), 2u);
}

TEST_F(AppStoreRoad, AnUnverifiedTransactionIsKeptOpenAndItsReceiptPostedAgain)
{
    ASSERT_EQ(Status(), "0");
    ASSERT_TRUE(Settle());
    peer->Script({dm::tests::PaymentAnswer::Status(500)});
    PlatformManager::instance()->Payment(PayPlatform::Apple, "gem_1", "order-1");
    store.Update("gem_1", "tx-5", TransactionState::Restored);
    ASSERT_TRUE(Settle());
    SettlePurchaseResults({{"gem_1", "tx-5", "", PurchaseResult::kVerifyFailed}});
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(store.finished.empty());
    auto* channel = AppleStoreChannelTool::instance().get();
    EXPECT_TRUE(channel->IsCached("tx-5"));
    const std::size_t before = peer->Posts().size();
    Core::EventsManager::Publish(EventDefine::ON_ENTER_GAME);
    ASSERT_TRUE(Settle());
    // The re-send of the cached one and the lock-free receipt check.
    EXPECT_EQ(peer->Posts().size(), before + 2);

    // No receipt on the device: nothing to post.
    store.receipt.clear();
    PlatformManager::instance()->CheckPurchasesAsync();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(peer->Posts().size(), before + 2);
}

}  // namespace
}  // namespace Quillmere::Platform::testing
