/*
 * Keeps one order record per product code and reports each step of that order as a
 * "client_payment" event. AddDataDic has to register the code first; SetPayTime can then correct
 * the purchase time, and TrackClientPayment stores the step and sends the whole record through the
 * object shared by TrackMgr. The records live in one static map without a lock, so calls must stay
 * on one thread.
 */
#include "platform/analytics/LogPayMentEvent.h"

#include "core/log/BDebug.h"

#include "platform/analytics/TrackConst.h"
#include "platform/analytics/TrackMgr.h"

#include <array>

namespace Quillmere::Core
{

std::string LogOrderProcessName(LogOrderProcessEnum step)
{
    // The position in this array is the enum value, so both lists must keep the same order: 8
    // gives "order_server_verify_succeed". A value past the end, such as 12, gives "12"; -1 wraps
    // to a huge index and so gives "-1".
    static constexpr std::array<std::string_view, 10> kNames{
        "order_init",
        "order_purchase_is_busy",
        "order_user_cancel",
        "order_purchase_is_failure",
        "order_server_request_verify",
        "order_server_format_verify_failure",
        "order_server_verify_failure",
        "order_server_verify_duplicate",
        "order_server_verify_succeed",
        "order_statement",
    };
    const auto index = static_cast<std::size_t>(step);
    return index < kNames.size() ? std::string(kNames[index])
                                 : std::to_string(static_cast<std::int32_t>(step));
}

void LogPayMentEvent::AddDataDic(std::int64_t orderInitTime, std::int64_t purchaseTime,
                                 const std::string& productCode, const std::string& productName,
                                 float usdPrice, const std::string& currencyCode, float currencyPrice)
{
    // Filled by position: the two times are both int64, so swapping them would still compile.
    // Assigning through [] drops an earlier order of the same product, including the step it had
    // reached.
    logPayMentDataDic[productCode] = LogPayMentTrackData{LogOrderProcessEnum::order_init,
                                                         orderInitTime,
                                                         purchaseTime,
                                                         productCode,
                                                         productName,
                                                         usdPrice,
                                                         currencyCode,
                                                         currencyPrice};
}

void LogPayMentEvent::SetPayTime(const std::string& productCode, std::int64_t purchaseTime)
{
    if (const auto it = logPayMentDataDic.find(productCode); it != logPayMentDataDic.end())
    {
        it->second.purchase_time = purchaseTime;
    }
}

bool LogPayMentEvent::CheckCode(std::string_view productCode)
{
    // An empty code counts as unregistered even if a record was stored under it. The map's
    // transparent std::less<> lets find take the view without building a string.
    return !productCode.empty() && logPayMentDataDic.find(productCode) != logPayMentDataDic.end();
}

const LogPayMentTrackData* LogPayMentEvent::Record(std::string_view productCode)
{
    const auto it = logPayMentDataDic.find(productCode);
    // Points into the map: registering other codes leaves it valid, AddDataDic for the same code
    // changes what it shows, and Reset makes it dangle.
    return it != logPayMentDataDic.end() ? &it->second : nullptr;
}

void LogPayMentEvent::Reset()
{
    logPayMentDataDic.clear();
}

void LogPayMentEvent::TrackClientPayment(std::string_view productCode, LogOrderProcessEnum step)
{
    if (!CheckCode(productCode))
    {
        BDebug::Log("Track上报客户端订单失败-----------------------------" + std::string(productCode));
        return;
    }
    LogPayMentTrackData& record = logPayMentDataDic.find(productCode)->second;
    // Kept so that Record shows the last step reported; the order of steps is not checked.
    record.order_process_step = step;
    auto& p = TrackMgr::UseParams();
    p["order_process_step"] = LogOrderProcessName(step);
    p["order_init_time"] = record.order_init_time;
    p["purchase_time"] = record.purchase_time;
    p["product_code"] = record.product_code;
    p["product_name"] = record.product_name;
    p["uniform_price"] = record.uniform_price;
    p["currency_code"] = record.currency_code;
    p["currency_price"] = record.currency_price;
    BDebug::Log("Track上报客户端订单---" + std::string(productCode) + "------------" +
                LogOrderProcessName(step));
    TrackMgr::Track(TrackConst::CLIENT_PAYMENT, p);
}

}  // namespace Quillmere::Core
