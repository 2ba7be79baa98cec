// One logic step of six heroes in a ring throwing at the ring's centre as often as their cooldown lets
// them, with homing on: discs fly out, home on the heroes across, hit them, bounce, return and are
// caught, so the pool, the flight, the sweep, the homing query and the hits all run every step.
#include "battle/player/Player.h"
#include "battle/player/ProjectilePool.h"

#include <cmath>

#include "ArenaSteps.h"

namespace
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using hero_scenario::HeroArena;

constexpr int kHeroes = 6;

FixedVector2 RingPoint(int hero, double radius)
{
    const double a = 6.283185307179586 * hero / kHeroes;
    return {Fixed::FromDouble(radius * std::cos(a)), Fixed::FromDouble(radius * std::sin(a))};
}

void BM_DiscStep(benchmark::State& state)
{
    hero_bench::LoadOnce();
    const bool returning = state.range(0) != 0;
    HeroArena arena({.seed = 7,
                     .heroes = kHeroes,
                     .propertys = {{PropertyType::discHoming, 1.0f}, {PropertyType::hp, 1.0e6f}},
                     .combat = true});
    arena.Context().Slot<GamePlay::PlayerEffects>().effects = nullptr;
    for (int i = 0; i < kHeroes; ++i)
    {
        arena.Place(i, RingPoint(i, 6));
        if (returning)
        {
            arena.Skills(i).Give(PowerupType::DiscReturn);
        }
        // Aimed a little off the centre, so the discs home on the heroes across the ring.
        const FixedVector2 aim = (RingPoint(i + 2, 2) - RingPoint(i, 6)).Normalized();
        arena.Script(i,
                     [aim](std::int32_t)
                     {
                         GamePlay::InputData d;
                         d.inputThrow = true;
                         d.ts_throw(aim);
                         return d;
                     });
    }
    hero_bench::MeasureSteps(state, arena);
    const auto& pool = arena.Context().Slot<GamePlay::ProjectilePool>();
    state.counters["discs_made"] = pool.CountSpawned("PlayerDisc") + pool.CountIdle("PlayerDisc");
}
BENCHMARK(BM_DiscStep)->ArgName("returning")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
