#pragma once

#include "platform/core/PlatformTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Platform
{

/// One result of the server's purchase-result push (message 410).
struct PurchaseResult
{
    static constexpr std::int32_t kVerified = 0;
    static constexpr std::int32_t kVerifyFailed = 9000;
    static constexpr std::int32_t kDuplicate = 9001;

    std::string productID;
    std::string transactionID;
    std::string purchaseToken;  ///< a secret: never logged
    std::int32_t resultType = 0;
};

/// The lobby payment manager's part of a purchase's end, once the server has judged the posted
/// purchases: the payment lock ends whatever the push holds (an empty list too). On a store channel
/// the purchases the server verified (0) or had already granted (9001) are confirmed with
/// "ReciveChannelPayResult" "0" and their tokens (Google: purchase tokens, Apple: transaction ids), so
/// the lobby consumes exactly those; a failed verification (9000) is neither confirmed nor consumed and
/// stays with the store for the next check. With nothing to confirm the SDK-screen flag is cleared
/// and nothing is published. Answers the record published, if any. Main thread.
std::optional<PaymentResultMsg> SettlePurchaseResults(const std::vector<PurchaseResult>& results);

}  // namespace Quillmere::Platform
