#pragma once

#include "core/events/EventData.h"

#include "platform/core/PlatformTypes.h"

#include "generated/protocol/commerce.dm.fwd.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>

namespace Quillmere::UI
{
struct CommodityInfo;
}

namespace Quillmere::Core
{

/// The lobby side of real-money purchases: the store's product details of every payment product code,
/// the price labels, the road from the server's pre-check to the store payment, the verified result
/// push and the payment results. The store SDKs, the payment lock and receipt verification belong to
/// the platform layer. Main thread.
class ILPaymentMgr
{
public:
    ILPaymentMgr() = delete;

    /// Once per run, when every start-up answer arrived: the product details are asked for.
    static void InitPayment();
    static void InitPaymentComplete(const std::string& code);
    static void InitPurchaseGoodsInfoDic();
    static std::optional<Quillmere::Platform::PurchaseGoodsInfo> GetPurchaseGoodsInfoByCode(
        const std::string& code);
    /// The store's own price text when it reported the product, else the table price in US dollars.
    static std::string FormatLocalPrice(const Quillmere::UI::CommodityInfo& commodity);
    static std::string FormatLocalPrice(float price);

    /// A real-money commodity that passed the purchase limit: its order record, then the pre-check;
    /// the store payment starts once the server cleared it.
    static void BuyWithMoney(const Quillmere::UI::CommodityInfo& commodity);
    static void Payment(const std::string& productCode, const std::string& orderInfo);
    /// Push 410: the verified purchases, their rewards and counts. A push whose every transaction was
    /// delivered before in this run (a resent frame, a reconnect's replay) is logged and left: nothing
    /// applied or shown twice.
    static void HandlePurchaseResult(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::SCxPurchaseResultEvent& push);
    static void PaymentVerifySuccess(
        std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubPurchaseResult> results);
    static void ReciveChannelPaymentResult(EventData& data);
    static void CheckNeedBindAccount();

    /// Forgets the product details, the delivered transactions and the start (tests, a restart of the
    /// lobby module).
    static void Reset();
    static bool IsInited() { return isInited; }

private:
    static inline bool isInited = false;
    static inline std::map<std::string, Quillmere::Platform::PurchaseGoodsInfo, std::less<>>
        _purchaseGoodsInfoDic;
    /// Whether every transaction of the push was delivered already; otherwise its transactions are
    /// noted as delivered now.
    static bool DeliveredBefore(const Com::Quillmere::Drakmoor2::Protocol::Msg::SCxPurchaseResultEvent& push);
    /// The transactions delivered in this run, oldest first, at most kDeliveredKept: class-wide, so
    /// the lobby's reset on a reconnect keeps them.
    static constexpr std::size_t kDeliveredKept = 256;
    static inline std::deque<std::string> _delivered;
    static inline std::set<std::string, std::less<>> _deliveredSet;
};

}  // namespace Quillmere::Core
