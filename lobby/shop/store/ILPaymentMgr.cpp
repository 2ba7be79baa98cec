/*
 * Carries a real-money purchase between the shop, the server and the store's platform layer.
 * InitPayment starts the product query whose answers fill a dictionary used for price labels and
 * order records. BuyWithMoney sends the server's pre-check, and its callback leads to Payment,
 * which hands over to the platform. Two separate answers follow: the channel's payment event
 * reaches ReciveChannelPaymentResult, and the server's push reaches HandlePurchaseResult, which
 * applies rewards and settles with the platform. All state is static, so it lasts until Reset
 * clears it.
 */
#include "lobby/shop/store/ILPaymentMgr.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/TimeTool.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "platform/analytics/LogPayMentEvent.h"
#include "platform/channels/PurchaseSettlement.h"
#include "platform/core/PlatformManager.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/tool/ILUtil.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/store/ILShopData.h"
#include "lobby/shop/store/ILShopMsg.h"
#include "lobby/shop/store/ILShopSystem.h"

#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/commerce.dm.h"

#include <algorithm>
#include <any>
#include <chrono>
#include <string_view>
#include <vector>

namespace Quillmere::Core
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Platform::PackageChannelDefinition;
using Quillmere::Platform::PlatformManager;

namespace
{

constexpr std::string_view kBindWindow = "Player/ILAccountBindUI";

std::int32_t Channel()
{
    return PlatformManager::currentPackageChannel;
}

bool OnStoreChannel()
{
    return Channel() == static_cast<std::int32_t>(PackageChannelDefinition::GooglePlay) ||
           Channel() == static_cast<std::int32_t>(PackageChannelDefinition::AppleStore);
}

// The platform's store calls need its channel core, which start-up makes.
bool HasChannel()
{
    return PlatformManager::instance()->ChannelCore() != nullptr;
}

// Built in one place so that InitPayment and Reset name the same static function when they
// subscribe and unsubscribe.
EventsManager::EventHandler ResultHandler()
{
    return EventsManager::EventHandler(&ILPaymentMgr::ReciveChannelPaymentResult);
}

// Wall-clock milliseconds since 1970 UTC, used to stamp the order record.
std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A reward record as JSON text; empty for none or one that renders to nothing.
std::string Rendered(const Msg::SubRewards* rewards)
{
    if (rewards == nullptr)
    {
        return {};
    }
    const auto json = rewards->GetJson();
    return json.is_null() || json.empty() ? std::string() : json.dump();
}

}  // namespace

// The flag is set only once a channel exists, so a call made too early leaves no trace and a later
// call can still start payments. After that, further calls return at once, which keeps the result
// handler from being subscribed twice.
void ILPaymentMgr::InitPayment()
{
    if (isInited)
    {
        return;
    }
    if (!HasChannel())
    {
        BDebug::LogWarning("ILPaymentMgr: no platform channel; store payments stay off");
        return;
    }
    isInited = true;
    // Subscribed before the platform is asked to start, so the handler is already in place for
    // whatever the platform reports.
    EventsManager::Subscrib(Quillmere::Define::EventDefine::RECIVECHANNELPAYRESULT, ResultHandler());
    const auto& codes = Quillmere::UI::ILShopSystem::Instance()->GetPaymentCommoditys();
    std::vector<std::string> list(codes.rbegin(), codes.rend());
    PlatformManager::instance()->InitPayment(list,
                                             [](const std::string& code) { InitPaymentComplete(code); });
}

// Only the code "0" leads to the product query; any other code is just logged, and the dictionary
// stays as it was.
void ILPaymentMgr::InitPaymentComplete(const std::string& code)
{
    BDebug::Log("InitPaymentComplete:" + code);
    if (code == "0")
    {
        InitPurchaseGoodsInfoDic();
    }
}

