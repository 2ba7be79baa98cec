// What `drakmoor play` spends on a frame: a six-hero battle drawn at 1280 x 720 and shown in a window,
// plain and with the battle's views and HUD, and how many logic steps a key press takes to reach the
// hero's input frame. The window is SDL's dummy display (the window's own surface, without a display
// server's copy) unless SDL_VIDEODRIVER names another: `SDL_VIDEODRIVER=x11` with a DISPLAY (Xvfb)
// measures what a desktop shows.
#include "engine/platform/InputBindings.h"
#include "engine/render/SdlWindow.h"

#include "core/storage/LocalData.h"

#include "battle/entity/BattleContext.h"
#include "battle/frames/MatchSnapshot.h"
#include "battle/hud/DeviceInputView.h"
#include "battle/hud/host/BattleHud.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchBotsInstall.h"
#include "battle/player/InputMgr.h"
#include "battle/player/Player.h"
#include "battle/view/camera/Camera3D.h"
#include "battle/view/scene/BattleView.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include "tests/battle/ai/scenario/BotArena.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{

using GamePlay::World::LocalMatch;
using GamePlay::World::LocalMatchDef;

constexpr double kStep = 1.0 / 15.0;
// Steps into the match, past its opening, where the measuring starts.
constexpr std::int32_t kWarmSteps = 60;

void LoadTables()
{
    static const bool loaded = []
    {
        bot_scenario::BotArena::LoadSampleTables();
        Quillmere::Core::LocalData::SetPersistentDataPath(std::filesystem::temp_directory_path() /
                                                          "dm_play_bench");
        return true;
    }();
    (void)loaded;
}

