#pragma once

#include <filesystem>

namespace GamePlay
{
class BattleContext;
}

namespace GamePlay::World
{

/// The PvE seams over the monsters and the map objects: where a monster belongs, its loot, its
/// MonsterMap row and the map-event system. Install after the map objects.
void InstallPveServices(BattleContext& context);

/// The real monsters in a match (their trees and abilities under `textFolder`, which holds "Designer/"
/// and "AbilitySystem/"), then InstallPveServices. Without it a local match has stand-in monsters.
void InstallMatchMonsters(BattleContext& context, const std::filesystem::path& textFolder);

}  // namespace GamePlay::World
