#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Quillmere::Core
{

/// The lobby's front of the advert manager: a rewarded advert is shown only when one is ready; otherwise
/// the player sees "NO_AD_HINT" at once and nothing is sent. The lobby's rewards come from the server,
/// so its callers pass no success callback. Main thread.
class ILAdvertismentMgr
{
public:
    ILAdvertismentMgr() = delete;

    static bool CanShowRewardAD();
    /// Not ready: the top alert of "NO_AD_HINT" and `failure`, when given, with 0.
    static void ShowRewardAD(std::int32_t rewardId, std::function<void()> success,
                             std::function<void(std::int32_t error)> failure,
                             const std::optional<std::string>& target);
};

}  // namespace Quillmere::Core