// Plays a six-hero king of the hill one step a frame until it is warm, then hands the live battle to
// `measure` and leaves. `extra` installers go in after the bots (views, HUD).
void WithWarmBattle(benchmark::State& state, const std::function<void(GamePlay::World::GameWorld&)>& measure,
                    const std::vector<std::function<void(GamePlay::BattleContext&)>>& extra = {})
{
    LoadTables();
    LocalMatchDef def{
        .match = MatchDefinition::KingOfTheHill, .seed = 7, .levelFolder = DM_CONTENT_LEVELS_DIR};
    // The local hero is the player's, as in `drakmoor play`.
    def.autopilot = false;
    def.installers.push_back([](GamePlay::BattleContext& context) { GamePlay::InstallMatchBots(context); });
    for (const auto& install : extra)
    {
        def.installers.push_back(install);
    }
    bool measured = false;
    def.nextFrame = [&]() -> std::optional<double>
    {
        GamePlay::World::GameWorld* world = BattleManager::world();
        if (measured || world == nullptr)
        {
            return measured ? std::nullopt : std::optional<double>(kStep);
        }
        if (world->frame() < kWarmSteps)
        {
            return kStep;
        }
        measure(*world);
        measured = true;
        return std::nullopt;
    };
    LocalMatch match(def);
    std::string error;
    if (!match.Prepare(error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    match.Run(std::function<void(std::int32_t)>{});
    if (!measured)
    {
        state.SkipWithError("the match never got warm");
    }
}

void BM_FrameToScreen(benchmark::State& state)
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    dm::engine::render::SdlWindow window;
    std::string error;
    if (!window.Open({.title = "bench", .width = width, .height = height}, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    GamePlay::World::MatchSnapshot drawing;
    WithWarmBattle(state,
                   [&](GamePlay::World::GameWorld& world)
                   {
                       for (auto _ : state)
                       {
                           dm::engine::render::DrawList frame;
                           drawing.Draw(world, window.Width(), window.Height(), frame);
                           // The world stands still here: the frame is drawn whole, as a moving one is.
                           window.Redraw();
                           window.Present(frame, GamePlay::World::MatchSnapshot::kBackground);
                       }
                   });
    state.counters["heroes"] = 6;
}
BENCHMARK(BM_FrameToScreen)
    ->Name("BM_FrameToScreen/KingOfTheHill6Heroes")
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond);

// The same frames as `drakmoor play` draws them at 60 a second: each a HUD frame (every view of the
// battle window ticks and lays out), the battle's views and the HUD turned into draws, the rows that
// changed rasterized and shown, and every fourth a logic step (15 a second). Beside each frame the
// whole picture is copied onto the window again, the cost of showing one plain 1280 x 720 picture
// through the same path: `vs_plain_present` is the frame's time over it. With `moving_camera` the
// camera moves every frame, as in a real battle, so every row that shows the world is drawn again.
void BM_FrameWithHudToScreen(benchmark::State& state)
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const bool movingCamera = state.range(2) != 0;
    std::vector<std::string> problems;
    auto art = GamePlay::LoadBattleArt(std::filesystem::path(DM_BUILD_CONTENT_DIR) / "Bundles", problems);
    if (!problems.empty())
    {
        state.SkipWithError(("the sample art did not load: " + problems.front()).c_str());
        return;
    }
    dm::engine::render::SdlWindow window;
    std::string error;
    if (!window.Open({.title = "bench", .width = width, .height = height}, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    Quillmere::UI::BattleHud hud(
        {.content = DM_CONTENT_UI_DIR, .width = width, .height = height, .fonts = true});
    GamePlay::World::MatchSnapshot drawing;
    std::size_t draws = 0;
    double stepSeconds = 0.0;
    double hudSeconds = 0.0;
    double drawSeconds = 0.0;
    double presentSeconds = 0.0;
    double plainSeconds = 0.0;
    double rowsDrawn = 0.0;
    WithWarmBattle(state,
                   [&](GamePlay::World::GameWorld& world)
                   {
                       dm::engine::loop::FrameLoop* loop =
                           GamePlay::BattleContext::Current().Slot<GamePlay::World::BattleEngine>().loop;
                       const std::vector<dm::engine::render::CpuRasterBackend::RowSpan> all = {{0, height}};
                       dm::engine::render::DrawList frame;
                       using Clock = std::chrono::steady_clock;
                       std::int64_t n = 0;
                       for (auto _ : state)
                       {
                           const auto t0 = Clock::now();
                           if (n++ % 4 == 3)
                           {
                               loop->Frame();
                           }
                           const auto t1 = Clock::now();
                           if (movingCamera)
                           {
                               // The battle camera drifts every frame in a real battle: moved here a
                               // hair's breadth each frame, so the world's rows are drawn again from draws
                               // made for the moved view (a logic step puts it where the battle wants).
                               if (GamePlay::BattleView* view = GamePlay::BattleView::Find();
                                   view != nullptr && view->Camera() != nullptr)
                               {
                                   auto& camera = view->Camera()->GetTransform();
                                   auto at = camera.LocalPosition();
                                   at.x += (n % 2 == 0) ? 0.02f : -0.02f;
                                   camera.SetLocalPosition(at);
                               }
                           }
                           hud.Frame();
                           const auto t2 = Clock::now();
                           frame.Clear();
                           drawing.Draw(world, window.Width(), window.Height(), frame);
                           hud.Draw(frame);
                           frame.Sort();
                           const auto t3 = Clock::now();
                           draws = frame.Size();
                           window.Present(frame, GamePlay::World::MatchSnapshot::kBackground);
                           const auto t4 = Clock::now();
                           const auto& picture = window.Backend();
                           window.Show(picture.Pixels().data(), picture.Width(), picture.Height(), all);
                           const auto t5 = Clock::now();
                           for (const auto& rows : picture.ChangedRows())
                           {
                               rowsDrawn += rows.end - rows.begin;
                           }
                           const auto seconds = [](auto from, auto to)
                           { return std::chrono::duration<double>(to - from).count(); };
                           stepSeconds += seconds(t0, t1);
                           hudSeconds += seconds(t1, t2);
                           drawSeconds += seconds(t2, t3);
                           presentSeconds += seconds(t3, t4);
                           plainSeconds += seconds(t4, t5);
                           state.SetIterationTime(seconds(t0, t4));
                       }
                   },
                   {drawing.Installer(art), hud.Installer()});
    state.counters["heroes"] = 6;
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["threads"] = window.Backend().Threads();
    // Where a frame's time goes: the logic step, the HUD's frame, collecting the draws, rasterizing
    // and showing them; and the plain picture's copy beside it.
    const auto perFrame = [](double seconds)
    { return benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations); };
    state.counters["step_ms"] = perFrame(stepSeconds);
    state.counters["hud_ms"] = perFrame(hudSeconds);
    state.counters["collect_ms"] = perFrame(drawSeconds);
    state.counters["present_ms"] = perFrame(presentSeconds);
    state.counters["plain_present_ms"] = perFrame(plainSeconds);
    state.counters["rows_drawn"] = benchmark::Counter(rowsDrawn, benchmark::Counter::kAvgIterations);
    if (plainSeconds > 0.0)
    {
        state.counters["vs_plain_present"] =
            (stepSeconds + hudSeconds + drawSeconds + presentSeconds) / plainSeconds;
    }
}
BENCHMARK(BM_FrameWithHudToScreen)
    ->Name("BM_FrameWithHudToScreen/KingOfTheHill6Heroes")
    ->ArgNames({"", "", "moving_camera"})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A key goes down, the device input view records the frame, and the battle steps: the step after the
// press must already move the hero; then the key goes up and the next step stands still.
void BM_KeyToHeroFrame(benchmark::State& state)
{
    dm::engine::platform::ActionMap map;
    map.Bind("Right", {dm::engine::platform::Binding::OfKey(dm::engine::platform::Key::D)});
    dm::engine::platform::InputState input(map);
    Quillmere::UI::DeviceInputView view;
    std::int64_t worst = 0;
    WithWarmBattle(state,
                   [&](GamePlay::World::GameWorld& world)
                   {
                       auto* hero = dynamic_cast<GamePlay::Player*>(world.mPlayer());
                       dm::engine::loop::FrameLoop* loop =
                           GamePlay::BattleContext::Current().Slot<GamePlay::World::BattleEngine>().loop;
                       const auto frameWith = [&](bool down)
                       {
                           input.OnKey({.key = dm::engine::platform::Key::D, .down = down});
                           Quillmere::UI::DeviceSticks sticks;
                           sticks.move = {input.Value("Right"), 0.0f};
                           view.Tick(hero, sticks, static_cast<float>(kStep));
                           input.EndFrame();
                           std::int64_t steps = 0;
                           const std::int64_t want = down ? 10000 : 0;
                           do
                           {
                               loop->Frame();
                               ++steps;
                           } while (hero->playerInput->curInput.move_x != want && steps < 10);
                           return steps;
                       };
                       for (auto _ : state)
                       {
                           worst = std::max({worst, frameWith(true), frameWith(false)});
                           if (!hero->isAlive())
                           {
                               state.SkipWithError("the hero died while measuring");
                               break;
                           }
                       }
                   });
    state.counters["stepsToHeroFrame"] = static_cast<double>(worst);
}
// A fixed count: the bots end the hero some way into the match.
BENCHMARK(BM_KeyToHeroFrame)
    ->Name("BM_KeyToHeroFrame/KingOfTheHill6Heroes")
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