// Fills the dictionary once. A missing or empty answer leaves it empty, so the next call asks
// again; FormatLocalPrice relies on this to pick up details that were not ready at start-up. Once
// it holds an entry, only Reset makes a new query possible.
void ILPaymentMgr::InitPurchaseGoodsInfoDic()
{
    if (!_purchaseGoodsInfoDic.empty())
    {
        return;
    }
    if (!HasChannel())
    {
        return;
    }
    const auto list = PlatformManager::instance()->QueryPurchaseGoodsInfo();
    if (!list)
    {
        return;
    }
    // Walking backwards while overwriting lets the first entry for a product win. If the list
    // holds product A at price 1 and then A at price 2, price 2 is stored first and price 1
    // replaces it.
    for (auto it = list->rbegin(); it != list->rend(); ++it)
    {
        _purchaseGoodsInfoDic.insert_or_assign(it->productId, *it);
    }
}

// An empty code counts as not found without a lookup. The details come back as a copy, so the
// caller's value survives a Reset of the dictionary.
std::optional<Quillmere::Platform::PurchaseGoodsInfo> ILPaymentMgr::GetPurchaseGoodsInfoByCode(
    const std::string& code)
{
    const auto found = code.empty() ? _purchaseGoodsInfoDic.end() : _purchaseGoodsInfoDic.find(code);
    if (found == _purchaseGoodsInfoDic.end())
    {
        return std::nullopt;
    }
    return found->second;
}

// The Quillmere channel skips the store lookup and goes straight to the table price. On other
// channels an unknown product falls back to the same table price, and a commodity without a table
// row is formatted as 0.
std::string ILPaymentMgr::FormatLocalPrice(const Quillmere::UI::CommodityInfo& commodity)
{
    if (Channel() != static_cast<std::int32_t>(PackageChannelDefinition::Quillmere))
    {
        InitPurchaseGoodsInfoDic();
        if (const auto info = GetPurchaseGoodsInfoByCode(commodity.purchaseCode))
        {
            BDebug::Log("格式化价格：" + info->formattedPrice);
            return info->formattedPrice;
        }
    }
    return FormatLocalPrice(commodity.cfg != nullptr ? commodity.cfg->currencyNum : 0.0f);
}

std::string ILPaymentMgr::FormatLocalPrice(float price)
{
    return ExtensionUtil::FormatCurrency(price, "USD");
}

// The order record needs the store's currency and price, so it is written only when the product
// details are known. The pre-check is sent either way; missing details do not stop the purchase.
void ILPaymentMgr::BuyWithMoney(const Quillmere::UI::CommodityInfo& commodity)
{
    if (const auto info = GetPurchaseGoodsInfoByCode(commodity.purchaseCode))
    {
        const std::string name =
            commodity.cfg != nullptr ? Util::FormatLocalizationWord(commodity.cfg->txtKey) : std::string();
        LogPayMentEvent::AddDataDic(
            NowMs(), 0, commodity.purchaseCode, name,
            Quillmere::UI::ILShopSystem::Instance()->GetPurchaseUSDValue(commodity.purchaseCode),
            info->currencyCode, info->price);
        LogPayMentEvent::TrackClientPayment(commodity.purchaseCode, LogOrderProcessEnum::order_init);
    }
    // The callback captures the id and not the commodity, because the reference may no longer be
    // valid when the server's answer arrives. The record is then looked up afresh, which also
    // covers one that has gone or has no product code by that time.
    const std::int32_t commodityId = commodity.commodityId;
    Quillmere::UI::ILShopMsg::SendPurchaseCommodityRequest(
        commodityId,
        [commodityId]
        {
            BDebug::Log("现金购买：" + std::to_string(commodityId));
            const auto* held = Quillmere::UI::ILShopSystem::Instance()->GetCommodityInfoByID(commodityId);
            if (held == nullptr || held->purchaseCode.empty())
            {
                // No product code for this build: never report it as paid.
                BDebug::LogWarning("Shop购买支付商品ID错误:" + std::to_string(commodityId));
                EventsManager::Publish(
                    Quillmere::Define::EventDefine::RECIVECHANNELPAYRESULT,
                    std::any(Quillmere::Platform::PaymentResultMsg(
                        std::string(Quillmere::Platform::PlatformMSG::FAIL_PAY_PURCHASE), 0, {}, {})));
                return;
            }
            Payment(held->purchaseCode, std::string());
        });
}

