#pragma once

#include "lobby/base/define/ILRequests.h"

#include "generated/protocol/commerce.dm.fwd.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quillmere::UI
{

/// The activity requests. Each answer of the expected class is applied to `ILActivitySystem`, then
/// `success` (which may be empty) runs; `fail` (which may be empty) hears a refusal or a lost request,
/// and the state stays as it was. Main thread.
class ILActivityMsg : public ILRequests
{
public:
    /// 350: the running activities and the next zero hour.
    static void SendGCxAllRoleActivityRequest(Done success, Fail fail = {});
    /// 359: the server's word on activities whose end has passed (the ids copied now).
    static void SendGCxRoleFinishActivityRequest(const std::vector<std::int32_t>& activityIds, Done success,
                                                 Fail fail = {});
    /// 345: the day's sign-in reward, applied and shown, then "SevenSigninRewardGet".
    static void SendGCxRoleSigninRequestRequest(std::int32_t activityId, Done success);
    /// 357: the next UTC zero hour.
    static void SendGCxActivitygreenwichZeroRequest(Done success, Fail fail = {});
    /// 450: the month card and its record.
    static void SendGCxGetRoleMonthCardInfoRequest(Done success, Fail fail = {});
    /// 452: the day's month-card reward, applied and shown.
    static void SendGCxGetRoleMonthCardRewardRequest(Done success, Fail fail = {});
    /// A 451 as the answer to 450 or pushed alone, applied to the activity system.
    static void ApplyMonthCardInfo(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxGetRoleMonthCardInfoResponse& info);
};

}  // namespace Quillmere::UI
