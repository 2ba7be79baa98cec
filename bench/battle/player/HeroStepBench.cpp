// One logic step of six scripted heroes on the open arena: each walks a square, dashes, strikes and
// throws on its own rhythm, so the input road, the states, the movement and the contacts all run.
#include "battle/player/Player.h"

#include <functional>

#include "ArenaSteps.h"

namespace
{

using dm::engine::fixmath::Fixed;
using hero_scenario::HeroArena;

GamePlay::InputData Pattern(std::int32_t frame, int hero)
{
    GamePlay::InputData d;
    const int phase = (frame / 20 + hero) % 4;
    const Fixed one = Fixed::One();
    const dm::engine::fixmath::FixedVector2 dirs[] = {{one, {}}, {{}, one}, {-one, {}}, {{}, -one}};
    d.ts_move(dirs[phase]);
    const int beat = (frame + hero * 7) % 45;
    d.dash = beat == 10;
    d.attack = beat == 25;
    d.inputThrow = beat == 35;
    return d;
}

// Six scripted heroes with the real buffs and damage maths, headless: no effects sink (the scenario's
// recording sink would count its own log lines). `keep` filters each frame of the pattern.
void RunSteps(benchmark::State& state, const std::function<void(GamePlay::InputData&)>& keep)
{
    hero_bench::LoadOnce();
    HeroArena arena({.seed = 5, .heroes = 6, .teams = false, .combat = true});
    arena.Context().Slot<GamePlay::PlayerEffects>().effects = nullptr;
    for (int i = 0; i < arena.HeroCount(); ++i)
    {
        arena.Script(i,
                     [i, keep](std::int32_t frame)
                     {
                         GamePlay::InputData d = Pattern(frame, i);
                         keep(d);
                         return d;
                     });
    }
    hero_bench::MeasureSteps(state, arena);
}

void BM_HeroStep(benchmark::State& state)
{
    RunSteps(state, [](GamePlay::InputData&) {});
}
BENCHMARK(BM_HeroStep)->Name("BM_HeroStep/SixScriptedHeroes")->Unit(benchmark::kMicrosecond);

// Only some of the actions (bits: 1 dash, 2 strike, 4 throw, 8 walk), to see where a cost comes from.
void BM_HeroStepParts(benchmark::State& state)
{
    const int mask = static_cast<int>(state.range(0));
    RunSteps(state,
             [mask](GamePlay::InputData& d)
             {
                 d.dash = d.dash && (mask & 1) != 0;
                 d.attack = d.attack && (mask & 2) != 0;
                 d.inputThrow = d.inputThrow && (mask & 4) != 0;
                 if ((mask & 8) == 0)
                 {
                     d.ts_move({});
                 }
             });
}
BENCHMARK(BM_HeroStepParts)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
