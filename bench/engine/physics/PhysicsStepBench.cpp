/*
 * Times a physics step whose movers follow curves computed from the frame number, so the load does
 * not depend on earlier results. The Arena constructor creates all bodies and keeps handles only
 * for those that move. Each iteration moves them, steps the world and then queries it, so the
 * queries see the new positions. Argument 0 leaves the queries out and 1 runs them; the difference
 * is their cost.
 */
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

// A battle-sized arena: 6 heroes, 40 obstacles, 30 projectiles and 200 hazard cells as sensors on a
// 20 × 10 grid. One iteration is one logic step: every mover is placed anew, the world is stepped,
// and the step's typical queries run (20 circle casts, 20 overlaps, 10 raycasts).

namespace
{

using namespace dm::engine::physics;

constexpr int kObstacle = 8;
constexpr int kActor = 9;
constexpr int kProjectile = 10;
constexpr int kHazard = 11;
// Bits 8 and 9, or 768: casts and overlaps with this mask pass over projectiles and hazard cells.
constexpr LayerMask kBlocking = (LayerMask{1} << kObstacle) | (LayerMask{1} << kActor);
constexpr float kStep = 1.0f / 15.0f;

struct Arena
{
    PhysicsWorld world;
    std::vector<BodyHandle> heroes;
    std::vector<BodyHandle> projectiles;

    Arena()
    {
        for (int i = 0; i < 200; ++i)
        {
            // Cell centres run from (-9.5, -4.5) to (9.5, 4.5), so the unit boxes tile the grid
            // around the origin.
            const BodyHandle cell = world.CreateBody(
                {.position = {static_cast<float>(i % 20) - 9.5f, static_cast<float>(i / 20) - 4.5f}});
            world.AddCollider(cell,
                              {.shape = ShapeKind::Box, .size = {1, 1}, .layer = kHazard, .isTrigger = true});
        }
        for (int i = 0; i < 40; ++i)
        {
            // Multiplying by 7 and 3 scatters the rocks without random numbers: i = 1 lands at
            // (-3.75, -2.25) after the scaling by 1.5. Positions repeat after 20, so rocks i and i
            // + 20 share a centre but are turned differently.
            const float x = static_cast<float>((i * 7) % 20) - 9.5f;
            const float y = static_cast<float>((i * 3) % 10) - 4.5f;
            const BodyHandle rock = world.CreateBody({.position = {x * 1.5f, y * 1.5f}});
            world.AddCollider(rock, {.shape = ShapeKind::Box,
                                     .size = {0.8f, 0.8f},
                                     .angleDegrees = 15.0f * static_cast<float>(i),
                                     .layer = kObstacle});
        }
        for (int i = 0; i < 6; ++i)
        {
            // Kinematic because Move places these bodies itself. They get no position here, so
            // Move must run before the first step.
            const BodyHandle hero = world.CreateBody({.type = BodyType::Kinematic});
            world.AddCollider(hero, {.shape = ShapeKind::Circle, .radius = 0.5f, .layer = kActor});
            heroes.push_back(hero);
        }
        for (int i = 0; i < 30; ++i)
        {
            const BodyHandle disc = world.CreateBody({.type = BodyType::Kinematic});
            world.AddCollider(
                disc, {.shape = ShapeKind::Circle, .radius = 0.2f, .layer = kProjectile, .isTrigger = true});
            projectiles.push_back(disc);
        }
    }

    void Move(int frame)
    {
        const float t = static_cast<float>(frame) * kStep;
        for (std::size_t i = 0; i < heroes.size(); ++i)
        {
            // Heroes circle on one ellipse, each a radian ahead of the one before.
            const float a = t * 0.7f + static_cast<float>(i);
            world.SetTransform(heroes[i], {8.0f * std::cos(a), 4.0f * std::sin(a)}, 0.0f);
        }
        for (std::size_t i = 0; i < projectiles.size(); ++i)
        {
            // Three times the heroes' angular speed, and y runs at 1.3 times the rate of x, so the
            // discs cross the arena on changing paths instead of repeating one ellipse.
            const float a = t * 2.1f + static_cast<float>(i) * 0.4f;
            world.SetTransform(projectiles[i], {9.0f * std::cos(a), 4.5f * std::sin(a * 1.3f)}, 0.0f);
        }
    }
};

void BM_PhysicsStep_BattleArena(benchmark::State& state)
{
    Arena arena;
    // Fixed result buffers, reused by every query, so one call can hand back at most 16 entries.
    std::array<ColliderHandle, 16> overlaps{};
    std::array<CastHit, 16> hits{};
    int frame = 0;
    for (auto _ : state)
    {
        arena.Move(frame++);
        arena.world.Step(kStep);
        const bool queries = state.range(0) != 0;
        for (int q = 0; queries && q < 20; ++q)
        {
            // Spreads 20 queries over the six heroes: the first two get four each, the others
            // three. The 6 must not exceed the number of heroes created.
            const FloatVector2 from = arena.world.Position(arena.heroes[static_cast<std::size_t>(q % 6)]);
            // Cosine and sine of one angle give a unit vector, so the cast lengths are in world
            // units.
            const FloatVector2 dir{std::cos(static_cast<float>(q)), std::sin(static_cast<float>(q))};
            benchmark::DoNotOptimize(arena.world.CircleCastAll(from, 0.5f, dir, 0.6f, kBlocking, hits));
            benchmark::DoNotOptimize(arena.world.OverlapCircle(from, 0.49f, kBlocking, overlaps));
            if (q < 10)
            {
                benchmark::DoNotOptimize(arena.world.Raycast(from, dir, 6.0f, LayerMask{1} << kObstacle));
            }
        }
    }
}

}  // namespace

BENCHMARK(BM_PhysicsStep_BattleArena)->Arg(0)->Arg(1)->ArgName("queries")->Unit(benchmark::kMicrosecond);