// Needs both a Google Play or App Store build and a live channel core; otherwise the player gets a
// message box and the platform is not called. The order text is passed through unchanged and is
// empty when the call comes from BuyWithMoney.
void ILPaymentMgr::Payment(const std::string& productCode, const std::string& orderInfo)
{
    BDebug::Log("支付productId：" + productCode);
    if (!OnStoreChannel() || !HasChannel())
    {
        // This build sells through no store: say so rather than let the purchase vanish.
        Quillmere::Tool::ILUtil::MessageBoxOneBtn(Util::FormatLocalizationWord("PAYMENT_UNAVAILABLE_HINT"),
                                                  {});
        return;
    }
    auto platform = PlatformManager::instance();
    // Raised before the platform call and lowered first thing in ReciveChannelPaymentResult, so
    // the flag spans the time the store's own screen may be open.
    platform->SetOpenSDKStatus(true);
    const auto payType = Channel() == static_cast<std::int32_t>(PackageChannelDefinition::GooglePlay)
                             ? Quillmere::Platform::PayPlatform::Google
                             : Quillmere::Platform::PayPlatform::Apple;
    platform->Payment(payType, productCode, orderInfo);
}

// Checks and records in one step, so it should run once per push: a second call with the same
// transactions answers true. The collected views point into the push and are used only while it is
// alive.
bool ILPaymentMgr::DeliveredBefore(const Msg::SCxPurchaseResultEvent& push)
{
    std::vector<std::string_view> ids;
    for (const Msg::SubPurchaseResult& result : push.PurchaseResultList())
    {
        if (!result.TransactionID().empty())
        {
            ids.push_back(result.TransactionID());
        }
    }
    if (ids.empty())
    {
        return false;  // nothing tells this push from another
    }
    // One new transaction is enough to let the whole push through. With A known and B new, the
    // push is handled in full and only B is added.
    if (std::all_of(ids.begin(), ids.end(), [](std::string_view id) { return _deliveredSet.contains(id); }))
    {
        BDebug::LogWarning("ILPaymentMgr: a purchase result delivered before came again (" +
                           std::to_string(ids.size()) + " transaction(s)); neither applied nor shown again");
        return true;
    }
    for (const std::string_view id : ids)
    {
        // The queue grows only when the set accepted the id, so an id listed twice in one push is
        // queued once and both containers hold the same ids.
        if (_deliveredSet.emplace(id).second)
        {
            _delivered.emplace_back(id);
        }
    }
    // Drops the oldest ids beyond the limit. With 256 held and 3 new ones added, the loop runs
    // three times. The set entry goes first, because its key is read from the queue's front.
    while (_delivered.size() > kDeliveredKept)
    {
        _deliveredSet.erase(_delivered.front());
        _delivered.pop_front();
    }
    return false;
}

// The duplicate check must come first, as everything after it has lasting effects. The loop over
// the results only reports each outcome to analytics; a result type without a case is not
// reported.
void ILPaymentMgr::HandlePurchaseResult(const Msg::SCxPurchaseResultEvent& push)
{
    if (DeliveredBefore(push))
    {
        return;
    }
    for (const Msg::SubPurchaseResult& result : push.PurchaseResultList())
    {
        switch (result.ResultType())
        {
            case Quillmere::Platform::PurchaseResult::kVerifyFailed:
                LogPayMentEvent::TrackClientPayment(result.ProductID(),
                                                    LogOrderProcessEnum::order_server_verify_failure);
                break;
            case Quillmere::Platform::PurchaseResult::kDuplicate:
                LogPayMentEvent::TrackClientPayment(result.ProductID(),
                                                    LogOrderProcessEnum::order_server_verify_duplicate);
                break;
            case Quillmere::Platform::PurchaseResult::kVerified:
                LogPayMentEvent::TrackClientPayment(result.ProductID(),
                                                    LogOrderProcessEnum::order_server_verify_succeed);
                break;
            default:
                break;
        }
    }
    // Show-only rewards take precedence: when the push carries them, the purchase counts and the
    // inventory stay untouched. Otherwise both are updated before the drop window opens.
    const Msg::SubRewards* shown = nullptr;
    if (const Msg::SubRewards* again = push.JustShowRewards())
    {
        // Delivered before: shown only, nothing applied or counted again.
        BDebug::Log(Rendered(again).empty() ? "补单验单流程：奖励为空" : "补单验单流程：" + Rendered(again));
        shown = again;
    }
    else
    {
        const Msg::SubRewards* rewards = push.Rewards();
        BDebug::Log(Rendered(rewards).empty() ? "正常验单流程：奖励为空"
                                              : "正常验单流程：" + Rendered(rewards));
        Quillmere::UI::ILShopSystem::Instance()->ReciveCommodityOperateInfos(
            push.RoleCommodityOperateInfos());
        Quillmere::UI::ILItemSystem::Instance()->ReciveDropItem(rewards);
        shown = rewards;
    }
    // Runs on both branches, so a show-only push is settled with the platform as well. The drop
    // window comes last and is given the account-binding check as its callback.
    PaymentVerifySuccess(push.PurchaseResultList());
    Quillmere::UI::ILItemSystem::Instance()->ShowDropUI(shown, Quillmere::UI::ILItemDropModuleType::General,
                                                        &ILPaymentMgr::CheckNeedBindAccount);
}

