#pragma once

namespace GamePlay
{

class BattleContext;

/// Joins the map objects to a battle: the level builds its moving floors, obstacles, teleporters,
/// furnaces, breakables, plants and trigger zones with their behaviour (LevelObjectFactories) and checks
/// the map objects' rules and templates before it builds; the arena's objects step in the battle step's
/// PreStep hook (order 50); the map events go with the managers' tear-down. Called once at battle
/// set-up with the context bound; calling it again changes nothing.
void InstallMapObjects(BattleContext& context);

}  // namespace GamePlay
