#include "platform/channels/BillingPay.h"

#include "engine/text/SafeJson.h"

#include "core/log/BDebug.h"

#include "platform/core/NativeMessages.h"

#include <memory>
#include <utility>

namespace QuillMere::Billing::Pay
{

namespace
{

using Json = nlohmann::json;
using Quillmere::Platform::JavaBridge;
using Quillmere::Platform::JavaObject;
using Quillmere::Platform::JavaValue;

// A key that is missing or null keeps the default; a value of another kind throws (GuardJson).
template <typename T>
void Field(const Json& object, const char* key, T& field)
{
    const auto it = object.find(key);
    if (it != object.end() && !it->is_null())
    {
        field = it->get<T>();
    }
}

void Read(const Json& j, GameBillingResult& r)
{
    Field(j, "Code", r.Code);
    Field(j, "ErrorMessage", r.ErrorMessage);
}

void Read(const Json& j, PricingPhaseItem& r)
{
    Field(j, "formattedPrice", r.formattedPrice);
    Field(j, "priceAmountMicros", r.priceAmountMicros);
    Field(j, "priceCurrencyCode", r.priceCurrencyCode);
    Field(j, "billingCycleCount", r.billingCycleCount);
    Field(j, "billingPeriod", r.billingPeriod);
    Field(j, "recurrenceMode", r.recurrenceMode);
}

void Read(const Json& j, SubscriptionOfferDetailsItem& r);
void Read(const Json& j, ProductDetailItem& r);
void Read(const Json& j, PurchasesItem& r);

template <typename T>
void ReadList(const Json& j, const char* key, std::vector<T>& list)
{
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
    {
        return;
    }
    for (const Json& item : it->get_ref<const Json::array_t&>())
    {
        T record;
        if (!item.is_object())
        {
            throw Json::type_error::create(302, std::string("an element of ") + key + " is not an object",
                                           nullptr);
        }
        Read(item, record);
        list.push_back(std::move(record));
    }
}

void Read(const Json& j, SubscriptionOfferDetailsItem& r)
{
    Field(j, "offerTags", r.offerTags);
    Field(j, "offerToken", r.offerToken);
    ReadList(j, "pricingPhaseList", r.pricingPhaseList);
}

void Read(const Json& j, ProductDetailItem& r)
{
    Field(j, "productId", r.productId);
    if (const auto it = j.find("oneTimeDetails"); it != j.end() && it->is_object())
    {
        Read(*it, r.oneTimeDetails);
    }
    ReadList(j, "subscriptionOfferDetailsItemList", r.subscriptionOfferDetailsItemList);
}

void Read(const Json& j, PurchasesItem& r)
{
    Field(j, "products", r.products);
    Field(j, "orderId", r.orderId);
    Field(j, "packageName", r.packageName);
    Field(j, "purchaseToken", r.purchaseToken);
    Field(j, "signature", r.signature);
    Field(j, "purchaseState", r.purchaseState);
    Field(j, "isAcknowledged", r.isAcknowledged);
    Field(j, "isAutoRenewing", r.isAutoRenewing);
}

void Read(const Json& j, GamePurchasesResult& r)
{
    Read(j, static_cast<GameBillingResult&>(r));
    ReadList(j, "items", r.items);
}

void Read(const Json& j, ProductDetailResult& r)
{
    Read(j, static_cast<GameBillingResult&>(r));
    ReadList(j, "items", r.items);
}

template <typename R>
R Parse(std::string_view text)
{
    dm::engine::text::JsonError failure;
    const auto json = dm::engine::text::ParseJson(text, failure);
    std::string why;
    R record;
    if (!json)
    {
        why = failure.message;
    }
    else if (!json->is_object())
    {
        why = "not a JSON object";
    }
    else if (dm::engine::text::GuardJson([&] { Read(*json, record); }, why))
    {
        return record;
    }
    BDebug::LogError("pay call log: unreadable billing answer: " + why);
    R failed;
    failed.Code = static_cast<std::int32_t>(BillingResponseCode::ERROR);
    failed.ErrorMessage = "unreadable answer: " + why;
    return failed;
}

template <typename H>
H Next(std::deque<H>& waiting)
{
    if (waiting.empty())
    {
        return nullptr;
    }
    H handler = std::move(waiting.front());
    waiting.pop_front();
    return handler;
}

// A handler stored for a request whose Java call failed would take a later request's answer.
template <typename H>
struct PopOnThrow
{
    std::deque<H>& waiting;
    int exceptions = std::uncaught_exceptions();
    ~PopOnThrow()
    {
        if (std::uncaught_exceptions() > exceptions && !waiting.empty())
        {
            waiting.pop_back();
        }
    }
};

std::unique_ptr<BillingPay>& Slot()
{
    static std::unique_ptr<BillingPay> instance;
    return instance;
}

std::string Joined(const std::vector<std::string>& ids)
{
    std::string out;
    for (const std::string& id : ids)
    {
        if (!out.empty())
        {
            out += ',';
        }
        out += id;
    }
    return out;
}

}  // namespace

GameBillingResult ToGameBillingResult(std::string_view json)
{
    return Parse<GameBillingResult>(json);
}

ProductDetailResult ToSkuDetailResult(std::string_view json)
{
    return Parse<ProductDetailResult>(json);
}

GamePurchasesResult ToGamePurchasesResult(std::string_view json)
{
    return Parse<GamePurchasesResult>(json);
}

BillingPay& BillingPay::Instance()
{
    if (!Slot())
    {
        Slot() = std::make_unique<BillingPay>();
    }
    return *Slot();
}

void BillingPay::Reset()
{
    Quillmere::Platform::NativeMessages::Unregister(kReceiverObject);
    Slot().reset();
}

std::size_t BillingPay::Waiting() const
{
    return initCallBack.size() + inqueryCallBack.size() + queryPurchasesCallBack.size() +
           purchaseCallBack.size() + consumeCallBack.size();
}

void BillingPay::Log(std::string_view text) const
{
    if (isOpenLog)
    {
        BDebug::Log("pay call log: " + std::string(text));
    }
}

void BillingPay::EnsureReceiver()
{
    using Quillmere::Platform::NativeMessages;
    if (NativeMessages::HasObject(kReceiverObject))
    {
        return;
    }
    // The receiver hands each answer to the bridge in use when it comes.
    NativeMessages::Register(kReceiverObject, "Init", [](const std::string& t) { Instance().InitFinish(t); });
    NativeMessages::Register(kReceiverObject, "QueryProductDetails",
                             [](const std::string& t) { Instance().InqueryFinish(t); });
    NativeMessages::Register(kReceiverObject, "QueryPurchases",
                             [](const std::string& t) { Instance().QueryPurchasesFinish(t); });
    NativeMessages::Register(kReceiverObject, "Purchase",
                             [](const std::string& t) { Instance().PurchaseFinish(t); });
    NativeMessages::Register(kReceiverObject, "Consume",
                             [](const std::string& t) { Instance().ConsumeFinish(t); });
}

void BillingPay::SendMessageToAndroid(const std::string& method,
                                      const std::optional<std::vector<JavaValue>>& args)
{
    JavaBridge& java = JavaBridge::Current();
    struct Held
    {
        JavaBridge& java;
        JavaObject object;
        ~Held() { java.Release(object); }
    };
    const Held type{java, java.FindClass(std::string(kManagerClass))};
    const Held manager{java, Quillmere::Platform::JavaHandle(java.CallStatic(type.object, "Instance", {}))};
    if (args)
    {
        java.Call(manager.object, method, *args);
    }
    else
    {
        java.CallStatic(type.object, method, {});
    }
}

void BillingPay::Init(BillingHandler handler)
{
    initCallBack.push_back(std::move(handler));
    const PopOnThrow<BillingHandler> undo{initCallBack};
    EnsureReceiver();
    SendMessageToAndroid("Initialise", std::nullopt);
    Log("call Java Init");
}

void BillingPay::QueryProductDetails(std::string_view productType, const std::vector<std::string>& productIds,
                                     DetailsHandler handler)
{
    if (!isInited)
    {
        return;
    }
    inqueryCallBack.push_back(std::move(handler));
    const PopOnThrow<DetailsHandler> undo{inqueryCallBack};
    SendMessageToAndroid("QueryProductDetails",
                         std::vector<JavaValue>{std::string(productType), Joined(productIds)});
    Log("call Java Inquery");
}

void BillingPay::QueryPurchases(std::string_view productType, PurchasesHandler handler)
{
    if (!isInited)
    {
        return;
    }
    queryPurchasesCallBack.push_back(std::move(handler));
    const PopOnThrow<PurchasesHandler> undo{queryPurchasesCallBack};
    SendMessageToAndroid("QueryPurchases", std::vector<JavaValue>{std::string(productType)});
}

void BillingPay::Purchase(const std::string& productId, PurchasesHandler handler)
{
    if (!isInited)
    {
        return;
    }
    purchaseCallBack.push_back(std::move(handler));
    const PopOnThrow<PurchasesHandler> undo{purchaseCallBack};
    SendMessageToAndroid("Purchase", std::vector<JavaValue>{productId});
    Log("call Java purchase");
}

void BillingPay::PurchaseSubscription(const std::string& productId, std::int32_t offerIndex,
                                      PurchasesHandler handler)
{
    if (!isInited)
    {
        return;
    }
    purchaseCallBack.push_back(std::move(handler));
    const PopOnThrow<PurchasesHandler> undo{purchaseCallBack};
    SendMessageToAndroid("Purchase", std::vector<JavaValue>{productId, offerIndex});
    Log("call Java purchase");
}

void BillingPay::Consume(const std::string& purchaseToken, BillingHandler handler)
{
    if (!isInited)
    {
        return;
    }
    consumeCallBack.push_back(std::move(handler));
    const PopOnThrow<BillingHandler> undo{consumeCallBack};
    SendMessageToAndroid("Consume", std::vector<JavaValue>{purchaseToken});
    Log("call Java Consume");
}

void BillingPay::OpenJavaLog(bool on)
{
    SendMessageToAndroid("EnableLog", std::vector<JavaValue>{on});
}

void BillingPay::InitFinish(const std::string& json)
{
    const GameBillingResult result = ToGameBillingResult(json);
    isInited = true;
    Log("call Java Init Finish");
    if (auto handler = Next(initCallBack))
    {
        handler(result);
    }
}

void BillingPay::InqueryFinish(const std::string& json)
{
    const ProductDetailResult result = ToSkuDetailResult(json);
    auto handler = Next(inqueryCallBack);
    if (handler)
    {
        // Product details carry no secrets.
        Log("InqueryFinish:" + json);
    }
    Log("call Java Inquery finish");
    if (handler)
    {
        handler(result);
    }
}

void BillingPay::QueryPurchasesFinish(const std::string& json)
{
    if (!isInited)
    {
        return;
    }
    // The answer holds purchase tokens and signatures: never logged.
    const GamePurchasesResult result = ToGamePurchasesResult(json);
    if (auto handler = Next(queryPurchasesCallBack))
    {
        handler(result);
    }
}

void BillingPay::PurchaseFinish(const std::string& json)
{
    const GamePurchasesResult result = ToGamePurchasesResult(json);
    Log("call Java purchase finish");
    if (auto handler = Next(purchaseCallBack))
    {
        handler(result);
    }
}

void BillingPay::ConsumeFinish(const std::string& json)
{
    const GameBillingResult result = ToGameBillingResult(json);
    // Only the code: the library's text may name the purchase.
    Log("Consume finish Code=" + std::to_string(result.Code));
    if (auto handler = Next(consumeCallBack))
    {
        handler(result);
    }
}

}  // namespace QuillMere::Billing::Pay
