#pragma once

#include <filesystem>

namespace GamePlay
{
class BattleContext;
}

namespace GamePlay::World
{

/// Installs the map objects into a match (templates at "<level folder>/../objects/MapObjects.json").
void InstallMatchMapObjects(BattleContext& context, const std::filesystem::path& levelFolder);

}  // namespace GamePlay::World
