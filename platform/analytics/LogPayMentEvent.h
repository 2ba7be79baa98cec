#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Quillmere::Core
{

/// The steps of a real-money order, sent by name.
enum class LogOrderProcessEnum : std::int32_t
{
    order_init = 0,
    order_purchase_is_busy = 1,
    order_user_cancel = 2,
    order_purchase_is_failure = 3,
    order_server_request_verify = 4,
    order_server_format_verify_failure = 5,
    order_server_verify_failure = 6,
    order_server_verify_duplicate = 7,
    order_server_verify_succeed = 8,
    order_statement = 9,
};

/// The member's name ("order_init"); the number for a value without one.
std::string LogOrderProcessName(LogOrderProcessEnum step);

/// One order record per store product code.
struct LogPayMentTrackData
{
    LogOrderProcessEnum order_process_step = LogOrderProcessEnum::order_init;
    std::int64_t order_init_time = 0;
    std::int64_t purchase_time = 0;
    std::string product_code;
    std::string product_name;
    float uniform_price = 0.0f;
    std::string currency_code;
    float currency_price = 0.0f;
};

/// "client_payment" at each step of a real-money order. Main thread.
class LogPayMentEvent
{
public:
    LogPayMentEvent() = delete;

    /// Registers the code's record or resets every field of it; the step becomes order_init.
    static void AddDataDic(std::int64_t orderInitTime, std::int64_t purchaseTime,
                           const std::string& productCode, const std::string& productName, float usdPrice,
                           const std::string& currencyCode, float currencyPrice);
    /// Only for a registered code.
    static void SetPayTime(const std::string& productCode, std::int64_t purchaseTime);
    static bool CheckCode(std::string_view productCode);
    /// Only for a registered code; otherwise logged.
    static void TrackClientPayment(std::string_view productCode, LogOrderProcessEnum step);
    static const LogPayMentTrackData* Record(std::string_view productCode);
    /// Forgets every record (tests, a restart).
    static void Reset();

private:
    static inline std::map<std::string, LogPayMentTrackData, std::less<>> logPayMentDataDic;
};

}  // namespace Quillmere::Core
