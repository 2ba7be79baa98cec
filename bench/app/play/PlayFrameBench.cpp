// What `drakmoor play` spends on a frame: a six-hero battle drawn at 1280 x 720 and shown in a window
// (SDL's dummy display: the window's own surface, as a desktop's window is filled, without the display
// server's copy), and how many logic steps a key press takes to reach the hero's input frame.
#include "engine/platform/InputBindings.h"
#include "engine/render/SdlWindow.h"

#include "core/storage/LocalData.h"

#include "battle/entity/BattleContext.h"
#include "battle/hud/DeviceInputView.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchBots.h"
#include "battle/match/MatchSnapshot.h"
#include "battle/player/InputMgr.h"
#include "battle/player/Player.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include "tests/battle/ai/scenario/BotArena.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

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
// `measure` and leaves.
void WithWarmBattle(benchmark::State& state, const std::function<void(GamePlay::World::GameWorld&)>& measure)
{
    LoadTables();
    LocalMatchDef def{
        .match = MatchDefinition::KingOfTheHill, .seed = 7, .levelFolder = DM_CONTENT_LEVELS_DIR};
    def.installers.push_back([](GamePlay::BattleContext& context) { GamePlay::InstallMatchBots(context); });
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
                           window.Present(frame, GamePlay::World::MatchSnapshot::kBackground);
                       }
                   });
    state.counters["heroes"] = 6;
}
BENCHMARK(BM_FrameToScreen)
    ->Name("BM_FrameToScreen/KingOfTheHill6Heroes")
    ->Args({1280, 720})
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
