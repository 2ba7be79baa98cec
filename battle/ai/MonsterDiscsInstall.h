#pragma once

namespace GamePlay
{

class BattleContext;

/// Lets the monsters' hit triggers read the heroes' discs (MonsterServices::discOf): a hero's own disc,
/// an extra or mini disc, or any other disc. Once per battle context.
void InstallMonsterDiscs(BattleContext& context);

}  // namespace GamePlay
