// The battle HUD: one 960 x 720 frame of the battle window with all its views (top bar, input view,
// treasures, powerup banners, experience bar, gained powerups) over a six-hero battle, laid out and
// turned into draws once warm; the software rasterizer's share is counted apart.
#include "engine/render/CpuRasterBackend.h"
#include "engine/render/DrawList.h"

#include "core/storage/LocalData.h"

#include "battle/hud/host/BattleHud.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchBotsInstall.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/GameWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/battle/match/SampleTables.h"

namespace
{

using GamePlay::World::LocalMatch;
using GamePlay::World::LocalMatchDef;

constexpr int kWidth = 960;
constexpr int kHeight = 720;

void BM_BattleHudFrame(benchmark::State& state)
{
    dm::bench::LoadSampleTables(DM_CONTENT_TABLES_DIR, "dm_hud_bench");
    const auto storage = std::filesystem::temp_directory_path() / "dm_hud_bench_storage";
    std::filesystem::create_directories(storage);
    Quillmere::Core::LocalData::SetPersistentDataPath(storage);
    Quillmere::UI::BattleHud hud({.content = DM_CONTENT_UI_DIR,
                                  .width = kWidth,
                                  .height = kHeight,
                                  .fonts = true,
                                  .layoutEveryFrame = true});
    LocalMatchDef def{
        .match = MatchDefinition::KingOfTheHill, .seed = 7, .levelFolder = DM_CONTENT_LEVELS_DIR};
    def.installers.push_back([](GamePlay::BattleContext& context) { GamePlay::InstallMatchBots(context); });
    def.installers.push_back(hud.Installer());
    LocalMatch match(std::move(def));
    std::string error;
    if (!match.Prepare(error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* engine = match.Context().FindSlot<GamePlay::World::BattleEngine>();
    for (int i = 0; i < 4000 && match.World() != nullptr && match.World()->frame() < 300; ++i)
    {
        engine->loop->Frame();
    }
    if (match.World() == nullptr || hud.Battle() == nullptr)
    {
        state.SkipWithError("the battle ended early");
        return;
    }
    dm::engine::render::CpuRasterBackend backend;
    dm::engine::render::DrawList list;
    double rasterSeconds = 0.0;
    std::size_t items = 0;
    for (auto _ : state)
    {
        // One HUD frame (every view ticks and the canvas lays out), then its draws.
        hud.Frame();
        list.Clear();
        hud.Draw(list);
        list.Sort();
        items = list.Size();
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        backend.Render(list, kWidth, kHeight, {0.12f, 0.12f, 0.14f, 1.0f});
        rasterSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(backend.Pixels().data());
        state.ResumeTiming();
    }
    state.counters["draws"] = static_cast<double>(items);
    state.counters["raster_ms"] = rasterSeconds * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BattleHudFrame)->Name("BM_BattleHudFrame/960x720KingOfTheHill")->Unit(benchmark::kMillisecond);

}  // namespace
