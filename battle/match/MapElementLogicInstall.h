#pragma once

namespace GamePlay
{
class BattleContext;
}

namespace MapConfig
{

/// Registers the element behaviours with the level builder (LevelObjectFactories::mapElement); the
/// spawn points stay plain data.
void InstallMapElementLogic(GamePlay::BattleContext& context);

}  // namespace MapConfig
