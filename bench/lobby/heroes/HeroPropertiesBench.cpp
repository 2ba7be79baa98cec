// The hero property sets at the size of a full roster: 30 heroes at level 9 of 10, six skills in three
// series each, 20 treasure entries, twelve worn parts of three entries and ten plan entries.
#include "core/pools/ResourceGCManager.h"

#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/heroes/HeroFixture.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "bench/core/events/CountingAllocator.h"

namespace
{

using namespace dm::tests::heroes;
using Quillmere::UI::ILHeroNeighbours;

constexpr int kHeroes = 30;
// Level rows per hero. The roster owns level kLevels - 1, so the next-level set still has a row to
// read.
constexpr int kLevels = 10;

// Builds the rows as JSON and returns one JSON text per table name. Ids are computed from the hero
// number, so a skill, series or level row can be found again without a lookup, and no id repeats
// within its table.
std::map<std::string, std::string> Tables()
{
    nlohmann::json heroes = nlohmann::json::array();
    nlohmann::json levels = nlohmann::json::array();
    nlohmann::json powerups = nlohmann::json::array();
    nlohmann::json series = nlohmann::json::array();
    for (int h = 1; h <= kHeroes; ++h)
    {
        std::vector<int> skills;
        for (int s = 0; s < 3; ++s)
        {
            // Two consecutive skill ids per series: hero 2 has 201 and 202, then 203 and 204, then
            // 205 and 206. Its series rows are 20, 21 and 22.
            const int first = h * 100 + s * 2 + 1;
            series.push_back({{"ID", h * 10 + s}, {"skillIDs", {first, first + 1}}, {"enable", true}});
            for (int p : {first, first + 1})
            {
                skills.push_back(p);
                // The second entry's property alternates with the series: s = 0 gives {2, 300, 1},
                // s = 1 gives {35, 600, 1} and s = 2 gives {2, 900, 1}.
                powerups.push_back(
                    {{"ID", p}, {"attribute", {{36, 5 + s, 0}, {2 + 33 * (s % 2), 300 * (s + 1), 1}}}});
            }
        }
        heroes.push_back({{"ID", h},
                          {"enable", true},
                          {"skill", skills},
                          {"openSkillLevel", {1, 2, 3, 4, 5, 6}},
                          {"properties", {{2, 1000 + h}, {35, 50}, {36, 60}, {17, 5}}},
                          {"power_atk_range_arg", 2.0},
                          {"power_atk_melee_arg", 3.0},
                          {"power_hp_range_arg", 0.5},
                          {"power_hp_melee_arg", 0.25}});
        for (int lv = 1; lv <= kLevels; ++lv)
        {
            // Hero 3 at level 9 is row 309. Roster builds its level ids by the same formula, so
            // the two must change together.
            levels.push_back(
                {{"ID", h * 100 + lv}, {"heroId", h}, {"lv", lv}, {"properties", {{2, 10}, {36, 1}}}});
        }
    }
    return {{"Const", R"([{"ID": 1, "property_cal_abs": 1, "property_cal_ini_percent": 2,
                          "property_cal_final_percent": 3}])"},
            {"Properties", R"([{"ID": 2}, {"ID": 17}, {"ID": 35}, {"ID": 36}])"},
            {"Character", heroes.dump()},
            {"CharacterLv", levels.dump()},
            {"Powerup", powerups.dump()},
            {"SkillSeries", series.dump()}};
}

