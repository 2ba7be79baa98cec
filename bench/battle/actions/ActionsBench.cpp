// The action handler at work: monsters of a PvE fight raise their spell events against a crowd of
// heroes, and every action goes through the real dispatch, target search and battle services.
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityRunner.h"
#include "battle/ability/Serializer.h"
#include "battle/actions/AbilityActionHander.h"
#include "battle/entity/Actor.h"
#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/DamageMaths.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "bench/core/events/CountingAllocator.h"

namespace
{

using namespace AbilitySystem;
using namespace dm::engine::physics;
using dm::engine::fixmath::Fixed;

// Used both as the layer number of the colliders and, shifted to 1 << 3 = 8, as the mask in the
// actor context. The two must agree for a target search to match the fighters.
constexpr int kActorLayer = 3;

// Actors that take damage and heals without views, buffs or a world.
class Fighter : public GamePlay::Actor
{
};

// One spell of each kind of work: damage over an area, nested actions on each target, a heal of the
// caster, a delayed strike, and an event raised per target.
const char* kSpell = R"({"name": "Storm", "events": [
    {"name": "OnSpellStart", "actions": [
        {"$type": "Damage", "damage": "%meleedamage*0.5",
         "targetSelector": {"$type": "TargetSelectorAreaCircle", "radius": "6"}},
        {"$type": "ActionOnTargets",
         "targetSelector": {"$type": "TargetSelectorAreaSector", "radius": "8", "angle": "120"},
         "actions": [{"$type": "Damage", "damage": "2", "targetSelector": {"$type": "TargetSelectorSingle", "target": "TARGET"}},
                     {"$type": "Charge", "sp": "1", "targetSelector": {"$type": "TargetSelectorSingle", "target": "TARGET"}}]},
        {"$type": "Heal", "hp": "1"},
        {"$type": "DelayedAction", "delay": "0.1", "actions": [{"$type": "Seckill",
         "targetSelector": {"$type": "TargetSelectorAreaRing", "innerRadius": "20", "outerRadius": "21"}}]},
        {"$type": "IsTarget", "onSatisfyCall": "OnAttackHit",
         "targetSelector": {"$type": "TargetSelectorAreaCircle", "radius": "4"}}]},
    {"name": "OnAttackHit", "actions": [{"$type": "Empty"}]}]})";

// Each action of the spell alone, to see where the time goes.
const char* kParts[] = {
    R"({"events": [{"name": "OnSpellStart", "actions": [{"$type": "Damage", "damage": "%meleedamage*0.5",
         "targetSelector": {"$type": "TargetSelectorAreaCircle", "radius": "6"}}]}]})",
    R"({"events": [{"name": "OnSpellStart", "actions": [{"$type": "ActionOnTargets",
         "targetSelector": {"$type": "TargetSelectorAreaSector", "radius": "8", "angle": "120"},
         "actions": [{"$type": "Damage", "damage": "2", "targetSelector": {"$type": "TargetSelectorSingle", "target": "TARGET"}},
                     {"$type": "Charge", "sp": "1", "targetSelector": {"$type": "TargetSelectorSingle", "target": "TARGET"}}]}]}]})",
    R"({"events": [{"name": "OnSpellStart", "actions": [{"$type": "Heal", "hp": "1"}]}]})",
    R"({"events": [{"name": "OnSpellStart", "actions": [{"$type": "DelayedAction", "delay": "0.1", "actions": [{"$type": "Seckill",
         "targetSelector": {"$type": "TargetSelectorAreaRing", "innerRadius": "20", "outerRadius": "21"}}]}]}]})",
    R"({"events": [{"name": "OnSpellStart", "actions": [{"$type": "IsTarget", "onSatisfyCall": "OnAttackHit",
         "targetSelector": {"$type": "TargetSelectorAreaCircle", "radius": "4"}}]}, {"name": "OnAttackHit", "actions": [{"$type": "Empty"}]}]})",
};

