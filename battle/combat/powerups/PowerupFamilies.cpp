#include "battle/combat/powerups/PowerupFamilies.h"

namespace GamePlay
{

const std::vector<PowerupFamily>& PowerupFamilies()
{
    static const std::vector<PowerupFamily> families = {
        &AddDamageDeepen,      &AddDiscPowerups,    &AddStatPowerups,      &AddDefensivePowerups,
        &AddDashMeleePowerups, &AddHitKillPowerups, &AddUltimateModifiers, &AddCastUltimates,
        &AddPlacingUltimates,  &AddAmuletPowerups,  &AddDoppelganger,
    };
    return families;
}

}  // namespace GamePlay