/// The tables loaded, the roster owned at level 9, the neighbours filled; `parts` parts spread over the
/// six seats (two of each seat worn).
class Roster
{
public:
    // Loads the tables before anything reads them, binds the neighbours before the systems start,
    // and hands over the heroes before filling in treasures and parts. The first twelve parts are
    // also worn, so a smaller count wears fewer.
    explicit Roster(int parts)
    {
        dm::lobby::tables::testing::LoadLobby(
            dm::lobby::tables::testing::Content::Only("hero_bench", Tables()).Compile());
        // A constructor has no benchmark state to report through, so a failed load ends the
        // process.
        if (!ILConstCfg::Init().ok())
        {
            std::abort();
        }
        // Hands out the address of a member, so a Roster must stay where it was built until its
        // destructor unbinds it.
        ILHeroNeighbours::Bind(&neighbours);
        ILPowerupSystem::Instance()->Init();
        ILCharacterSystem::Instance()->Init();
        std::vector<Msg::SubCharacterInfo> owned;
        for (int h = 1; h <= kHeroes; ++h)
        {
            Msg::SubCharacterInfo& info = owned.emplace_back();
            info.SetID(h);
            info.SetModelID(h);
            info.SetLevelId(h * 100 + kLevels - 1);
        }
        ILCharacterSystem::Instance()->ReciveCharacterList(owned, false);
        for (int t = 0; t < 20; ++t)
        {
            // The property alternates between 2 and 36 while the second number runs through 1, 2
            // and 3, the calculation kinds in the Const row: t = 4 gives {2, 2, 44}.
            neighbours.treasures.push_back({t % 2 == 0 ? 2 : 36, 1 + t % 3, 40 + t});
        }
        for (int p = 0; p < parts; ++p)
        {
            // Seats run 1 to 6 and start again, so p = 0 to 11 covers each seat twice. Part p = 8
            // sits in seat 3 with the values 4, 28 and 150.
            const std::int32_t seat = 1 + p % 6;
            ILPropertyEntries entries{{36, kAbs, 3 + p % 7}, {2, kAbs, 20 + p % 11}, {35, kFinal, 150}};
            if (p < 12)
            {
                // The entries are copied here first, because AddPart below takes them by move.
                neighbours.worn.insert(neighbours.worn.end(), entries.begin(), entries.end());
            }
            neighbours.AddPart(p + 1, seat, std::move(entries), p % 5);
        }
        for (int t = 0; t < 10; ++t)
        {
            neighbours.treasuresPve.push_back({t % 2 == 0 ? 35 : 17, 1 + t % 3, 25 + t});
        }
    }
    ~Roster()
    {
        // The modules are cleared while the neighbours are still bound; the binding is then
        // dropped before the member it points to is destroyed.
        Quillmere::Core::ResourceGCManager::ClearAllModules();
        ILHeroNeighbours::Bind(nullptr);
    }

    FakeNeighbours neighbours;
};

// Every set of every hero, each after a level change of one seat: PvP, next-level PvP, PvE with the
// power, and the rating of that seat's parts.
void BM_HeroRecompute(benchmark::State& state)
{
    Roster roster(12);
    ILCharacterSystem& system = *ILCharacterSystem::Instance();
    const auto& heroes = system.GetOwnerCharacterList();
    const auto all = [&]
    {
        // Starts at zero in each call, so every pass rates the same seats: the first hero seat 1,
        // the sixth seat 6, the seventh seat 1 again.
        int seat = 0;
        for (ILCharacterData* hero : heroes)
        {
            roster.neighbours.SetCharacterId(hero->id);
            system.CalculateCharacterPvpProperties(*hero);
            system.CalculateCharacterUpLvPvpProperties(*hero);
            system.CalculateCharacterPveProperties(*hero);
            system.CalculateCharacterSlotPartProperties(*hero, 1 + seat++ % 6);
        }
    };
    all();  // every container at its size
    std::int64_t allocations = 0;
    for (auto _ : state)
    {
        // Counted around the recomputation alone, which leaves out the warm-up pass and the
        // benchmark's own bookkeeping.
        const std::int64_t before = dm::bench::AllocationCount();
        all();
        allocations += dm::bench::AllocationCount() - before;
        benchmark::DoNotOptimize(heroes.back()->power);
    }
    state.counters["heroes"] = kHeroes;
    state.counters["allocs_per_iteration"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // A single allocation in the whole run fails the benchmark, however small the average per
    // iteration.
    if (allocations != 0)
    {
        state.SkipWithError("a steady-state recomputation allocated");
    }
}
BENCHMARK(BM_HeroRecompute)
    ->Name("BM_HeroRecompute/ThirtyHeroesAfterASeatEvent")
    ->Unit(benchmark::kMicrosecond);

// A selection: the four sets of the new hero, every owned part rated.
void BM_HeroSelection(benchmark::State& state)
{
    // The argument is the number of parts owned. With 200, seats 1 and 2 hold 34 parts each and
    // the other four 33, and twelve are worn.
    Roster roster(static_cast<int>(state.range(0)));
    ILCharacterSystem& system = *ILCharacterSystem::Instance();
    ILCharacterData& hero = *system.GetOwnerCharacterList().front();
    // There is no warm-up pass and no allocation check here, unlike in BM_HeroRecompute, so the
    // first pass may still grow containers.
    for (auto _ : state)
    {
        system.CalculateCharacterPvpProperties(hero);
        system.CalculateCharacterUpLvPvpProperties(hero);
        system.CalculateCharacterPveProperties(hero);
        system.CalculateCharacterAllPartProperties(hero);
        benchmark::DoNotOptimize(hero.power);
    }
}
BENCHMARK(BM_HeroSelection)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
