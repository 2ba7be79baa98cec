#pragma once

#include "battle/combat/powerups/SkillFactory.h"

#include <vector>

namespace GamePlay
{

/// The registration function of every family of powerup classes.
const std::vector<PowerupFamily>& PowerupFamilies();

void AddDamageDeepen(std::vector<PowerupClass>& into);

}  // namespace GamePlay
