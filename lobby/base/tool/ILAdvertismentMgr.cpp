/*
 * Passes rewarded-advert requests to ADManager, testing readiness again at the moment of showing,
 * so an earlier answer from CanShowRewardAD is not relied on.
 */
#include "lobby/base/tool/ILAdvertismentMgr.h"

#include "platform/ads/ADManager.h"

#include <utility>

namespace Quillmere::Core
{

bool ILAdvertismentMgr::CanShowRewardAD()
{
    return ADManager::CanShowRewardAD();
}

void ILAdvertismentMgr::ShowRewardAD(std::int32_t rewardId, std::function<void()> success,
                                     std::function<void(std::int32_t error)> failure,
                                     const std::optional<std::string>& target)
{
    if (ADManager::CanShowRewardAD())
    {
        ADManager::ShowRewardAD(rewardId, std::move(success), std::move(failure), target);
        return;
    }
    ADManager::ShowNoAdHint();
    // Calling an empty std::function would throw, so a caller may leave failure unset.
    if (failure)
    {
        failure(0);
    }
}

}  // namespace Quillmere::Core