// Times raising OnSpellStart on ten casters through the real action handler, and counts heap
// allocations per spell. The argument picks the document: a negative one takes the whole spell, 0
// to 4 index kParts.
void BM_ActionDispatch(benchmark::State& state)
{
    GamePlay::BattleContext battle(5);
    GamePlay::BattleContextScope bound(battle);
    GamePlay::BattleDefine::SetMatch(MatchDefinition::Breakthrough);
    PhysicsWorld world;
    FixedPhysics physics(world);
    GamePlay::ActorContext actors;
    actors.physics = &physics;
    actors.actorLayer = 1u << kActorLayer;
    // Leads from a collider found by the physics back to its fighter. The lambda below holds it by
    // reference, so it has to live as long as the actor context is in use.
    std::map<ColliderHandle, GamePlay::CollisionBehaviour*> owners;
    actors.behaviourOf = [&owners](ColliderHandle c) -> GamePlay::CollisionBehaviour*
    {
        const auto it = owners.find(c);
        // A collider that no fighter registered gives null.
        return it == owners.end() ? nullptr : it->second;
    };
    battle.actorContext = &actors;
    AbilityActionHander::Install(battle);
    // Damage lands on the body alone (no armour, no views).
    battle.Slot<GamePlay::DamageMaths>().takeDamage = [](GamePlay::Actor& target,
                                                         std::span<const GamePlay::DamageData> entries,
                                                         GamePlay::DamegeSource, std::int64_t)
    {
        // Each entry is taken off the hit points directly; the source and the last argument are
        // ignored.
        for (const auto& e : entries)
        {
            target.HP(target.HP() - e.value);
        }
    };

    std::vector<std::unique_ptr<Fighter>> fighters;
    const auto add = [&](float x, float y, GamePlay::TeamType team)
    {
        auto a = std::make_unique<Fighter>();
        const BodyHandle body = world.CreateBody({.type = BodyType::Kinematic, .position = {x, y}});
        a->physicsCollider =
            world.AddCollider(body, {.shape = ShapeKind::Circle, .radius = 0.5f, .layer = kActorLayer});
        // The raw pointer stays good when the unique_ptr is moved into the list at the end, since
        // the fighter itself does not move.
        owners[a->physicsCollider] = a.get();
        a->property = std::make_unique<GamePlay::Property>();
        a->property->Set(PropertyType::hp, Fixed::FromInt(1000000));
        // The fighter is not in the list yet, so the first one gets 1, the second 2, and no two
        // share a guid.
        a->guid = static_cast<std::int64_t>(fighters.size()) + 1;
        a->Team = team;
        // The actor gets the same place as its physics body, so distances measured on either
        // agree.
        a->position({x, y, 0.0f});
        a->Init();
        a->Reset();
        // State, hit flag and hit points are set after Init and Reset, so these values hold
        // whatever those two calls leave behind.
        a->actorState = GamePlay::StateType::None;
        a->canBeDamageHit = true;
        a->HP(Fixed::FromInt(1000000));
        fighters.push_back(std::move(a));
    };
    // Red fills two rows at y = 0 and 2, Blue two rows at y = 4 and 5, shifted right by one: i = 7
    // puts Red at (4, 2) and Blue at (5, 5). The widest distance is about 10.3, so a ring from 20
    // to 21 around any fighter holds nobody, and the delayed strike costs a search without a hit.
    for (int i = 0; i < 10; ++i)
    {
        add(static_cast<float>(i % 5) * 2.0f, static_cast<float>(i / 5) * 2.0f, GamePlay::TeamType::Red);
        add(static_cast<float>(i % 5) * 2.0f + 1.0f, 4.0f + static_cast<float>(i / 5),
            GamePlay::TeamType::Blue);
    }
    // Runs after the last body is placed and before the first round searches for targets.
    world.SyncTransforms();
    std::vector<std::shared_ptr<AbilityRunner>> runners;
    for (const auto& f : fighters)
    {
        // Only the Red side casts, which gives the ten runners that the counters below assume.
        if (f->Team == GamePlay::TeamType::Red)
        {
            auto r = std::make_shared<AbilityRunner>();
            r->Init(f.get(), Serializer::Read<Ability>(state.range(0) < 0 ? kSpell : kParts[state.range(0)]));
            runners.push_back(std::move(r));
        }
    }
    const auto dt = Fixed::FromRaw(286331168);
    const auto round = [&]
    {
        for (auto& r : runners)
        {
            // The event is raised directly instead of through Cast, so no cast time or cooldown
            // stands between two rounds.
            r->TriggerEvent(AbilityEventType::OnSpellStart, nullptr, NamedValueList());
            // The step has the same raw value as in the runner benchmark, which states 15 steps a
            // second. Two steps make about 0.133 seconds, enough to pass the spell's delay of 0.1,
            // where one step of 0.067 would not be.
            r->OnSimulate(dt);
            r->OnSimulate(dt);
        }
    };
    // Runs rounds before the count starts, so memory that is allocated once and then reused does
    // not show up as a cost per spell.
    for (int warm = 0; warm < 50; ++warm)
    {
        round();
    }
    const std::int64_t before = dm::bench::AllocationCount();
    std::int64_t rounds = 0;
    for (auto _ : state)
    {
        round();
        ++rounds;
    }
    // Ten monsters cast one spell each a round.
    state.counters["spells"] =
        benchmark::Counter(static_cast<double>(rounds * 10), benchmark::Counter::kIsRate);
    // Read before the fighters are disposed of, so teardown is not counted. For example, 2,500
    // allocations in 500 rounds give 0.5 per spell. With a part selected, a spell means that one
    // action document.
    state.counters["allocs/spell"] =
        static_cast<double>(dm::bench::AllocationCount() - before) / static_cast<double>(rounds * 10);
    // Disposal happens while the physics world and the battle context still exist, ahead of the
    // destructors at the end of the function.
    for (auto& f : fighters)
    {
        f->Dispose();
    }
}
// -1 is the whole spell; 0 is area damage, 1 nested actions, 2 the heal, 3 the delayed strike and
// 4 the event per target. A new entry in kParts needs its own Arg here.
BENCHMARK(BM_ActionDispatch)->Arg(-1)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
