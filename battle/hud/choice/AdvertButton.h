#pragma once

#include <cstdint>
#include <functional>

class ButtonRe;

namespace Quillmere::UI
{

/// An advert button's tap: the reward at once with the free-advertising privilege or in the rookie
/// period; otherwise the button hides while the advert plays and comes back when it fails or is closed
/// early (the player may try again; the advert facade shows "NO_AD_HINT" once).
void RequestRewardAD(std::int32_t adId, std::function<void(bool shown)> setButton,
                     std::function<void()> reward);
/// The rookie-period tip at an advert button that is shown (nothing outside the rookie period).
void ShowAdvertTip(ButtonRe* button);
void CloseAdvertTip();

}  // namespace Quillmere::UI
