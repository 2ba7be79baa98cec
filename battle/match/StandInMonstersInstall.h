#pragma once

namespace GamePlay
{
class BattleContext;
}

namespace GamePlay::World
{

/// Registers the stand-in monsters with the world's monster factory and the match's monster-row lookup,
/// where nothing else registered them. Call at battle set-up, after the monster target would have.
void InstallStandInMonsters(BattleContext& context);

}  // namespace GamePlay::World
