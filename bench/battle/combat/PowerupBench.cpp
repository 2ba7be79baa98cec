// Six heroes each holding every non-ultimate powerup class of the sample content that stands with the
// others: one iteration is a disc hit, a melee hit and a hit taken by every hero (each heard by all its
// powerups) and one battle step of the six.
#include "tables/blob/TableMgrMain.h"
#include "tables/content/ContentCompiler.h"

#include "battle/combat/CombatServices.h"
#include "battle/combat/powerups/PowerupCatalog.h"
#include "battle/combat/powerups/PowerupsInstall.h"
#include "battle/combat/powerups/SkillMgr.h"
#include "battle/entity/BattleUtil.h"
#include "battle/match/MapObjectsSkillWorld.h"

#include "tests/battle/combat/support/CombatFixture.h"
#include "tests/battle/support/MapObjectsOnlySkillWorld.h"

#include "generated/tables/CfgMgr.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string_view>

#include "bench/core/events/CountingAllocator.h"

namespace
{

using namespace combat_test;

// Compiles the "core" store into memory and loads it from there. The || skips loading when
// compiling failed, and either failure throws, so no benchmark runs on empty tables.
void LoadSampleContent()
{
    std::vector<std::uint8_t> blob;
    const dm::tables::TableStatus status = dm::tables::ContentCompiler::CompileStore(
        *dm::tables::ContentCompiler::FindStore("core"), DM_CONTENT_TABLES_DIR, blob);
    if (!status.ok() || !TableMgrMain::LoadTable(blob).ok())
    {
        throw std::runtime_error("the sample content did not load");
    }
}

// The order of setup matters: the tables come first, then the installers on the arena's battle,
// then the skill list and the catalog, which the loop over the heroes asks about each series.
void BM_PowerupHits(benchmark::State& state)
{
    LoadSampleContent();
    CombatArena arena(9);
    GamePlay::InstallPowerups(arena.battle);
    GamePlay::Testing::InstallMapObjectsSkillWorld(arena.battle);
    GamePlay::CombatServices::Current().presentation = nullptr;  // the test view's log is no product cost
    GamePlay::BattleUtil::SetupSkillList();
    GamePlay::PowerupCatalog::Current().Check();
    std::vector<Hero*> heroes;
    std::size_t held = 0;
    for (int i = 0; i < 6; ++i)
    {
        // Heroes stand 30 units apart and each target 2 units from its hero, so target 0 at x = 2
        // is still 28 units from hero 1.
        Hero& h = arena.Add<Hero>({Fixed::FromInt(i * 30), Fixed::Zero()}, 1000);
        h.property->Set(PropertyType::hp, Fixed::FromInt(1000000));
        h.property->Set(PropertyType::throwDamage, Fixed::FromInt(40));
        h.property->Set(PropertyType::meleeDamage, Fixed::FromInt(30));
        h.HP(Fixed::FromInt(1000000));
        h.record = false;
        // This has to come before the cast below, which needs a manager in skillMrg and throws
        // std::bad_cast if it is of another class.
        GamePlay::AddSkillMgr(h);
        auto& skills = dynamic_cast<GamePlay::SkillMgr&>(*h.skillMrg);
        for (const SkillSeriesCfg* series : CfgMgr::GetSkillSeriesCfgList())
        {
            // Refused gives null for a series that may be used; any other answer leaves the series
            // out, as does the ultimate prefix.
            if (std::string_view(series->type).starts_with("Ultimate_") ||
                GamePlay::PowerupCatalog::Current().Refused(series->ID) != nullptr)
            {
                continue;
            }
            skills.AddSkill(series->ID);
        }
        // Overwritten for each hero, so the counter reports the last one's list. All six go
        // through the same series.
        held = skills.skillsList().size();
        heroes.push_back(&h);
    }
    // A target beside each hero that outlives every hit.
    std::vector<Fighter*> targets;
    for (int i = 0; i < 6; ++i)
    {
        Fighter& t = arena.Add({Fixed::FromInt(i * 30 + 2), Fixed::Zero()}, 1000);
        t.property->Set(PropertyType::hp, Fixed::FromInt(1000000));
        t.HP(Fixed::FromInt(1000000));
        t.record = false;
        targets.push_back(&t);
    }
    arena.Sync();
    state.counters["powerups_per_hero"] = static_cast<double>(held);
    // The events are sent straight to the hero, with no damage formula or TakeDamage call in this
    // loop, so the cost is that of the listeners and the step. Both sides are refilled at once,
    // which keeps hero and target alive however many rounds are run.
    const auto round = [&]
    {
        for (std::size_t i = 0; i < heroes.size(); ++i)
        {
            Hero& h = *heroes[i];
            const std::int64_t target = targets[i]->guid;
            h.Send("AbilityTriggerType.OnHit", target, DamegeSource::disc, DamageType::DefaultDamage,
                   Fixed::One());
            h.Send("AbilityTriggerType.OnHit", target, DamegeSource::melee, DamageType::DefaultDamage,
                   Fixed::One());
            h.Send("AbilityTriggerType.OnBeHit", target, DamegeSource::melee, DamageType::DefaultDamage,
                   Fixed::One());
            h.Simulate(arena.dt);
            h.HP(Fixed::FromInt(1000000));
            targets[i]->HP(Fixed::FromInt(1000000));
        }
        // Once per round, after all six heroes have heard their hits and stepped.
        arena.RunScheduled();
    };
    for (int i = 0; i < 30; ++i)
    {
        round();
    }
    // The 30 rounds above are left out of the count, so first-use allocations do not blur the
    // steady figure.
    const std::int64_t before = dm::bench::AllocationCount();
    std::int64_t rounds = 0;
    for (auto _ : state)
    {
        round();
        ++rounds;
    }
    state.counters["allocs_per_round"] = static_cast<double>(dm::bench::AllocationCount() - before) /
                                         static_cast<double>(rounds > 0 ? rounds : 1);
    // Comes after the counter is worked out, so allocations made while tearing down are not
    // charged to the rounds.
    arena.DisposeAll();
}
BENCHMARK(BM_PowerupHits)->Unit(benchmark::kMicrosecond);

}  // namespace
