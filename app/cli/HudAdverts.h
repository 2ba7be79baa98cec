#pragma once

namespace Quillmere::UI
{
struct HudServices;
}

namespace dm::app
{

/// The battle HUD's rewarded adverts through the platform's advert facade: a watched advert gives the
/// reward; a failure, or a platform with no advert to show, fails, and the HUD shows its button again
/// with "NO_AD_HINT".
void FillHudAdverts(Quillmere::UI::HudServices& services);

}  // namespace dm::app
