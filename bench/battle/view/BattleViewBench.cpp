// The battle drawn: one 960 x 720 frame of a six-hero battle through its views and the software
// rasterizer, and a whole match with views and without, to see what the views cost when nothing draws.
#include "engine/render/CpuRasterBackend.h"
#include "engine/render/DrawList.h"

#include "battle/frames/MatchSnapshot.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchBotsInstall.h"
#include "battle/view/decals/Decals.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/scene/BattleView.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/GameWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/battle/match/SampleTables.h"
#include "bench/core/events/CountingAllocator.h"

namespace
{

using GamePlay::World::LocalMatch;
using GamePlay::World::LocalMatchDef;

constexpr int kWidth = 960;
constexpr int kHeight = 720;

void LoadTables()
{
    dm::bench::LoadSampleTables(DM_CONTENT_TABLES_DIR, "dm_view_bench");
}

std::shared_ptr<const GamePlay::ViewArt> Art()
{
    static const std::shared_ptr<const GamePlay::ViewArt> art = []
    {
        std::vector<std::string> problems;
        auto loaded =
            GamePlay::LoadBattleArt(std::filesystem::path(DM_BUILD_CONTENT_DIR) / "Bundles", problems);
        if (!problems.empty())
        {
            throw std::runtime_error("the sample art did not load: " + problems.front());
        }
        return loaded;
    }();
    return art;
}

LocalMatchDef SixBots(bool views)
{
    LocalMatchDef def{
        .match = MatchDefinition::KingOfTheHill, .seed = 7, .levelFolder = DM_CONTENT_LEVELS_DIR};
    def.installers.push_back([](GamePlay::BattleContext& context) { GamePlay::InstallMatchBots(context); });
    if (views)
    {
        def.installers.push_back(GamePlay::World::MatchSnapshot().Installer(Art()));
    }
    return def;
}

// A frame 20 s into the King of the Hill of seed 7, six bots fighting: the arena, six heroes with their
// discs and bars, pickups, the caption; busy, also 50 lasting effects and 100 floor decals.
void BM_DrawBattleFrame(benchmark::State& state, bool busy)
{
    LoadTables();
    LocalMatch match(SixBots(true));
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
    GamePlay::BattleView* view = GamePlay::BattleView::Find();
    if (match.World() == nullptr || view == nullptr)
    {
        state.SkipWithError("the battle ended early");
        return;
    }
    if (busy)
    {
        GamePlay::BattleContextScope bound(match.Context());
        auto& services = view->Services();
        for (int i = 0; i < 50; ++i)
        {
            const float x = static_cast<float>(i % 10) * 2.0f - 9.0f;
            const float y = static_cast<float>(i / 10) * 2.0f - 4.0f;
            services.particles->PlayPFX(GamePlay::PFXType::PlayerRage, {x, y, 0.0f});
        }
        for (int i = 0; i < 100; ++i)
        {
            const float x = static_cast<float>(i % 10) * 1.8f - 9.0f;
            const float y = static_cast<float>(i / 10) * 1.0f - 5.0f;
            services.decals->SpawnIceDecal(nullptr, {x, y, 0.0f}, {});
        }
        engine->loop->Frame();
    }
    dm::engine::render::CpuRasterBackend backend;
    dm::engine::render::DrawList list;
    double drawSeconds = 0.0;
    std::size_t items = 0;
    // Two frames to warm the buffers; after them a frame allocates nothing.
    for (int warm = 0; warm < 2; ++warm)
    {
        list.Clear();
        view->Draw(list, kWidth, kHeight, "STEP 300");
        backend.Render(list, kWidth, kHeight, {0.12f, 0.12f, 0.14f, 1.0f});
    }
    const auto before = dm::bench::AllocationCount();
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        list.Clear();
        view->Draw(list, kWidth, kHeight, "STEP 300");
        drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        backend.Render(list, kWidth, kHeight, {0.12f, 0.12f, 0.14f, 1.0f});
        items = list.Size();
        benchmark::DoNotOptimize(backend.Pixels().data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(dm::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["draws"] = static_cast<double>(items);
    state.counters["collect_us"] = drawSeconds * 1e6 / static_cast<double>(state.iterations());
}
void BM_DrawPlainFrame(benchmark::State& state)
{
    BM_DrawBattleFrame(state, false);
}
BENCHMARK(BM_DrawPlainFrame)->Name("BM_DrawBattleFrame/960x720SixHeroes")->Unit(benchmark::kMillisecond);

void BM_DrawBusyFrame(benchmark::State& state)
{
    BM_DrawBattleFrame(state, true);
}
BENCHMARK(BM_DrawBusyFrame)
    ->Name("BM_DrawBattleFrame/960x720SixHeroes50Effects100Decals")
    ->Unit(benchmark::kMillisecond);

// The whole match of six bots: headless (no views, as without --png), and with views that draw nothing.
void BM_Match(benchmark::State& state, bool views)
{
    LoadTables();
    if (views)
    {
        (void)Art();
    }
    std::int64_t steps = 0;
    for (auto _ : state)
    {
        LocalMatch match(SixBots(views));
        std::string error;
        if (!match.Prepare(error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        const auto r = match.Run(std::function<void(std::int32_t)>{});
        steps += r.steps;
        benchmark::DoNotOptimize(r.hash);
    }
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}

void BM_Headless(benchmark::State& state)
{
    BM_Match(state, false);
}
BENCHMARK(BM_Headless)->Name("BM_WholeMatchViews/KingOfTheHill6BotsHeadless")->Unit(benchmark::kMillisecond);

void BM_ViewsNoDraw(benchmark::State& state)
{
    BM_Match(state, true);
}
BENCHMARK(BM_ViewsNoDraw)
    ->Name("BM_WholeMatchViews/KingOfTheHill6BotsViewsNoDraw")
    ->Unit(benchmark::kMillisecond);

}  // namespace
