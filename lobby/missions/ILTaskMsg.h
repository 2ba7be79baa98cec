#pragma once

#include "lobby/base/define/ILRequests.h"

#include <cstdint>
#include <functional>

namespace Quillmere::UI
{

/// The daily-mission requests. Each answer of the expected class is applied, its events published, then
/// `success` (which may be empty) runs; a refused request changes nothing. Main thread.
class ILTaskMsg : public ILRequests
{
public:
    /// 369: the whole state, then "DailyTaskInfoRequest" and "DailyTaskUpdate"; `fail` hears a refusal
    /// (the log-in chain retries by it).
    static void SendGetDailyMissionListRequest(Done success, Fail fail = {});
    /// 371: the mission, its reward applied and shown, then "DailyTaskGet".
    static void SendGetDailyMissionRewardRequest(std::int32_t missionModelID, Done success);
    /// 373: the reward applied and shown, both chest lists, then "DailyTaskcHESTGet".
    static void SendGetMissionVitalityRewardRequest(std::int32_t vitalityChestID, Done success);
};

}  // namespace Quillmere::UI
