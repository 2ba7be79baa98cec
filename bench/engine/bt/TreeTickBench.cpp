// Thirty monster-like trees ticking against two heroes: the cost of the runtime per frame (composite
// walks, hooks, shared variables), with stand-in tasks whose own work is a few float operations. A
// warmed-up frame must allocate nothing.
#include "engine/bt/BehaviorTree.h"
#include "engine/bt/NodeRegistry.h"
#include "engine/bt/TreeLoader.h"
#include "engine/fixmath/EngineRandom.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bench/core/events/CountingAllocator.h"

namespace
{

using namespace dm::engine::bt;

struct Arena;

// The state the tasks of one tree share through Tree().Owner<Monster>(). WithinDistance and Patrol
// write the target, Seek moves the position toward it, and CastAbility counts down castLeft.
struct Monster
{
    Arena* arena = nullptr;
    Vector3 position;
    Vector3 target;
    int castLeft = 0;
};

struct Arena
{
    std::array<Vector3, 2> heroes{{{3, 0, 0}, {-6, 2, 0}}};
    // One generator serves all the trees, so the order in which they tick decides which tree gets
    // which draw. The fixed seed starts every run at the same point.
    dm::engine::fixmath::EngineRandom random{7};
};

// Leaves out the square root, so callers must compare with a squared radius: points (3, 4, 0)
// apart give 25, to be held against 5 * 5.
float SqrDistance(Vector3 a, Vector3 b)
{
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    const float z = a.z - b.z;
    return x * x + y * y + z * z;
}

class WithinDistance : public Conditional
{
public:
    SharedFloat magnitude{5};

    // The name given here is the key used under "fields" in the tree's JSON, so the two spellings
    // must agree.
    static void Describe(FieldTable<WithinDistance>& t) { t.Add("magnitude", &WithinDistance::magnitude); }
    TaskStatus OnUpdate() override
    {
        Monster& m = *Tree().Owner<Monster>();
        const float sqr = magnitude.Value() * magnitude.Value();
        for (const Vector3& hero : m.arena->heroes)
        {
            // The first hero in array order that is in range wins, not the nearest. The test is
            // strict, so a hero exactly on the radius does not count, and on failure the old
            // target stays.
            if (SqrDistance(hero, m.position) < sqr)
            {
                m.target = hero;
                return TaskStatus::Success;
            }
        }
        return TaskStatus::Failure;
    }
};

class Chance : public Conditional
{
public:
    SharedFloat probability{50};

    static void Describe(FieldTable<Chance>& t) { t.Add("probability", &Chance::probability); }
    TaskStatus OnUpdate() override
    {
        Monster& m = *Tree().Owner<Monster>();
        // The probability is in percent, and each update takes a new draw from the shared
        // generator.
        return m.arena->random.ChancePercent(probability.Value()) ? TaskStatus::Success : TaskStatus::Failure;
    }
};

class CastAbility : public Action
{
public:
    SharedString abilityName;
    SharedInt64 stamp;

    static void Describe(FieldTable<CastAbility>& t)
    {
        t.Add("abilityName", &CastAbility::abilityName);
        t.Add("stamp", &CastAbility::stamp);
    }
    void OnStart() override { Tree().Owner<Monster>()->castLeft = 10; }
    TaskStatus OnUpdate() override
    {
        Monster& m = *Tree().Owner<Monster>();
        // In the bench tree this field is bound to the LastCast variable, so each casting tick
        // also pays for a shared variable's read and write.
        stamp.SetValue(stamp.Value() + 1);
        // Decrements before it tests: from the 10 set in OnStart, nine updates return Running and
        // the tenth returns Success.
        return --m.castLeft > 0 ? TaskStatus::Running : TaskStatus::Success;
    }
};

// Walks toward the target, or sideways when there is none.
class Seek : public Action
{
public:
    SharedFloat speed{3};

    static void Describe(FieldTable<Seek>& t) { t.Add("speed", &Seek::speed); }
    TaskStatus OnUpdate() override
    {
        Monster& m = *Tree().Owner<Monster>();
        const float step = speed.Value() * Tree().DeltaTime();
        // Only x changes. At the tree's speed of 4 and a frame of 1/30 s, one step is about 0.133
        // units.
        m.position.x += m.target.x > m.position.x ? step : -step;
        return SqrDistance(m.position, m.target) < 1.0f ? TaskStatus::Success : TaskStatus::Running;
    }
};

class Patrol : public Action
{
public:
    std::vector<Vector3> waypoints;
    std::int32_t index = 0;

