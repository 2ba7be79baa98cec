#include "app/cli/HudAdverts.h"

#include "battle/hud/core/HudServices.h"
#include "platform/ads/ADManager.h"

#include <optional>
#include <utility>

namespace dm::app
{

void FillHudAdverts(Quillmere::UI::HudServices& services)
{
    services.showRewardAd = [](std::int32_t advertId, std::function<void()> success,
                               std::function<void(std::int32_t)> failure) {
        Quillmere::Core::ADManager::ShowRewardAD(advertId, std::move(success), std::move(failure),
                                                 std::nullopt);
    };
}

}  // namespace dm::app
