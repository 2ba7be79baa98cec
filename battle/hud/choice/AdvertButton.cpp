#include "battle/hud/choice/AdvertButton.h"

#include "battle/entity/BattleDefine.h"
#include "battle/hud/core/HudServices.h"
#include "battle/world/PlayerInfos.h"
#include "ui/system/UtilWindows.h"

namespace Quillmere::UI
{

void RequestRewardAD(std::int32_t adId, std::function<void(bool shown)> setButton,
                     std::function<void()> reward)
{
    if (PlayerInfos::isFreeAdvertising() || GamePlay::BattleDefine::rookiePeriod())
    {
        reward();
        return;
    }
    setButton(false);
    HudServices::Current().ShowRewardAd(adId, std::move(reward),
                                        [setButton](std::int32_t)
                                        {
                                            setButton(true);
                                            Util::ShowAlert("NO_AD_HINT");
                                        });
}

}  // namespace Quillmere::UI