// Copies results of every type, failed ones included, into the platform's own records, in reverse
// order of the push.
void ILPaymentMgr::PaymentVerifySuccess(std::span<const Msg::SubPurchaseResult> results)
{
    std::vector<Quillmere::Platform::PurchaseResult> list;
    for (auto it = results.rbegin(); it != results.rend(); ++it)
    {
        list.push_back({it->ProductID(), it->TransactionID(), it->PurchaseToken(), it->ResultType()});
    }
    // The platform ends the lock whatever the list holds and confirms only what the server granted.
    Quillmere::Platform::SettlePurchaseResults(list);
}

// The SDK flag is lowered before any return, so an event with an unexpected payload still clears
// it. The pointer form of any_cast yields null on a type mismatch instead of throwing.
void ILPaymentMgr::ReciveChannelPaymentResult(EventData& data)
{
    PlatformManager::instance()->SetOpenSDKStatus(false);
    const auto* result = std::any_cast<Quillmere::Platform::PaymentResultMsg>(&data.data);
    if (result == nullptr)
    {
        return;
    }
    if (result->code == Quillmere::Platform::PlatformMSG::SUCCESS_MSG)
    {
        LogPayMentEvent::TrackClientPayment(result->productId, LogOrderProcessEnum::order_statement);
        // Tokens are consumed from last to first, and the channel is checked again before each
        // one.
        for (auto it = result->purchaseToken.rbegin(); HasChannel() && it != result->purchaseToken.rend();
             ++it)
        {
            PlatformManager::instance()->ConsumptionProduct(*it);
        }
        return;
    }
    // The code "1" is a cancelled payment: it is logged without a message box, unlike the failures
    // below.
    if (result->code == "1")
    {
        BDebug::Log("支付取消->" + result->code);
        return;
    }
    BDebug::Log("支付失败->" + result->code);
    Quillmere::Tool::ILUtil::MessageBoxOneBtn(Util::FormatLocalizationWord("PAYMENT_FAIL_HINT"), {});
}

void ILPaymentMgr::CheckNeedBindAccount()
{
    if (Quillmere::UI::ILPlayerSystem::Instance()->GetILAccountData().lastLoginType == 1)
    {
        Quillmere::UI::WindowManager::OpenDialog(std::string(kBindWindow));
    }
}

// Unsubscribes only if InitPayment had subscribed, and clears the flag so that InitPayment can run
// again. The queue and the set are cleared together because DeliveredBefore expects them to match.
void ILPaymentMgr::Reset()
{
    if (isInited)
    {
        EventsManager::UnSubscrib(Quillmere::Define::EventDefine::RECIVECHANNELPAYRESULT, ResultHandler());
    }
    isInited = false;
    _purchaseGoodsInfoDic.clear();
    _delivered.clear();
    _deliveredSet.clear();
}

}  // namespace Quillmere::Core
