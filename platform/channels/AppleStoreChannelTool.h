#pragma once

#include "core/events/Delegate.h"
#include "core/pools/Singleton.h"

#include "platform/channels/AppleStore.h"
#include "platform/channels/StoreChannels.h"

#include "generated/protocol/payment.dm.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Platform
{

/// The App Store package's channel: start-up of Sign in with Apple, adverts, Firebase and the social
/// SDK; Sign in with Apple (a quick log-in for the stored user id) and Facebook log-ins; purchases
/// through StoreKit, each purchased or restored transaction kept open and posted to the payment
/// service (message 411 with the App Store receipt) until the lobby asks to consume it, which finishes
/// it. The receipt and the transactions' JSON never reach the log. Main thread.
class AppleStoreChannelTool final : public Singleton<AppleStoreChannelTool>,
                                    public StoreChannelTool,
                                    public StoreKitObserver
{
public:
    using HCxApplePayEvent = Com::Quillmere::Drakmoor2::Protocol::Msg::HCxApplePayEvent;

    static constexpr std::string_view APPLEIDKEY = "AppleUserId";
    static constexpr std::string_view API_SERVER_PAYMENT = "/rest/verify/appleproto";
    static constexpr std::int32_t kMessageId = 411;

    ~AppleStoreChannelTool() override;

    void InitChannel() override;
    void CheckChannelUpdate() override {}
    void Login(LoginType platform) override;
    void InitPayment(const std::vector<std::string>& productIds,
                     std::function<void(const std::string&)> complete) override;
    std::optional<std::vector<PurchaseGoodsInfo>> QueryPurchaseGoodsInfo() override;
    /// Posts the current receipt, with no product code.
    void CheckPurchasesAsync() override;
    void Payment(PayPlatform payType, const std::string& orderInfo, const std::string& productId) override;
    /// Forgets the transaction and finishes it in StoreKit.
    void ConsumProduct(const std::string& token) override;

    void OnTransactionUpdated(const StoreKitTransaction& transaction) override;
    void OnTransactionRemoved(const StoreKitTransaction&) override {}
    /// A payment started from the App Store itself is accepted.
    bool OnShouldAddStorePayment(const StoreKitProduct&) override { return true; }
    void OnRestoreTransactionsComplete(const RestoreResult& result) override;
    void DidChangeStorefront() override {}

    void InitChannelComplete(const std::string& status);
    void PaymentWithAppstoreIAP(PayPlatform payType, const std::string& orderInfo,
                                const std::string& productId);
    /// The receipt post: nothing for an empty receipt.
    void HttpVerify(const std::string& receipt, const std::optional<std::string>& productCode);
    HCxApplePayEvent GetHCxApplePayEvent(const std::string& receipt) const;
    void ReSendPurchaseVarify() override;

    bool isInitedSuccess() const { return isInitSuccessed; }
    bool HasSignInManager() const { return appleAuthManager; }
    const std::vector<PurchaseGoodsInfo>& GoodsInfo() const { return _goodsInfo; }
    std::size_t OpenTransactions() const { return succeedProductList.size(); }
    bool IsCached(const std::string& transactionId) const
    {
        return _cachePurchases.count(transactionId) != 0;
    }
    bool HasPending(const std::string& productId) const { return _paymentResultCaches.count(productId) != 0; }

private:
    void InitAppleSignIn();
    void InitAppleSignInSuccess();
    void TickHandler();
    void LoginWithAppleId();
    void LoginWithAppleIdRequest();
    void LoginWithFacebook();
    void LoginWithCallback(const std::string& status, const std::string& userId, LoginType type);
    void TransactionSuccess(const StoreKitTransaction& transaction);
    void TransactionFail(const std::string& productId);
    void PostEvent(const HCxApplePayEvent& event, const std::optional<std::string>& productCode);
    Quillmere::Core::Action Tick();

    bool isInitSuccessed = false;
    bool appleAuthManager = false;
    bool ticking_ = false;
    std::vector<StoreKitTransaction> succeedProductList;
    std::map<std::string, HCxApplePayEvent> _cachePurchases;
    std::vector<PurchaseGoodsInfo> _goodsInfo;
    std::map<std::string, PaymentResultMsg> _paymentResultCaches;
    std::vector<std::string> _productIds;
};

}  // namespace Quillmere::Platform
