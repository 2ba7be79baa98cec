#include "engine/loop/CoroutineRunner.h"
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleContext.h"
#include "battle/level/CellManager.h"
#include "battle/level/LevelLayers.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelServices.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace
{

using namespace GamePlay;

// One battle's level layer around the sample arena.
struct Battle
{
    Battle() : scope(context), fixed(physics), runner(world)
    {
        NameStandardLayers(physics);
        actors.physics = &fixed;
        Actor::SetContext(&actors);
        context.Slot<LevelServices>().quitMatch = [](bool) {};
        context.Slot<LevelServices>().battleTime = [this] { return now; };
        manager = &world.CreateGameObject({.name = "[LevelManager]"}).AddComponent<LevelManager>();
        manager->SetPhysics(&physics);
        LevelError error;
        file = ReadLevelFileFromDisk(std::string(DM_SOURCE_DIR) + "/content/levels/Courtyard.json", error);
    }
    ~Battle()
    {
        manager->UnloadCurrentLevel();
        Actor::SetContext(nullptr);
    }
    bool Load()
    {
        if (!file || !manager->LoadLevelFile(*file, file->name, "Courtyard.json"))
        {
            return false;
        }
        runner.Start(manager->IE_InitCurrentLevel(), manager);
        manager->pathfinder.FlushWork();
        return true;
    }

    BattleContext context;
    BattleContextScope scope;
    dm::engine::physics::PhysicsWorld physics;
    dm::engine::physics::FixedPhysics fixed;
    ActorContext actors;
    dm::engine::scene::World world;
    dm::engine::loop::CoroutineRunner runner;
    LevelManager* manager = nullptr;
    std::optional<LevelFile> file;
    float now = 0.0f;
};

// Reading is left out: the arena built, its graph scanned and tagged, its portals linked, its drop
// cells set up, and unloaded again.
void BM_LevelLoad(benchmark::State& state)
{
    Battle battle;
    for (auto _ : state)
    {
        if (!battle.Load())
        {
            state.SkipWithError("the sample arena did not load");
            break;
        }
        battle.manager->UnloadCurrentLevel();
    }
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

void BM_LevelRead(benchmark::State& state)
{
    for (auto _ : state)
    {
        LevelError error;
        auto file =
            ReadLevelFileFromDisk(std::string(DM_SOURCE_DIR) + "/content/levels/Courtyard.json", error);
        benchmark::DoNotOptimize(file);
    }
}
BENCHMARK(BM_LevelRead)->Unit(benchmark::kMicrosecond);

// The step with N long-lived cells on the world grid; it should cost what is set, not the grid.
void BM_HazardGridStep(benchmark::State& state)
{
    Battle battle;
    battle.Load();
    // A floor under the whole grid, so every registration holds.
    const auto body = battle.physics.CreateBody({});
    battle.physics.AddCollider(body, {.shape = dm::engine::physics::ShapeKind::Box,
                                      .size = {250.0f, 250.0f},
                                      .layer = LayerNumber(battle.physics, "Floor")});
    CellManager& cells = CellManager::Instance();
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> spot(-99, 98);
    while (cells.numFireCells + cells.numIceCells < state.range(0))
    {
        const FloatVector2 at{static_cast<float>(spot(rng)) * 1.2f, static_cast<float>(spot(rng)) * 1.2f};
        cells.RegisterCell(spot(rng) % 2 == 0 ? CellManager::CellType::Fire : CellManager::CellType::Ice, at,
                           1.0e6f, nullptr, false);
    }
    for (auto _ : state)
    {
        battle.now += 1.0f / 15.0f;
        cells.OnSimulate(dm::engine::fixmath::Fixed::Zero());
    }
    state.counters["cells"] = static_cast<double>(cells.numFireCells + cells.numIceCells);
}
BENCHMARK(BM_HazardGridStep)->Arg(0)->Arg(1)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A bot's request across the sample arena's main graph (tag 1 at 4000, the links' shortcuts in play).
void BM_AStarSampleArena(benchmark::State& state)
{
    Battle battle;
    battle.Load();
    dm::engine::nav::PathQuery query{.start = {-9.0f, -1.0f}, .end = {9.0f, 3.0f}, .graphMask = 1};
    query.tagPenalties[LevelManager::kOutOfBoundsTag] = 4000;
    dm::engine::nav::Path path;
    for (auto _ : state)
    {
        battle.manager->pathfinder.Search(query, path);
        benchmark::DoNotOptimize(path.cost);
    }
    if (path.IsError())
    {
        state.SkipWithError("no path across the sample arena");
    }
}
BENCHMARK(BM_AStarSampleArena)->Unit(benchmark::kMicrosecond);

// What a moving obstacle asks for: a physics re-check of a 4 x 4 unit box of the sample arena.
void BM_SampleArenaRescan(benchmark::State& state)
{
    Battle battle;
    battle.Load();
    BattleDefine::numBots(1);
    for (auto _ : state)
    {
        battle.manager->RescanGraphArea({{1.0f, -4.5f}, {5.0f, -0.5f}}, true);
        battle.manager->pathfinder.FlushWork();
    }
    BattleDefine::numBots(0);
}
BENCHMARK(BM_SampleArenaRescan)->Unit(benchmark::kMicrosecond);

}  // namespace
