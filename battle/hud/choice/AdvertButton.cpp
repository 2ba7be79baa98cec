/*
 * Decides whether an advert button grants its reward at once or asks for an advert first, and
 * opens or closes the rookie-period tip beside such a button.
 */
#include "battle/hud/choice/AdvertButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include "battle/entity/BattleDefine.h"
#include "battle/hud/core/HudServices.h"
#include "battle/hud/dialogs/RookiePeriodTipUI.h"
#include "battle/world/PlayerInfos.h"
#include "ui/widgets/ButtonRe.h"

namespace Quillmere::UI
{

void RequestRewardAD(std::int32_t adId, std::function<void(bool shown)> setButton,
                     std::function<void()> reward)
{
    // On this path the reward runs before the function returns and setButton is not called, so the
    // button keeps its state.
    if (PlayerInfos::isFreeAdvertising() || GamePlay::BattleDefine::rookiePeriod())
    {
        reward();
        return;
    }
    // Hiding comes before the request: if the failure callback ran immediately, hiding afterwards
    // would undo its setButton(true).
    setButton(false);
    // The advert facade tells the player it failed ("NO_AD_HINT"); the button only comes back.
    HudServices::Current().ShowRewardAd(adId, std::move(reward),
                                        [setButton](std::int32_t) { setButton(true); });
}

void ShowAdvertTip(ButtonRe* button)
{
    if (button != nullptr && button->GetGameObject().ActiveInHierarchy())
    {
        RookiePeriodTipUI::Show(GamePlay::BattleDefine::rookiePeriod(),
                                button->GetGameObject().GetComponent<dm::engine::ui::RectTransform>(), 0.0f,
                                0.0f);
    }
}

void CloseAdvertTip()
{
    RookiePeriodTipUI::Close();
}

}  // namespace Quillmere::UI
