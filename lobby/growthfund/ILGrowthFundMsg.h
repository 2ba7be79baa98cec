#pragma once

#include "lobby/base/define/ILRequests.h"

#include <cstdint>
#include <functional>

namespace Quillmere::UI
{

/// The growth-fund requests. Each answer of the expected class is applied to `ILGrowthFundSystem`, then
/// `success` (which may be empty) runs; a refusal or a lost request changes nothing. Main thread.
class ILGrowthFundMsg : public ILRequests
{
public:
    /// 428: every fund of `type` (0: all types).
    static void SendGCxGetAllFundInfoRequest(std::int32_t type, Done success, Fail fail = {});
    /// 430: one reward of a row. A claim of the same reward still unanswered, or answered less than five
    /// seconds ago, is not sent again (false).
    static bool SendGCxGetFundRewardRequest(std::int32_t type, std::int32_t fundId, bool isAdvance,
                                            Done success = {});
    /// Forgets the claims out (a log-out).
    static void Reset();
};

}  // namespace Quillmere::UI