    static void Describe(FieldTable<Patrol>& t) { t.Add("waypoints", &Patrol::waypoints); }
    TaskStatus OnUpdate() override
    {
        Monster& m = *Tree().Owner<Monster>();
        if (!waypoints.empty())
        {
            // Advances before use, so with four waypoints the targets come in the order 1, 2, 3,
            // 0. The modulo needs the check for an empty list above it.
            index = (index + 1) % static_cast<std::int32_t>(waypoints.size());
            m.target = waypoints[static_cast<std::size_t>(index)];
        }
        // Patrolling has no end of its own; the task stays Running for as long as its parent lets
        // it.
        return TaskStatus::Running;
    }
};

// Three branches in falling priority. Attack needs a hero within VisualRange, then passes the
// inverted 20 percent chance about 80 percent of the time, then casts for ten ticks. Chase starts
// on a 30 percent chance. If both fail, the monster patrols while a repeated distance check runs
// beside it. The "Bench." names must match those in MakeRegistry.
constexpr const char* kMonsterTree = R"({
  "variables": {
    "VisualRange": {"type": "float", "value": 6},
    "LastCast": {"type": "int64"},
    "Skill": {"type": "string", "value": "Slash"}
  },
  "root": {"type": "Selector", "children": [
    {"type": "Sequence", "name": "attack", "children": [
      {"type": "Bench.WithinDistance", "fields": {"magnitude": {"var": "VisualRange"}}},
      {"type": "Inverter", "children": [{"type": "Bench.Chance", "fields": {"probability": 20}}]},
      {"type": "Bench.CastAbility", "fields": {"abilityName": {"var": "Skill"}, "stamp": {"var": "LastCast"}}}]},
    {"type": "Sequence", "name": "chase", "children": [
      {"type": "Bench.Chance", "fields": {"probability": 30}},
      {"type": "Bench.Seek", "fields": {"speed": 4}}]},
    {"type": "Parallel", "children": [
      {"type": "Bench.Patrol", "fields": {"waypoints": [[1, 0, 0], [0, 1, 0], [-1, 0, 0], [0, -1, 0]]}},
      {"type": "Repeat", "fields": {"repeatForever": true}, "children": [
        {"type": "Bench.WithinDistance", "fields": {"magnitude": 2}}]}]}]}
})";

// Adds only the bench's own tasks; the composites and decorators the tree names, such as Selector
// and Repeat, are not registered here.
NodeRegistry MakeRegistry()
{
    NodeRegistry registry;
    registry.Register<WithinDistance>("Bench.WithinDistance");
    registry.Register<Chance>("Bench.Chance");
    registry.Register<CastAbility>("Bench.CastAbility");
    registry.Register<Seek>("Bench.Seek");
    registry.Register<Patrol>("Bench.Patrol");
    return registry;
}

std::shared_ptr<const TreeAsset> LoadMonsterTree(const NodeRegistry& registry)
{
    LoadError error;
    auto asset = TreeLoader(registry).Parse("Designer/BenchMonster", kMonsterTree, error);
    if (!asset)
    {
        // A tree that does not load stops the program, so no benchmark goes on to time a null
        // asset.
        std::abort();
    }
    return asset;
}

void BM_TreeTick(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const NodeRegistry registry = MakeRegistry();
    const auto asset = LoadMonsterTree(registry);
    Arena arena;
    // Sized up front because every tree keeps the address of its monster as owner. Arena and
    // monsters are declared before the trees, so they are also destroyed after them.
    std::vector<Monster> monsters(count);
    std::vector<std::unique_ptr<BehaviorTree>> trees;
    for (std::size_t i = 0; i < count; ++i)
    {
        // Lays the monsters out in rows of ten, one unit apart in x and three in y: number 13
        // stands at (-2, 0, 0).
        monsters[i] = {&arena,
                       {static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10) * 3.0f - 3.0f, 0}};
        auto tree = std::make_unique<BehaviorTree>();
        // Without a restart, a tree whose root completes would have nothing left to run, and the
        // later frames would measure idle trees.
        tree->restartWhenComplete = true;
        tree->SetOwner(&monsters[i]);
        tree->SetExternalBehavior(asset);
        // Replaces the asset's value of 6 with 4, 5 or 6 in turn, so the trees do not all make the
        // same choices. It is set after the asset that declares the variable and before the tree
        // is enabled.
        tree->SetVariable("VisualRange", 4.0f + static_cast<float>(i % 3));
        tree->EnableBehavior();
        trees.push_back(std::move(tree));
    }
    constexpr float kFrame = 1.0f / 30.0f;
    // Ten simulated seconds of warm-up, so that the branches have had time to run and first-use
    // allocations fall before the snapshot.
    for (int frame = 0; frame < 300; ++frame)
    {
        for (auto& tree : trees)
        {
            tree->Tick(kFrame);
        }
    }
    const auto before = dm::bench::AllocationCount();
    for (auto _ : state)
    {
        for (auto& tree : trees)
        {
            tree->Tick(kFrame);
        }
    }
    const auto allocated = dm::bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations()));
    // One iteration ticks every tree once, so the item count is iterations times trees: 1,000
    // iterations of 30 trees are 30,000 ticks.
    state.counters["ns_per_tree"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(monsters.front().position);
}
BENCHMARK(BM_TreeTick)->Arg(30);

// Reading and checking the file, once per monster kind.
void BM_TreeLoad(benchmark::State& state)
{
    const NodeRegistry registry = MakeRegistry();
    const TreeLoader loader(registry);
    for (auto _ : state)
    {
        LoadError error;
        benchmark::DoNotOptimize(loader.Parse("Designer/BenchMonster", kMonsterTree, error));
    }
}
BENCHMARK(BM_TreeLoad);

// Making one monster's tasks and variables from a loaded asset, once per spawn.
void BM_TreeBuild(benchmark::State& state)
{
    const NodeRegistry registry = MakeRegistry();
    const auto asset = LoadMonsterTree(registry);
    for (auto _ : state)
    {
        // Made inside the loop, so the tree's destruction is timed along with its construction. It
        // is never enabled or ticked.
        BehaviorTree tree;
        tree.SetExternalBehavior(asset);
        benchmark::DoNotOptimize(tree.TaskCount());
    }
}
BENCHMARK(BM_TreeBuild);

}  // namespace
