#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Quillmere::UI
{

/// The league requests: the claimed trophy rewards (394) and claims (396). Each reply is applied to the
/// league system, then the caller's action runs; a refusal changes nothing. Main thread.
class ILLeagueMsg
{
public:
    using Action = std::function<void()>;
    using Fail = std::function<void(std::int32_t code)>;
    ILLeagueMsg() = delete;

    static void GetTrophyInfo(Action action, Fail fail = {});
    static void GetTrophyReward(std::int32_t rewardId, Action action = {});
    static void GetTrophyRewardOnKey(const std::vector<std::int32_t>& rewardIds, Action action = {});
};

}  // namespace Quillmere::UI
