#pragma once

#include "battle/combat/powerups/SkillFactory.h"

#include <vector>

namespace GamePlay
{

/// The registration function of every family of powerup classes.
const std::vector<PowerupFamily>& PowerupFamilies();

void AddDamageDeepen(std::vector<PowerupClass>& into);
void AddDiscPowerups(std::vector<PowerupClass>& into);
void AddStatPowerups(std::vector<PowerupClass>& into);
void AddDefensivePowerups(std::vector<PowerupClass>& into);
void AddDashMeleePowerups(std::vector<PowerupClass>& into);
void AddHitKillPowerups(std::vector<PowerupClass>& into);
void AddUltimateModifiers(std::vector<PowerupClass>& into);
void AddCastUltimates(std::vector<PowerupClass>& into);
void AddPlacingUltimates(std::vector<PowerupClass>& into);
void AddAmuletPowerups(std::vector<PowerupClass>& into);
void AddDoppelganger(std::vector<PowerupClass>& into);

}  // namespace GamePlay
