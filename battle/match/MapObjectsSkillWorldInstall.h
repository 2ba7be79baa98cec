#pragma once

namespace GamePlay
{

class BattleContext;

/// The map objects' skill world registered for the skill effects, unless a world is already there
/// (the match's, which also makes discs, derives from it).
void InstallMapObjectsSkillWorld(BattleContext& context);

}  // namespace GamePlay
