// The damage road and the buff step: 1,000 throw and melee hits through the formulas and TakeDamage
// (shields and revenge on), and one battle step of ten fighters carrying 200 buffs between them.
#include "battle/combat/DamageExt.h"
#include "battle/entity/BattleExtension.h"

#include "tests/battle/combat/support/CombatFixture.h"

#include <benchmark/benchmark.h>

#include "bench/core/events/CountingAllocator.h"

namespace
{

using namespace combat_test;
using GamePlay::DamageExt;

// A round is 1,000 hits, taken in turn as 500 throws and 500 melee blows of two strikes each. The
// counters multiply rounds by this number, so they stay per hit if it changes.
constexpr int kHits = 1000;

// Called in setup and again at the end of each round, so damage and spent shield never carry over
// from one round to the next.
void TopUp(Actor& a)
{
    a.HP(Fixed::FromInt(1000000));
    a.shieldAbsorbDamage(Fixed::FromInt(3));
}

void BM_DamageRoad(benchmark::State& state)
{
    CombatArena arena(5);
    std::vector<Hero*> heroes;
    for (int i = 0; i < 6; ++i)
    {
        Hero& h = arena.Add<Hero>({Fixed::FromInt(i * 3), Fixed::Zero()}, 1000);
        h.property->Set(PropertyType::hp, Fixed::FromInt(1000000));
        h.property->Set(PropertyType::throwDamage, Fixed::FromInt(40));
        h.property->Set(PropertyType::meleeDamage, Fixed::FromInt(30));
        h.property->Set(PropertyType::critProb, Fixed::FromRatio(1, 4));
        h.property->Set(PropertyType::critBonusRatio, Fixed::Half());
        h.property->Set(PropertyType::throwArmor, Fixed::FromRatio(1, 10));
        h.skill_RevengeBeHitUpRatio = Fixed::FromRatio(1, 5);
        // Everyone faces +y, while the disc of each throw is put one unit below its target, so
        // throws arrive from behind.
        h.RotateSnapTo({Fixed::Zero(), Fixed::One()});
        h.record = false;
        TopUp(h);
        heroes.push_back(&h);
    }
    // One disc serves every throw: the kind set here stays, and the owner and position are
    // overwritten before each use.
    GamePlay::DiscHit disc;
    disc.playerDisc = true;
    disc.discType = GamePlay::DiscType::Multi;
    const auto round = [&]
    {
        for (int i = 0; i < kHits; ++i)
        {
            // Each hero hits the next one in a ring. As six is even, the parity of i is also that
            // of the hero: 0, 2 and 4 only throw, at 1, 3 and 5, which only strike. For i = 5,
            // hero 5 strikes hero 0.
            Hero& attacker = *heroes[static_cast<std::size_t>(i % 6)];
            Hero& target = *heroes[static_cast<std::size_t>((i + 1) % 6)];
            // Left unset here, because the damage formulas fill it in before it is read.
            DamageType type;
            if (i % 2 == 0)
            {
                disc.owner = &attacker;
                disc.position = {target.position().x, target.position().y - 1.0f};
                const Fixed d = DamageExt::CalculateThrowDamage(disc, target, type);
                DamageExt::TakeDamage(&target, d, type, DamegeSource::disc, attacker.guid, false);
            }
            else
            {
                // The list is moved into TakeDamage below, so each melee hit has to take a new
                // one.
                auto list = GamePlay::DamageData2::GetObj();
                for (int strike = 0; strike < 2; ++strike)
                {
                    const Fixed d = DamageExt::CalculateMeleeDamage(attacker, target, type);
                    // Both strikes go in as MultipleMelee; of the type the formula gave, only
                    // whether it was a freeze is kept, as the flag.
                    list->AddDamage(d, DamageType::MultipleMelee, type == DamageType::FreezeDamage);
                }
                DamageExt::TakeDamage(&target, std::move(list), DamegeSource::melee, attacker.guid);
            }
        }
        for (Hero* h : heroes)
        {
            TopUp(*h);
        }
    };
    round();  // warm the pools
    round();
    // Read after setup and the two warm rounds, so that their allocations stay out of the result.
    const std::int64_t before = dm::bench::AllocationCount();
    std::int64_t rounds = 0;
    for (auto _ : state)
    {
        round();
        ++rounds;
    }
    const double hits = static_cast<double>(rounds) * kHits;
    // A rate is hits divided by time, and the invert flag turns it into time per hit: 10 rounds in
    // 2 ms are 10,000 hits, so 200 ns each. The value is in seconds and the library prints the
    // prefix.
    state.counters["ns_per_damage"] =
        benchmark::Counter(hits, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_damage"] =
        static_cast<double>(dm::bench::AllocationCount() - before) / (hits > 0 ? hits : 1.0);
}
BENCHMARK(BM_DamageRoad)->Unit(benchmark::kMicrosecond);

// One iteration is one step of the ten fighters. Twenty kinds that may stand together on one actor, endless,
// in an order the exclusion rules accept.
const std::vector<BuffType> kKinds = {
    BuffType::Slide,      BuffType::Slime,        BuffType::OnFire,      BuffType::Toxic,
    BuffType::Stun,       BuffType::Rage,         BuffType::Stealth,     BuffType::JumpDamageUp,
    BuffType::MoveRate,   BuffType::Pushback,     BuffType::Movement,    BuffType::Enwind,
    BuffType::Ghost,      BuffType::DamageDeepen, BuffType::Weak,        BuffType::Revenge,
    BuffType::FeignDeath, BuffType::Invlunerable, BuffType::Unstoppable, BuffType::Drill,
};

void BM_BuffStep(benchmark::State& state)
{
    CombatArena arena(6);
    std::vector<Actor*> fighters;
    for (int i = 0; i < 10; ++i)
    {
        // The casts give both branches of the conditional one type. Actors 0 to 5 are heroes on
        // the line y = 0, and 6 to 9 are plain fighters at y = 8.
        Actor& a =
            i < 6 ? static_cast<Actor&>(arena.Add<Hero>({Fixed::FromInt(i * 4), Fixed::Zero()}, 1000))
                  : static_cast<Actor&>(arena.Add<Fighter>({Fixed::FromInt(i * 4), Fixed::FromInt(8)}, 1000));
        a.property->Set(PropertyType::hp, Fixed::FromInt(1000000));
        a.HP(Fixed::FromInt(1000000));
        // The reference cast throws std::bad_cast if an actor is no Fighter, so a wrong kind stops
        // the run.
        dynamic_cast<Fighter&>(a).record = false;
        for (const BuffType kind : kKinds)
        {
            // Built anew for each buff, because AddBuff is given it by move.
            GamePlay::BuffParam numbers{{{Fixed::One(), Fixed::Zero()}}, {Fixed::One(), Fixed::Half()}};
            arena.Buffs(a).AddBuff(kind, Fixed::Zero(), nullptr, 0, std::move(numbers));
        }
        fighters.push_back(&a);
    }
    // Counted from the actors' own lists, not as 10 times 20, so a buff that was turned down shows
    // as a counter below 200.
    std::size_t active = 0;
    for (Actor* a : fighters)
    {
        active += arena.Buffs(*a).buffList().size();
    }
    state.counters["buffs"] = static_cast<double>(active);
    // Health is refilled after each actor's step, so buffs that hurt cannot wear a fighter down
    // over a long run. Scheduled work runs once, after all ten have stepped.
    const auto step = [&]
    {
        for (Actor* a : fighters)
        {
            a->Simulate(arena.dt);
            a->HP(Fixed::FromInt(1000000));
        }
        arena.RunScheduled();
    };
    for (int i = 0; i < 30; ++i)
    {
        step();
    }
    const std::int64_t before = dm::bench::AllocationCount();
    std::int64_t steps = 0;
    for (auto _ : state)
    {
        step();
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(dm::bench::AllocationCount() - before) /
                                        static_cast<double>(steps > 0 ? steps : 1);
}
BENCHMARK(BM_BuffStep)->Unit(benchmark::kMicrosecond);

}  // namespace
