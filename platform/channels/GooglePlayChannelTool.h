#pragma once

#include "core/pools/Singleton.h"

#include "platform/channels/BillingPay.h"
#include "platform/channels/StoreChannels.h"

#include "generated/protocol/payment.dm.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Platform
{

/// The Google Play package's channel: start-up of the games sign-in, adverts, Firebase and the social
/// SDK; Google Play Games and Facebook log-ins; purchases through the billing bridge, each completed
/// purchase cached by its token and posted to the payment service (message 412) until the lobby has
/// the server's confirmation and asks to consume it. A purchase that cannot go on always reports its
/// failure (which releases the payment lock), also when the billing library cannot be reached; a
/// completed purchase is always posted, priced from the product table when the table has it. The
/// owned-purchase check posts every purchase the store reports as purchased (never a pending one).
/// Tokens, signatures and account ids never reach the log. Main thread.
class GooglePlayChannelTool final : public Singleton<GooglePlayChannelTool>, public StoreChannelTool
{
public:
    using PurchasesItem = QuillMere::Billing::Pay::PurchasesItem;
    using HCxGooglePayEvent = Com::Quillmere::Drakmoor2::Protocol::Msg::HCxGooglePayEvent;

    static constexpr std::string_view API_SERVER_PAYMENT = "/rest/verify/googleproto";
    static constexpr std::int32_t kMessageId = 412;

    void InitChannel() override;
    void CheckChannelUpdate() override;
    void Login(LoginType platform) override;
    void InitPayment(const std::vector<std::string>& productIds,
                     std::function<void(const std::string&)> complete) override;
    /// The product table; when it is empty a load starts, and "QueryChannelPurchaseGoodsList" tells
    /// when it is there.
    std::optional<std::vector<PurchaseGoodsInfo>> QueryPurchaseGoodsInfo() override;
    void CheckPurchasesAsync() override;
    void Payment(PayPlatform payType, const std::string& orderInfo, const std::string& productId) override;
    void ConsumProduct(const std::string& token) override;

    void InitChannelComplete(const std::string& status);
    void PayWithGoogle(PayPlatform payType, const std::string& orderInfo, const std::string& productId);
    /// Message 412 with the logged-in player's and the device's fields, no purchase yet.
    static HCxGooglePayEvent PlayerEvent();
    /// Message 412 for a purchase, priced from the product table entry of its first product (empty
    /// currency fields when the table has none).
    HCxGooglePayEvent GetHCxGooglePayEvent(const PurchasesItem& purchase) const;
    void ReSendPurchaseVarify() override;

    bool isInitedSuccess() const { return isInitSuccessed; }
    const std::vector<PurchaseGoodsInfo>& GoodsInfo() const { return _goodsInfo; }
    std::size_t CachedPurchases() const { return _cachePurchases.size(); }
    bool IsCached(const std::string& token) const { return _cachePurchases.count(token) != 0; }

private:
    void LoginWithGooglePlayGame();
    void LoginWithFacebook();
    void LogPurchaseComplete(const PurchasesItem& purchase);
    void AddCachePurchase(const PurchasesItem& purchase);
    void PurchaseComplete(const PurchasesItem& purchase);
    void HttpVerify(const HCxGooglePayEvent& event, const std::optional<std::string>& productCode);
    const PurchaseGoodsInfo* Goods(const std::string& productId) const;

    bool isInitSuccessed = false;
    std::map<std::string, HCxGooglePayEvent> _cachePurchases;
    std::vector<PurchaseGoodsInfo> _goodsInfo;
    std::map<std::string, PurchaseGoodsInfo> _goodsInfoDic;
    std::vector<std::string> _productIds;
};

}  // namespace Quillmere::Platform
