// One battle step of an arena full of map objects: 8 heroes, 200 set hazard cells, 6 areas attacking at
// an interval, 2 explosions in their catch window and a moving floor carrying a pickup.
#include "battle/level/CellManager.h"
#include "battle/objects/Area.h"
#include "battle/objects/Collectable.h"
#include "battle/objects/Explosion.h"
#include "battle/player/Player.h"
#include "battle/world/GameWorld.h"

#include "tests/battle/objects/support/ObjectsArena.h"

#include "generated/tables/CfgMgr.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/core/events/CountingAllocator.h"

namespace
{

using objects_test::F;
using objects_test::ObjectsArena;
using objects_test::V;

constexpr int kWarmUp = 300;

// The sample templates with explosions that stay in their catch window for the whole run.
std::string LongExplosions()
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "dm-bench-objects.json";
    std::ofstream(path) << R"({"format": "drakmoor-objects", "version": 1, "templates": {
        "Area": {"kind": "area"}, "Totem": {"kind": "totem"}, "Trap": {"kind": "trap"},
        "Snowstorm": {"kind": "snowstorm"}, "Spikes": {"kind": "spikes"},
        "Explosion": {"kind": "explosion", "explosionDuration": 3600, "fadeDuration": 0.5,
                      "radiusCurve": [[0, 1], [1, 1]], "killLayers": ["ActorCollider", "Plant", "Collectables"],
                      "obstacleLayer": ["Obstacle", "Wall"], "tag": "Explosion"},
        "AmuletBallGroup": {"kind": "amuletBallGroup"}, "AmuletBall": {"kind": "amuletBall"},
        "HatDebrisCrown": {"kind": "debris"}, "Collectable/ExpOrb": {"kind": "expOrb"},
        "Collectable/LootChest": {"kind": "item"}, "Collectable/ExpItem": {"kind": "itemExp"}}})";
    return path.string();
}

std::unique_ptr<ObjectsArena> Arena()
{
    static bool loaded = false;
    if (!loaded)
    {
        ObjectsArena::LoadTables();
        loaded = true;
    }
    const std::string floor =
        R"(, "movingFloors": [{"collider": {"name": "Ferry", "position": [0, -6], "size": [3, 3], "trigger": true},
        "stops": [[0, -6, 0], [8, -6, 0]], "movementType": 2, "moveDurMin": 1.5, "moveDurMax": 2.5,
        "cellGridWidth": 2.4, "cellGridHeight": 2.4}])";
    std::vector<dm::engine::fixmath::FixedVector2> spawns;
    for (int i = 0; i < 8; ++i)
    {
        spawns.push_back(V(-9.0f + 2.5f * static_cast<float>(i), i % 2 == 0 ? 2.0f : 5.0f));
    }
    auto arena = std::make_unique<ObjectsArena>(
        objects_test::ObjectsArenaDef{.seed = 5,
                                      .heroes = 8,
                                      .level = objects_test::LevelText(floor, {}, "[40, 30]"),
                                      .spawns = spawns,
                                      .templates = LongExplosions()});
    // 200 cells that outlast the run, on the floor south of the heroes.
    GamePlay::CellManager& cells = GamePlay::CellManager::Instance();
    for (int i = 0; i < 200; ++i)
    {
        const auto type =
            i % 2 == 0 ? GamePlay::HazardCell::CellType::Fire : GamePlay::HazardCell::CellType::Ice;
        cells.RegisterCell(
            type, {-14.25f + 1.5f * static_cast<float>(i % 20), -14.0f + 1.5f * static_cast<float>(i / 20)},
            1.0e6f, nullptr, false);
    }
    // Six areas healing whoever stands in them every half second, for ever.
    for (int i = 0; i < 6; ++i)
    {
        auto* area =
            GamePlay::Area::Spawn<GamePlay::Area>("Area", {-8.0f + 3.0f * static_cast<float>(i), 3.5f, 0.0f});
        auto r = GamePlay::AreaData::Get();
        r->Init(&arena->Hero(i), F(2.5f), dm::engine::fixmath::Fixed::Zero(), F(0.5f), F(-1.0f),
                PropertyType::hp, 0);
        r->Param(dm::engine::fixmath::Fixed::Zero(), dm::engine::fixmath::Fixed::Zero(),
                 dm::engine::fixmath::Fixed::Zero(), dm::engine::fixmath::Fixed::Zero(), false,
                 GamePlay::AreaTeam::ALL);
        area->Install(r);
    }
    // Two explosions of hero 0.
    static PowerupCfg row;
    row.fields = std::vector<std::int32_t>{40000, 10000, 100};
    arena->Skills(0).Give(PowerupType::ExplosiveDisc);
    arena->Skills(0).list.back()->cfgLevel = &row;
    GamePlay::Explosion::Spawn(arena->Hero(0), GamePlay::ExplosionType::Normal, false, {-4.0f, 3.0f, 0.0f});
    GamePlay::Explosion::Spawn(arena->Hero(0), GamePlay::ExplosionType::Normal, true, {4.0f, 3.0f, 0.0f});
    // A pickup riding the floor.
    GamePlay::CollectableCollsiion::Drop(*CfgMgr::GetDropCfg(14), {0.0f, -6.0f, 0.0f});
    arena->Step(kWarmUp);
    return arena;
}

void BM_ObjectsStep(benchmark::State& state)
{
    std::unique_ptr<ObjectsArena> arena = Arena();
    const std::int64_t before = dm::bench::AllocationCount();
    std::int64_t steps = 0;
    for (auto _ : state)
    {
        arena->Step();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(dm::bench::AllocationCount() - before) / static_cast<double>(steps);
    state.counters["cells"] = static_cast<double>(GamePlay::CellManager::Instance().numFireCells +
                                                  GamePlay::CellManager::Instance().numIceCells);
    state.counters["areas"] = static_cast<double>(BattleManager::instance()->activeAreas.size());
    state.counters["explosions"] = static_cast<double>(BattleManager::instance()->activeExplosives.size());
}
BENCHMARK(BM_ObjectsStep)
    ->Name("BM_BattleStep/8Heroes200Cells6Areas2ExplosionsAFloor")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
