/*
 * Keeps the family registration functions in one static list, built at the first call.
 */
#include "battle/combat/powerups/PowerupFamilies.h"

namespace GamePlay
{

const std::vector<PowerupFamily>& PowerupFamilies()
{
    static const std::vector<PowerupFamily> families = {
        &AddDamageDeepen,
    };
    return families;
}

}  // namespace GamePlay
