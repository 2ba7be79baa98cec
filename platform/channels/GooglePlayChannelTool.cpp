/*
 * Runs start-up, log-in and one-time purchases on Google Play as chains of callbacks. InitPayment
 * starts the billing bridge, fills the product table that later steps read for prices, and asks
 * the store for purchases already owned. PayWithGoogle takes the payment lock, goes through
 * InitPayment again, queries the one product and buys it. A paid purchase is cached by its token
 * and posted for verification; ReSendPurchaseVarify can post it again, and ConsumProduct takes it
 * out of the cache. Pending callbacks capture this or use instance(), so the object has to outlive
 * them.
 */
#include "platform/channels/GooglePlayChannelTool.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/AppConfig.h"

#include "platform/analytics/FirebaseMgr.h"
#include "platform/analytics/LogPayMentEvent.h"
#include "platform/channels/ReceiptVerification.h"
#include "platform/channels/StoreChannels.h"
#include "platform/core/AdSdk.h"
#include "platform/core/PlatformManager.h"
#include "platform/social/FacebookSdkAPI.h"

#include <memory>
#include <utility>

namespace Quillmere::Platform
{

namespace
{

using namespace QuillMere::Billing::Pay;
using Quillmere::Core::LogOrderProcessEnum;
using Quillmere::Core::LogPayMentEvent;

constexpr std::int32_t Step(LogOrderProcessEnum step)
{
    return static_cast<std::int32_t>(step);
}

// A purchase without products gives an empty string, because front() on an empty vector is
// undefined. Goods then normally finds no table entry, and the callers take their no-price path.
std::string FirstProduct(const PurchasesItem& purchase)
{
    return purchase.products.empty() ? std::string() : purchase.products.front();
}

}  // namespace

void GooglePlayChannelTool::InitChannel()
{
    BDebug::Log("当前渠道是------>GooglePlayChannelTool");
    // A repeated call after a success only reports the success again and starts none of the SDKs a
    // second time. After a failure the flag is still false, so the whole start-up runs again.
    if (isInitSuccessed)
    {
        InitChannelComplete(std::string(PlatformMSG::SUCCESS_MSG));
        return;
    }
    GamesSignIn::Current().Activate(true);
    AdSdk::Current().Init();
    // Facebook is started from Firebase's callback, and its status string alone becomes the result
    // of the channel. Sign-in and adverts are started before this and do not affect that result.
    FirebaseMgr::Init(
        []
        { StoreChannels::InitFacebook([](const std::string& s) { instance()->InitChannelComplete(s); }); });
}

void GooglePlayChannelTool::InitChannelComplete(const std::string& status)
{
    // Any status other than SUCCESS_MSG clears the flag, which lets a later InitChannel try again.
    // The flag is set before the receiver is told, so a receiver that asks isInitedSuccess() sees
    // the new value, and it is kept even when no receiver is registered.
    isInitSuccessed = status == PlatformMSG::SUCCESS_MSG;
    if (IChannelResultReceiver* receiver = StoreChannels::Results())
    {
        receiver->ReciveChannelInitResult(status);
    }
}

void GooglePlayChannelTool::CheckChannelUpdate()
{
    // No check is made here: the receiver, if there is one, gets success at once.
    if (IChannelResultReceiver* receiver = StoreChannels::Results())
    {
        receiver->ReciveChannelCheckUpdateResult(std::string(PlatformMSG::SUCCESS_MSG));
    }
}

void GooglePlayChannelTool::Login(LoginType platform)
{
    if (platform == LoginType::Facebook)
    {
        LoginWithFacebook();
    }
    else if (platform == LoginType::GooglePlay)
    {
        LoginWithGooglePlayGame();
    }
}

void GooglePlayChannelTool::LoginWithGooglePlayGame()
{
    // One callback serves both outcomes and reports either way, so the waiting log-in hears about
    // a failure too. The id passes through LoggedId for the log, while ReportLogin gets it
    // unchanged.
    GamesSignIn::Current().Authenticate(
        [](bool success, const std::string& userId, const std::string& userName)
        {
            if (success)
            {
                BDebug::Log("LoginWithGooglePlay-UserId：" + StoreChannels::LoggedId(userId));
            }
            else
            {
                BDebug::Log("LoginWithGooglePlay-Fail!");
            }
            StoreChannels::ReportLogin(success, userId, LoginType::GooglePlay, userName);
        });
}

void GooglePlayChannelTool::LoginWithFacebook()
{
    FacebookSdkAPI::FBLogin(
        [](const FacebookAccessToken& token)
        {
            BDebug::Log("LoginWithFacebook-UserId：" + StoreChannels::LoggedId(token.userId));
            // Facebook log-ins are reported with an empty user name, since only the token's user
            // id is used here; a failure also carries an empty id.
            StoreChannels::ReportLogin(true, token.userId, LoginType::Facebook, {});
        },
        [](bool, const std::string&)
        {
            BDebug::Log("LoginWithFacebook-Fail!");
            StoreChannels::ReportLogin(false, {}, LoginType::Facebook, {});
        });
}

void GooglePlayChannelTool::InitPayment(const std::vector<std::string>& productIds,
                                        std::function<void(const std::string&)> complete)
{
    // PayWithGoogle and QueryPurchaseGoodsInfo pass _productIds itself, so this can be a
    // self-assignment, which std::vector permits. The ids are kept so that those two can load the
    // table later without being given a list.
    _productIds = productIds;
    // The lambda answer is copied into each nested callback; the shared pointer makes all the
    // copies use one completion function. An empty one is skipped below, because calling an empty
    // std::function throws.
    auto done = std::make_shared<std::function<void(const std::string&)>>(std::move(complete));
    const auto answer = [done](std::string_view status)
    {
        if (*done)
        {
            (*done)(std::string(status));
        }
    };
    try
    {
        BillingPay::Instance().Init(
            [this, answer](const GameBillingResult& result)
            {
                if (result.Code != 0)
                {
                    BDebug::Log("初始化支付失败");
                    answer(PlatformMSG::FAIL_MSG);
                    return;
                }
                // A filled table is kept, so later calls, such as the one in each PayWithGoogle,
                // succeed right after the start answer, with no second product query or
                // owned-purchase check. An empty table is loaded again each time.
                if (!_goodsInfo.empty())
                {
                    answer(PlatformMSG::SUCCESS_MSG);
                    return;
                }
                // This callback runs when the start answer arrives, after the outer try block has
                // been left, so it needs a handler of its own. Without it a failed Java call would
                // escape and the caller would get no answer.
                try
                {
                    BillingPay::Instance().QueryProductDetails(
                        BillingProductType::INAPP, _productIds,
                        [this, answer](const ProductDetailResult& details)
                        {
                            if (details.Code != 0)
                            {
                                BDebug::LogError("初始化查询商品列表失败");
                                answer(PlatformMSG::FAIL_MSG);
                                return;
                            }
                            // Two loads can overlap when both find the table empty before either
                            // is answered. Without clearing, the second would list the products
                            // twice, and emplace would keep the older entries in the map.
                            _goodsInfo.clear();
                            _goodsInfoDic.clear();
                            // Walks backwards, so the list is the reverse of the store's answer:
                            // A, B, C becomes C, B, A.
                            for (auto it = details.items.rbegin(); it != details.items.rend(); ++it)
                            {
                                PurchaseGoodsInfo goods;
                                goods.productId = it->productId;
                                goods.formattedPrice = it->oneTimeDetails.formattedPrice;
                                goods.priceMicros = it->oneTimeDetails.priceAmountMicros;
                                goods.currencyCode = it->oneTimeDetails.priceCurrencyCode;
                                // In Play Billing one million micros make one currency unit, so
                                // priceMicros 4990000 stands for 4.99. This price later fills the
                                // payment message and is the fallback amount for the purchase log.
                                goods.price = StoreChannels::PriceOfMicros(goods.priceMicros);
                                _goodsInfo.push_back(goods);
                                // A product named twice keeps its first (last listed) entry.
                                _goodsInfoDic.emplace(goods.productId, goods);
                            }
                            // Comes after the table is filled, because the purchases it posts are
                            // priced from that table. It catches JavaError itself, so the success
                            // answer below is still given when the owned purchases cannot be
                            // requested.
                            CheckPurchasesAsync();
                            answer(PlatformMSG::SUCCESS_MSG);
                        });
                }
                catch (const JavaError& e)
                {
                    BDebug::LogError(std::string("初始化查询商品列表失败: ") + e.what());
                    answer(PlatformMSG::FAIL_MSG);
                }
            });
    }
    catch (const JavaError& e)
    {
        BDebug::LogError(std::string("初始化支付失败: ") + e.what());
        answer(PlatformMSG::FAIL_MSG);
    }
}

std::optional<std::vector<PurchaseGoodsInfo>> GooglePlayChannelTool::QueryPurchaseGoodsInfo()
{
    // An empty table starts a load, and the caller normally gets the empty list back at once. The
    // event is published only on success, so a failed load stays silent and the next call tries
    // again. The returned optional always holds a list.
    if (_goodsInfo.empty())
    {
        static const std::function<void(const std::string&)> refreshed = [](const std::string& status)
        {
            if (status == PlatformMSG::SUCCESS_MSG)
            {
                Quillmere::Core::EventsManager::Publish("QueryChannelPurchaseGoodsList");
            }
        };
        InitPayment(_productIds, refreshed);
    }
    return _goodsInfo;
}

void GooglePlayChannelTool::Payment(PayPlatform payType, const std::string& orderInfo,
                                    const std::string& productId)
{
    // Other pay types and an empty product id stop here, before the payment lock is taken, so
    // there is no lock to release for them.
    if (payType == PayPlatform::Google && !productId.empty())
    {
        PayWithGoogle(payType, orderInfo, productId);
    }
}

void GooglePlayChannelTool::PayWithGoogle(PayPlatform payType, const std::string& orderInfo,
                                          const std::string& productId)
{
    const auto type = static_cast<std::int32_t>(payType);
    // Captures copies, because the callbacks run after the parameters of this call are gone. Every
    // failing branch below goes through it, and that report is what releases the lock taken next.
    const auto fail = [type, orderInfo, productId](std::string_view code, LogOrderProcessEnum step)
    { StoreChannels::ReportPayFailure(code, type, productId, orderInfo, Step(step)); };
    PlatformManager::instance()->LockPayment();
    InitPayment(_productIds,
                [this, fail, productId](const std::string& status)
                {
                    if (status != PlatformMSG::SUCCESS_MSG)
                    {
                        BDebug::Log("购买商品，初始化失败");
                        fail(PlatformMSG::FAIL_PAY_INIT, LogOrderProcessEnum::order_purchase_is_failure);
                        return;
                    }
                    try
                    {
                        // Only the Code of this answer is used; the details are not stored, and
                        // the product table stays as InitPayment left it.
                        BillingPay::Instance().QueryProductDetails(
                            BillingProductType::INAPP, {productId},
                            [this, fail, productId](const ProductDetailResult& details)
                            {
                                if (details.Code != 0)
                                {
                                    BDebug::LogError("购买商品，查询商品信息失败");
                                    fail(PlatformMSG::FAIL_PAY_QUERYPRODUCTDETAILS,
                                         LogOrderProcessEnum::order_purchase_is_failure);
                                    return;
                                }
                                try
                                {
                                    BillingPay::Instance().Purchase(
                                        productId,
                                        [this, fail](const GamePurchasesResult& answer)
                                        {
                                            // The order of these branches matters. USER_CANCELED
                                            // is 1, so it has to be tested before the general
                                            // non-zero case, or a cancel would be reported as a
                                            // failed purchase. Code 0 with no items has to be
                                            // caught before the last branch, which calls front().
                                            // Other codes, such as ITEM_ALREADY_OWNED (7), end in
                                            // the busy step.
                                            if (answer.Code ==
                                                static_cast<std::int32_t>(BillingResponseCode::USER_CANCELED))
                                            {
                                                BDebug::Log("用户取消购买商品");
                                                fail(std::to_string(answer.Code),
                                                     LogOrderProcessEnum::order_user_cancel);
                                            }
                                            else if (answer.Code == 0 && answer.items.empty())
                                            {
                                                BDebug::LogError("购买商品失败-订单信息错误");
                                                fail(PlatformMSG::FAIL_PAY_PURCHASE,
                                                     LogOrderProcessEnum::order_purchase_is_failure);
                                            }
                                            else if (answer.Code != 0)
                                            {
                                                BDebug::LogError("购买商品失败");
                                                fail(PlatformMSG::FAIL_PAY_PURCHASE,
                                                     LogOrderProcessEnum::order_purchase_is_busy);
                                            }
                                            else
                                            {
                                                // Paid: the lock stays until the server confirms it to the
                                                // lobby.
                                                const PurchasesItem& purchase = answer.items.front();
                                                LogPurchaseComplete(purchase);
                                                // Cached before it is posted, so that
                                                // ReSendPurchaseVarify can send it again if the
                                                // first post gets no confirmation.
                                                AddCachePurchase(purchase);
                                                PurchaseComplete(purchase);
                                            }
                                        });
                                }
                                catch (const JavaError& e)
                                {
                                    BDebug::LogError(std::string("购买商品失败: ") + e.what());
                                    fail(PlatformMSG::FAIL_PAY_PURCHASE,
                                         LogOrderProcessEnum::order_purchase_is_failure);
                                }
                            });
                    }
                    catch (const JavaError& e)
                    {
                        BDebug::LogError(std::string("购买商品，查询商品信息失败: ") + e.what());
                        fail(PlatformMSG::FAIL_PAY_QUERYPRODUCTDETAILS,
                             LogOrderProcessEnum::order_purchase_is_failure);
                    }
                });
}

// Returns null for an unknown product. The pointer leads into _goodsInfoDic and dangles once a new
// load clears the map, so use it at once and do not store it.
const PurchaseGoodsInfo* GooglePlayChannelTool::Goods(const std::string& productId) const
{
    const auto it = _goodsInfoDic.find(productId);
    return it != _goodsInfoDic.end() ? &it->second : nullptr;
}

GooglePlayChannelTool::HCxGooglePayEvent GooglePlayChannelTool::PlayerEvent()
{
    HCxGooglePayEvent event;
    // The role and device values are read when the message is built. A cached message therefore
    // keeps the role id and token from the time of purchase.
    event.SetRoleID(HostFacts::RoleId());
    event.SetRoleToken(HostFacts::RoleToken());
    event.SetDeviceBundle(PlatformManager::GetDeviceID());
    event.SetClientVersion(Quillmere::Config::AppConfig::appversion);
    event.SetDeviceName(HostFacts::DeviceModel());
    event.SetPackageName(HostFacts::PackageName());
    return event;
}

GooglePlayChannelTool::HCxGooglePayEvent GooglePlayChannelTool::GetHCxGooglePayEvent(
    const PurchasesItem& purchase) const
{
    const std::string product = FirstProduct(purchase);
    HCxGooglePayEvent event = PlayerEvent();
    event.SetProductId(product);
    event.SetPurchaseToken(purchase.purchaseToken);
    event.SetSignature(purchase.signature);
    if (const PurchaseGoodsInfo* goods = Goods(product))
    {
        event.SetCurrencyUnit(goods->currencyCode);
        event.SetCurrencyPrice(StoreChannels::PriceText(goods->price));
    }
    else
    {
        // Paid all the same: the payment service prices it from the store.
        BDebug::LogError("GooglePlayChannelTool: " + product + " is not in the product table");
    }
    return event;
}

void GooglePlayChannelTool::LogPurchaseComplete(const PurchasesItem& purchase)
{
    const std::string product = FirstProduct(purchase);
    float amount = HostFacts::PurchaseUsdValue(product);
    std::string currency;
    // The value -1 means that no amount is set for the product, and the store price and currency
    // replace it. With a table entry of 4.99 EUR, -1 logs 4.99 and EUR; any other value is logged
    // as it is with an empty currency. Without an entry the amount is 0.
    if (amount == -1.0f)
    {
        const PurchaseGoodsInfo* goods = Goods(product);
        amount = goods != nullptr ? goods->price : 0.0f;
        currency = goods != nullptr ? goods->currencyCode : std::string();
    }
    FacebookSdk::Current().LogPurchase(amount, currency, {{"mygame_packagename", product}});
}

void GooglePlayChannelTool::AddCachePurchase(const PurchasesItem& purchase)
{
    // A token already present keeps its first message; the check also saves building a message
    // that emplace would discard.
    if (_cachePurchases.count(purchase.purchaseToken) == 0)
    {
        _cachePurchases.emplace(purchase.purchaseToken, GetHCxGooglePayEvent(purchase));
    }
}

// Shared by a fresh purchase and the owned-purchase check. It builds a new message each time and
// does not touch the cache, so a fresh purchase has to be cached by the caller.
void GooglePlayChannelTool::PurchaseComplete(const PurchasesItem& purchase)
{
    const std::string product = FirstProduct(purchase);
    LogPayMentEvent::TrackClientPayment(product, LogOrderProcessEnum::order_server_request_verify);
    HttpVerify(GetHCxGooglePayEvent(purchase), product);
}

void GooglePlayChannelTool::HttpVerify(const HCxGooglePayEvent& event,
                                       const std::optional<std::string>& productCode)
{
    ReceiptVerification::HttpVerify(event, kMessageId, API_SERVER_PAYMENT, productCode);
}

void GooglePlayChannelTool::CheckPurchasesAsync()
{
    try
    {
        BillingPay::Instance().QueryPurchases(
            BillingProductType::INAPP,
            [this](const GamePurchasesResult& owned)
            {
                // Purchases found here are posted but not cached, so ReSendPurchaseVarify does not
                // repeat them; the next check does while the store still lists them. The same
                // token can thus reach the payment service more than once.
                for (const PurchasesItem& purchase : owned.items)
                {
                    // A pending purchase is not paid yet; it comes back once it is.
                    if (purchase.purchaseState == static_cast<std::int32_t>(BillingPurchaseState::PURCHASED))
                    {
                        PurchaseComplete(purchase);
                    }
                }
            });
    }
    catch (const JavaError& e)
    {
        BDebug::LogError(std::string("GooglePlayChannelTool: owned purchases unreadable: ") + e.what());
    }
}

void GooglePlayChannelTool::ReSendPurchaseVarify()
{
    // Entries stay cached after sending, so each call posts them all again until ConsumProduct
    // removes them. The map must not change during the loop, since erasing the current entry would
    // invalidate the iterator.
    for (const auto& [token, event] : _cachePurchases)
    {
        BDebug::Log("重新发送校验订单数据");
        HttpVerify(event, event.ProductId());
    }
}

void GooglePlayChannelTool::ConsumProduct(const std::string& token)
{
    // Erased first, so the purchase is no longer sent again whatever the store answers. A token
    // that was never cached, as with one found by the owned-purchase check, is simply not there to
    // erase. The argument must not be a reference to the map's own key, because it is read again
    // below.
    _cachePurchases.erase(token);
    try
    {
        BillingPay::Instance().Consume(token,
                                       [](const GameBillingResult& result)
                                       {
                                           if (result.Code != 0)
                                           {
                                               BDebug::Log("消耗订单失败！" + std::to_string(result.Code));
                                           }
                                           else
                                           {
                                               BDebug::Log("成功消耗订单");
                                           }
                                       });
    }
    catch (const JavaError& e)
    {
        // The purchase stays owned and the owned-purchase check finds it again.
        BDebug::LogError(std::string("消耗订单失败！") + e.what());
    }
}

}  // namespace Quillmere::Platform
