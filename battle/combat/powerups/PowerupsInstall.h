#pragma once

namespace GamePlay
{

class BattleContext;

/// Joins the combat code and the powerups to a battle: InstallCombat, every hero's skill manager
/// (CombatParts::addSkillMgr) and the check of the powerup rows at the session's set-up. Called at
/// battle set-up with the context bound.
void InstallPowerups(BattleContext& context);

}  // namespace GamePlay
