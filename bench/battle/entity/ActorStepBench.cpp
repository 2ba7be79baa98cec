// One logic step of a small arena: 8 actors with timers, cooldowns and events among 40 obstacles.
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleUtil.h"

#include "tests/tables/support/TablePeers.h"

#include "generated/tables/ConstCfg.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "bench/core/events/CountingAllocator.h"

namespace
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using namespace dm::engine::physics;

// The two counts are raised by the loop timer and the hit handler that ArenaBench sets up, which
// gives both callbacks a small, real effect.
class BenchActor : public GamePlay::Actor
{
public:
    int ticks = 0;
    int hits = 0;
};

// Answers the actors' questions with the least possible work. Players and monsters are the same
// list, so both kinds of aim search look through the same eight actors. The pointers are borrowed
// from ArenaBench::actors.
class Services : public GamePlay::IBattleServices
{
public:
    GamePlay::Actor* GetPlayer(std::int64_t) override { return nullptr; }
    void ReturnBlood(GamePlay::Actor&, Fixed, std::int64_t) override {}
    bool AreOpponents(const GamePlay::Actor&) override { return false; }
    void RegisterFrame(int, std::function<void()>) override {}
    std::vector<GamePlay::Actor*> fighters;
    const std::vector<GamePlay::Actor*>* GetPlayers() override { return &fighters; }
    const std::vector<GamePlay::Actor*>* GetMonsters() override { return &fighters; }
};

// The context holds pointers to physics and services, and its lookup captures this, so an arena
// must stay where it was built. The world is declared before physics, which is constructed from
// it.
struct ArenaBench
{
    PhysicsWorld world;
    FixedPhysics physics{world};
    Services services;
    GamePlay::ActorContext context;
    std::map<ColliderHandle, GamePlay::CollisionBehaviour*> owners;
    std::vector<std::unique_ptr<BenchActor>> actors;
    std::int64_t frame = 0;

    ArenaBench()
    {
        context.physics = &physics;
        // Masks hold one bit per layer number: 1u << 1 matches the posts, added with layer 1, and
        // 1u << 2 the actors, added with layer 2.
        context.obstacleLayer = 1u << 1;
        context.actorLayer = 1u << 2;
        context.services = &services;
        // Only actors are entered in owners, so a post's collider gives null.
        context.behaviourOf = [this](ColliderHandle c) -> GamePlay::CollisionBehaviour*
        {
            auto it = owners.find(c);
            return it == owners.end() ? nullptr : it->second;
        };
        // The context is shared by all actors through a static, so it is set before the first one
        // is made and one arena at a time can use it.
        GamePlay::Actor::SetContext(&context);
        // 40 posts on a grid, 3 units apart.
        for (int i = 0; i < 40; ++i)
        {
            // Eight columns by five rows centred on the origin: post 0 is at (-10.5, -6) and post
            // 39 at (10.5, 6).
            const BodyHandle body = world.CreateBody({.position = {static_cast<float>(i % 8) * 3.0f - 10.5f,
                                                                   static_cast<float>(i / 8) * 3.0f - 6.0f}});
            world.AddCollider(body, {.shape = ShapeKind::Box, .size = {1.0f, 1.0f}, .layer = 1});
        }
        for (int i = 0; i < 8; ++i)
        {
            auto a = std::make_unique<BenchActor>();
            // Actor i starts half a unit right of and above the centre of a post in the middle
            // row: actor 0 at (-10, 0.5) beside the post at (-10.5, 0). Obstacles are therefore in
            // play from the first step.
            const FixedVector2 at{Fixed::FromRatio(i * 3 - 10, 1), Fixed::FromRatio(1, 2)};
            // Kinematic, because the actor's own logic decides the position and Step copies it to
            // the body.
            const BodyHandle body = world.CreateBody({.type = BodyType::Kinematic, .position = at.ToFloat()});
            a->physicsCollider =
                world.AddCollider(body, {.shape = ShapeKind::Circle, .radius = 0.5f, .layer = 2});
            a->physicsColliderRadius(Fixed::Half());
            a->speedLimit(Fixed::FromInt(8));
            a->property = std::make_unique<GamePlay::Property>();
            a->property->Set(PropertyType::hp, Fixed::FromInt(100));
            a->TS_Position(at);
            a->guid = i + 1;
            a->Init();
            a->Reset();
            a->actorState = GamePlay::StateType::None;
            BenchActor* raw = a.get();
            // The callbacks keep the raw pointer. It stays good when the unique_ptr is moved into
            // actors, as the object itself does not move.
            a->timer()->AddLoopTimer(Fixed::FromFloat(0.1f),
                                     Quillmere::Core::Action::From(raw, [raw] { ++raw->ticks; }));
            a->Register("AbilityTriggerType.OnHit", GamePlay::EventMgr::Handler::From(
                                                        raw, [raw](GamePlay::EEventData*) { ++raw->hits; }));
            owners[a->physicsCollider] = raw;
            services.fighters.push_back(raw);
            actors.push_back(std::move(a));
        }
        world.SyncTransforms();
    }

    // Actors are disposed of while the context is still set; only then is the static cleared, so
    // it does not point at a dead arena.
    ~ArenaBench()
    {
        for (auto& a : actors)
        {
            a->Dispose();
        }
        GamePlay::Actor::SetContext(nullptr);
    }

