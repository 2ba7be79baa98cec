#pragma once

namespace GamePlay
{

class BattleContext;

/// Joins the combat code to a battle: the damage road of the targets below (DamageMaths, the level's
/// LevelServices::takeDamage), the buff component of every actor (CombatParts), the heal road of the
/// world (BattleFactories::returnBlood), the fire's end on the hazard grid and the buff pool's emptying
/// when the match is left. Called at battle set-up with the context bound; calling it again changes
/// nothing.
void InstallCombat(BattleContext& context);

}  // namespace GamePlay
