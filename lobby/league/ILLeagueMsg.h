#pragma once

#include "lobby/base/define/ILRequests.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quillmere::UI
{

/// The league requests: the claimed trophy rewards (394) and claims (396). Each reply is applied to the
/// league system, then the caller's action runs; a refusal changes nothing. Main thread.
class ILLeagueMsg : public ILRequests
{
public:
    static void GetTrophyInfo(Done action, Fail fail = {});
    static void GetTrophyReward(std::int32_t rewardId, Done action = {});
    static void GetTrophyRewardOnKey(const std::vector<std::int32_t>& rewardIds, Done action = {});
};

}  // namespace Quillmere::UI
