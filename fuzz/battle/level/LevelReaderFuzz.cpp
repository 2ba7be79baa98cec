#include "engine/nav/NavGraphFile.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

#include "battle/entity/BattleContext.h"
#include "battle/level/LevelBuilder.h"
#include "battle/level/LevelFile.h"
#include "battle/level/LevelLayers.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Level files come with downloaded content: the reader must refuse anything bad with an error and the
// builder must take whatever the reader accepts. Inputs starting with the baked-graph magic go to the
// graph reader instead.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (size >= 4 && std::string_view(reinterpret_cast<const char*>(data), 4) == "DMNV")
    {
        std::vector<dm::engine::nav::GridGraph> graphs;
        (void)dm::engine::nav::DecodeNavGraphs(bytes, graphs);
        return 0;
    }
    GamePlay::LevelError error;
    const auto file = GamePlay::ReadLevelFile(std::string_view(reinterpret_cast<const char*>(data), size),
                                              "fuzz.json", error);
    if (!file)
    {
        return 0;
    }
    GamePlay::BattleContext context;
    GamePlay::BattleContextScope scope(context);
    dm::engine::physics::PhysicsWorld physics;
    GamePlay::NameStandardLayers(physics);
    dm::engine::scene::World world;
    const auto built = GamePlay::BuildLevel(world, physics, *file, file->name, "fuzz.json", error);
    if (built)
    {
        built->level->Init();
        world.UnloadScene(built->scene);
    }
    return 0;
}
