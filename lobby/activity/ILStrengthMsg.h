#pragma once

#include "lobby/base/define/ILRequests.h"

#include <cstdint>
#include <functional>

namespace Quillmere::UI
{

/// The stamina requests. Main thread.
class ILStrengthMsg : public ILRequests
{
public:
    /// 327: the answer's timing record and amount are taken, then `success` runs; `fail` hears a
    /// refused request (the log-in chain retries by it).
    static void SendRoleStrengthInfo(Done success, Fail fail = {});
    /// 308 with `buyType` (1 a free try, 2 diamonds): the answer is applied and shown, then `success`.
    static void BuyStrengthRequest(std::int32_t buyType, Done success);
};

}  // namespace Quillmere::UI
