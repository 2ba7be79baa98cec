#pragma once

namespace dm::engine::scene
{
class World;
}

namespace GamePlay
{

class BattleContext;
class LevelManager;

/// Hooks the level's per-battle services into a battle: the hazard step and round clean-up, the
/// managers' tear-down, and the tall-grass plants of the world; makes the level manager in the scene
/// world (the engine loop's, when the battle has one and none is given) and gives it the loop's tasks.
/// Returns the level manager, or null without a scene world. Call once at battle set-up.
LevelManager* InstallLevel(BattleContext& context, dm::engine::scene::World* scene = nullptr);

}  // namespace GamePlay
