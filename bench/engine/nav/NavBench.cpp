/*
 * Times the three costs of grid navigation: a path search across an arena with its modifiers, a
 * scan of the whole graph, and an update of a small area. The Arena constructor places the
 * obstacles, adds the graph and scans it, so a search finds a ready graph. The benchmarks then
 * work on that one arena, built outside the timed loop.
 */
#include "engine/nav/NavWorld.h"
#include "engine/nav/PathModifiers.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace
{

using namespace dm::engine;
using nav::FloatVector2;

// Used both as the colliders' layer and, shifted to 1 << 8, as the graph's obstacle mask; the two
// must agree or the scan would not look for the boxes.
constexpr int kObstacleLayer = 8;
constexpr float kNodeSize = 0.5f;

// An arena of n x n nodes (n / 2 units a side) with a seeded scatter of box obstacles covering about
// a fifth of it, scanned from the physics world.
struct Arena
{
    explicit Arena(int n)
    {
        const float side = static_cast<float>(n) * kNodeSize;
        std::mt19937 rng(7);
        // Keeps box centres 2 units from the edges. A box 2.5 units wide reaches 1.25 from its
        // centre, so the corners where the path starts and ends stay open.
        std::uniform_real_distribution<float> where(2.0f, side - 2.0f);
        std::uniform_real_distribution<float> extent(0.5f, 2.5f);
        // Grows with the area: 26 boxes for n = 40 and 666 for n = 200.
        const int boxes = n * n / 60;
        for (int i = 0; i < boxes; ++i)
        {
            const physics::BodyHandle body = physics.CreateBody({.position = {where(rng), where(rng)}});
            physics.AddCollider(body, {.shape = physics::ShapeKind::Box,
                                       .size = {extent(rng), extent(rng)},
                                       .layer = kObstacleLayer});
        }
        graph = world.AddGridGraph({.name = "main",
                                    .width = n,
                                    .depth = n,
                                    .nodeSize = kNodeSize,
                                    .scan = {.obstacleMask = 1u << kObstacleLayer}});
        world.SetPhysics(&physics);
        world.Scan(physics);
        from = {0.25f, 0.25f};
        to = {side - 0.25f, side - 0.25f};
    }

    // Declared before the navigation world, which is given its address, so it is destroyed after
    // it. Copying or moving an Arena would leave that address pointing at the old one.
    physics::PhysicsWorld physics;
    nav::NavWorld world;
    int graph = 0;
    FloatVector2 from;
    FloatVector2 to;
};

void BM_AStarAcrossArena(benchmark::State& state)
{
    Arena arena(static_cast<int>(state.range(0)));
    nav::PathQuery query{.start = arena.from, .end = arena.to};
    query.tagPenalties[1] = 4000;
    nav::Path path;
    nav::EdgeModifier edge;
    nav::SmoothModifier smooth;
    smooth.iterations = 1;
    smooth.maxSegmentLength = 1.0f;
    for (auto _ : state)
    {
        arena.world.Search(query, path);
        // Both modifiers rework the path in place, so the order matters: smoothing runs on what
        // the edge modifier leaves.
        edge.Apply(path, arena.world);
        smooth.Apply(path, arena.world);
        benchmark::DoNotOptimize(path.cost);
    }
    // The query and the graph are the same each time, so checking the last result is enough.
    if (path.IsError())
    {
        state.SkipWithError("no path across the arena");
    }
    state.counters["nodes"] = static_cast<double>(path.nodes.size());
}
BENCHMARK(BM_AStarAcrossArena)->Arg(40)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_GraphScan(benchmark::State& state)
{
    Arena arena(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        arena.world.Scan(arena.physics);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GraphScan)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

// What a moving obstacle asks for each time it moves: a physics re-check over a 4 x 4 unit box.
void BM_GraphRescanArea(benchmark::State& state)
{
    Arena arena(static_cast<int>(state.range(0)));
    const float mid = static_cast<float>(state.range(0)) * kNodeSize * 0.5f;
    for (auto _ : state)
    {
        // Queuing and flushing are timed together, since the flush carries out the queued update.
        // For n = 40 the middle is 10 and the box runs from 8 to 12 on both axes.
        arena.world.QueueGraphUpdate({.bounds = {{mid - 2.0f, mid - 2.0f}, {mid + 2.0f, mid + 2.0f}}});
        arena.world.FlushWork();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GraphRescanArea)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
