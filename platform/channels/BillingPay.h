#pragma once

#include "platform/core/JavaBridge.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuillMere::Billing::Pay
{

/// The Google Play Billing response codes.
enum class BillingResponseCode : std::int32_t
{
    SERVICE_TIMEOUT = -3,
    FEATURE_NOT_SUPPORTED = -2,
    SERVICE_DISCONNECTED = -1,
    OK = 0,
    USER_CANCELED = 1,
    SERVICE_UNAVAILABLE = 2,
    BILLING_UNAVAILABLE = 3,
    ITEM_UNAVAILABLE = 4,
    DEVELOPER_ERROR = 5,
    ERROR = 6,
    ITEM_ALREADY_OWNED = 7,
    ITEM_NOT_OWNED = 8,
};

enum class BillingPurchaseState : std::int32_t
{
    UNSPECIFIED_STATE = 0,
    PURCHASED = 1,
    PENDING = 2,
};

enum class BillingRecurrenceMode : std::int32_t
{
    INFINITE_RECURRING = 1,
    FINITE_RECURRING = 2,
    NON_RECURRING = 3,
};

struct BillingProductType
{
    static constexpr std::string_view INAPP = "inapp";
    static constexpr std::string_view SUBS = "subs";
};

/// The answer of a start and of a consume. A key that is missing keeps the default.
struct GameBillingResult
{
    std::int32_t Code = 0;
    std::string ErrorMessage;
};

struct PurchasesItem
{
    std::vector<std::string> products;
    std::string orderId;
    std::string packageName;
    std::string purchaseToken;  ///< a secret: never logged
    std::string signature;      ///< a secret: never logged
    std::int32_t purchaseState = 0;
    bool isAcknowledged = false;
    bool isAutoRenewing = false;
};

struct GamePurchasesResult : GameBillingResult
{
    std::vector<PurchasesItem> items;
};

struct PricingPhaseItem
{
    std::string formattedPrice;
    std::int64_t priceAmountMicros = 0;
    std::string priceCurrencyCode;
    std::int32_t billingCycleCount = 0;
    std::string billingPeriod;
    std::int32_t recurrenceMode = 0;
};

struct SubscriptionOfferDetailsItem
{
    std::vector<std::string> offerTags;
    std::string offerToken;
    std::vector<PricingPhaseItem> pricingPhaseList;
};

struct ProductDetailItem
{
    std::string productId;
    PricingPhaseItem oneTimeDetails;
    std::vector<SubscriptionOfferDetailsItem> subscriptionOfferDetailsItemList;
};

struct ProductDetailResult : GameBillingResult
{
    std::vector<ProductDetailItem> items;
};

/// An answer text that is not the record: its Code is ERROR and its ErrorMessage says why, so the
/// caller fails its step instead of waiting.
GameBillingResult ToGameBillingResult(std::string_view json);
ProductDetailResult ToSkuDetailResult(std::string_view json);
GamePurchasesResult ToGamePurchasesResult(std::string_view json);

/// The bridge to the maker's Android billing library (Java class
/// com.quillmeregames.googlebillinglibrary.GooglePayManager): five kinds of request, each answered
/// later as JSON on the scene object "JavaReceiveObj" (one receiver object, made by the first Init).
/// Requests before the first start answer are dropped without an answer. Each kind keeps its waiting
/// handlers in order, one per request, and an answer goes to the oldest: two requests of a kind both
/// hear back, and an answer nobody waits for (a duplicate) is ignored. A Java call that fails throws
/// JavaError to the caller and leaves no handler waiting for it. Main thread.
class BillingPay
{
public:
    static constexpr std::string_view kManagerClass =
        "com.quillmeregames.googlebillinglibrary.GooglePayManager";
    static constexpr std::string_view kReceiverObject = "JavaReceiveObj";

    using BillingHandler = std::function<void(const GameBillingResult&)>;
    using PurchasesHandler = std::function<void(const GamePurchasesResult&)>;
    using DetailsHandler = std::function<void(const ProductDetailResult&)>;

    static BillingPay& Instance();
    /// A fresh bridge (tests, a restart): not initialised, nothing waiting, the receiver object gone.
    static void Reset();

    void Init(BillingHandler handler);
    void QueryProductDetails(std::string_view productType, const std::vector<std::string>& productIds,
                             DetailsHandler handler);
    void QueryPurchases(std::string_view productType, PurchasesHandler handler);
    void Purchase(const std::string& productId, PurchasesHandler handler);
    void PurchaseSubscription(const std::string& productId, std::int32_t offerIndex,
                              PurchasesHandler handler);
    void Consume(const std::string& purchaseToken, BillingHandler handler);
    /// "EnableLog" to the library, whether or not the bridge is initialised.
    void OpenJavaLog(bool on);
    void EnableLog(bool on) { isOpenLog = on; }

    // The answers, as the receiver object hands them on.
    void InitFinish(const std::string& json);
    void InqueryFinish(const std::string& json);
    void QueryPurchasesFinish(const std::string& json);
    void PurchaseFinish(const std::string& json);
    void ConsumeFinish(const std::string& json);

    bool IsInited() const { return isInited; }
    /// Handlers waiting, of every kind.
    std::size_t Waiting() const;

private:
    void SendMessageToAndroid(const std::string& method,
                              const std::optional<std::vector<Quillmere::Platform::JavaValue>>& args);
    void Log(std::string_view text) const;
    void EnsureReceiver();

    std::deque<BillingHandler> initCallBack;
    std::deque<DetailsHandler> inqueryCallBack;
    std::deque<PurchasesHandler> queryPurchasesCallBack;
    std::deque<PurchasesHandler> purchaseCallBack;
    std::deque<BillingHandler> consumeCallBack;
    bool isInited = false;
    bool isOpenLog = true;
};

}  // namespace QuillMere::Billing::Pay
