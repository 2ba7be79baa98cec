#pragma once

#include "battle/level/Level.h"
#include "battle/level/LevelFile.h"
#include "battle/level/LevelObjectFactories.h"

#include <optional>
#include <string_view>

namespace dm::engine::physics
{
class PhysicsWorld;
}
namespace dm::engine::scene
{
class World;
}

namespace GamePlay
{

struct BuiltLevel
{
    int scene = 0;
    Level* level = nullptr;
};

/// Builds a level file's arena as a new scene of the world named `sceneName`: one object per entry under
/// the level's root object, a physics body per collider. Layer names must be named in the physics
/// world, graph layouts and a baked graph must be usable. On a failure nothing is left behind (no
/// object, no body) and error says why. The active scene is left as it was.
std::optional<BuiltLevel> BuildLevel(dm::engine::scene::World& world,
                                     dm::engine::physics::PhysicsWorld& physics, const LevelFile& file,
                                     std::string_view sceneName, std::string_view fileName, LevelError& error,
                                     const LevelObjectFactories* factories = nullptr);

/// The engine graph definition of a file graph, its layers resolved in the physics world.
dm::engine::nav::GridGraphDef ToGridGraphDef(const LevelGraphDef& graph, std::string name,
                                             const dm::engine::physics::PhysicsWorld& physics);

}  // namespace GamePlay