    // Three passes in a fixed order: every actor simulates, then every new position is written to
    // its body, then the physics world steps or merely takes over the poses.
    void Step(bool stepPhysics = true)
    {
        ++frame;
        const Fixed dt = context.fixedTime;
        // Runs from the last actor to the first. The test compares before it decrements, so the
        // unsigned index ends the loop at 0 without wrapping into the body.
        for (std::size_t i = actors.size(); i-- > 0;)
        {
            // Adding the index makes neighbours head different ways: up to frame 29 actor 3 has
            // phase 3 and goes down, and at frame 30 it has (1 + 3) % 4 = 0 and goes right. The
            // pattern repeats after 120 frames.
            BenchActor& a = *actors[i];
            // Each actor turns a quarter every 30 frames.
            const int phase = static_cast<int>((frame / 30 + static_cast<std::int64_t>(i)) % 4);
            // Above the speedLimit of 8 given to each actor, and set afresh every frame.
            const Fixed s = Fixed::FromInt(12);
            const FixedVector2 dirs[] = {
                {s, Fixed::Zero()}, {Fixed::Zero(), s}, {-s, Fixed::Zero()}, {Fixed::Zero(), -s}};
            a.velocity = dirs[phase];
            // Added again as soon as the last one has run out, so cooldowns keep starting and
            // ending throughout the run.
            if (!a.cooldownComp()->InCooling(GamePlay::CooldownType::DASH))
            {
                a.cooldownComp()->AddCooldown(GamePlay::CooldownType::DASH, Fixed::Half(), 1.0f, true, {});
            }
            // Each actor sends the event to itself, with its own guid as the target, and its
            // handler raises hits.
            a.Send("AbilityTriggerType.OnHit", a.guid, GamePlay::DamegeSource::disc,
                   GamePlay::DamageType::DefaultDamage, Fixed::One());
            a.Simulate(dt);
        }
        for (auto& a : actors)
        {
            physics.SetTransform(world.BodyOf(a->physicsCollider), a->TS_Position(), Fixed::Zero());
        }
        if (stepPhysics)
        {
            world.Step(dt.ToFloat());
        }
        else
        {
            world.SyncTransforms();
        }
    }
};

// Argument 1: with the physics engine's own step; 0: the bodies only take the new poses.
void BM_ArenaLogicStep(benchmark::State& state)
{
    const bool stepPhysics = state.range(0) != 0;
    ArenaBench arena;
    for (int i = 0; i < 300; ++i)
    {
        arena.Step(stepPhysics);  // warm the pools and the physics
    }
    const std::int64_t before = dm::bench::AllocationCount();
    std::int64_t steps = 0;
    for (auto _ : state)
    {
        arena.Step(stepPhysics);
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(dm::bench::AllocationCount() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_ArenaLogicStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The entity side alone (timers, cooldowns, events, drag, casts), without the physics step.
void BM_ActorsOnly(benchmark::State& state)
{
    // The warm-up uses the full Step, but the timed loop calls only Simulate: it sends no hit
    // events, starts no dash cooldowns and writes no poses to the bodies.
    ArenaBench arena;
    for (int i = 0; i < 300; ++i)
    {
        arena.Step();
    }
    const std::int64_t before = dm::bench::AllocationCount();
    std::int64_t steps = 0;
    const Fixed dt = arena.context.fixedTime;
    for (auto _ : state)
    {
        for (std::size_t i = arena.actors.size(); i-- > 0;)
        {
            // Set again before each step, so drag cannot bring the actors to rest. The speed is
            // about 6.7, the root of 36 + 9, which is under the limit of 8.
            arena.actors[i]->velocity = {Fixed::FromInt(6), Fixed::FromInt(3)};
            arena.actors[i]->Simulate(dt);
        }
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(dm::bench::AllocationCount() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_ActorsOnly)->Unit(benchmark::kMicrosecond);

// The aim marker of the local hero, once per input frame: one sight ray per enemy among the posts and
// the ordering of the candidates. Argument 1: heroes; 0: monsters (no rays).
void BM_AutoAim(benchmark::State& state)
{
    const bool players = state.range(0) != 0;
    ArenaBench arena;
    // This changes table values shared by the whole process, so the last line of the benchmark
    // puts the defaults back for whatever runs next.
    ConstCfgTestPeer::Values().EnableAutoThrowAim = true;
    arena.Step();
    // Actor 3 is one of the middle ones, starting at x = -1, so there are candidates on both sides
    // of it.
    const GamePlay::Actor& centre = *arena.actors[3];
    GamePlay::Actor* target = nullptr;
    // Both searches are warmed whichever one is timed, and the same target variable is handed on
    // from call to call.
    for (int i = 0; i < 10; ++i)
    {
        GamePlay::BattleUtil::AutoAimPlayer(centre, 30.0f, target, true);
        GamePlay::BattleUtil::AutoAimMonster(centre, 30.0f, target, true);
    }
    const std::int64_t before = dm::bench::AllocationCount();
    std::int64_t calls = 0;
    for (auto _ : state)
    {
        const bool found = players ? GamePlay::BattleUtil::AutoAimPlayer(centre, 30.0f, target, true)
                                   : GamePlay::BattleUtil::AutoAimMonster(centre, 30.0f, target, true);
        // Keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(found);
        ++calls;
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(dm::bench::AllocationCount() - before) / static_cast<double>(calls);
    ConstCfgTestPeer::Values() = {};
}
BENCHMARK(BM_AutoAim)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
