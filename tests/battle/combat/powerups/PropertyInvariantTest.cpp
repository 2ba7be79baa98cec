// Every powerup class of the sample content, gained at every level with the hero's events and steps
// in between, then disposed: the hero's powerup fields and every layer of its statistics are back
// where they started.
#include "tables/content/ContentCompiler.h"

#include "battle/combat/powerups/PowerupCatalog.h"
#include "battle/combat/powerups/SkillFactory.h"
#include "battle/combat/powerups/SkillMgr.h"
#include "battle/entity/BattleExtension.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "PowerupFixture.h"

using namespace combat_test;
using namespace dm::engine::physics;

namespace
{

using namespace powerup_test;

// Everything a powerup may change on its hero and must give back.
std::string Snapshot(Hero& hero)
{
    std::ostringstream out;
#define DM_SNAPSHOT_FIELD(name, initial) out << #name << "=" << hero.Actor::name.Raw() << "\n";
    DM_ACTOR_SKILL_MODIFIERS(DM_SNAPSHOT_FIELD)
#undef DM_SNAPSHOT_FIELD
    const auto& store = *dynamic_cast<GamePlay::PlayerProperty*>(hero.property.get());
    for (const auto& [type, v] : store.propertiesMap())
    {
        out << "base " << static_cast<int>(type) << "=" << v.Raw() << "\n";
    }
    for (const auto& [type, v] : store.upgrade_propertys)
    {
        out << "upgrade " << static_cast<int>(type) << "=" << v.Raw() << "\n";
    }
    for (const auto& [type, shares] : store.ability_pro)
    {
        for (const auto& [key, v] : shares)
        {
            out << "share " << static_cast<int>(type) << "/" << key << "=" << v.Raw() << "\n";
        }
    }
    for (const auto& [type, v] : store.aiPropertys)
    {
        out << "ai " << static_cast<int>(type) << "=" << v.Raw() << "\n";
    }
    return out.str();
}

void LoadSampleContent()
{
    std::vector<std::uint8_t> blob;
    const dm::tables::TableStatus status = dm::tables::ContentCompiler::CompileStore(
        *dm::tables::ContentCompiler::FindStore("core"), DM_CONTENT_TABLES_DIR, blob);
    ASSERT_TRUE(status.ok()) << status.error->Describe();
    CfgMgrTestPeer::Clear();
    ASSERT_TRUE(TableMgrMain::LoadTable(blob).ok());
}

// The hero's events, as its hit handling, its actions and its properties raise them.
void Play(PowerupArena& arena, Hero& hero, Fighter& enemy)
{
    const Fixed limit = hero.HpLimit();
    hero.Send("AbilityTriggerType.OnHit", enemy.guid, DamegeSource::disc, DamageType::DefaultDamage, F(10));
    hero.Send("AbilityTriggerType.OnHit", enemy.guid, DamegeSource::melee, DamageType::CritDamage, F(10));
    hero.Send("AbilityTriggerType.OnKill", enemy.guid, DamegeSource::disc, DamageType::DefaultDamage, F(10));
    hero.Send("AbilityTriggerType.OnBeHit", enemy.guid, DamegeSource::melee, DamageType::DefaultDamage,
              F(10));
    hero.HP(limit * F(0.2));
    hero.HP(limit);
    hero.SP(hero.SpLimit());
    hero.SP(Fixed::Zero());
    hero.Send("AbilityTriggerType.OnDash");
    hero.Send("AbilityTriggerType.OnDashHit", static_cast<GamePlay::Entity*>(&enemy));
    hero.Send("AbilityTriggerType.OnDashEnd");
    hero.Send("AbilityTriggerType.OnMelee");
    hero.Send("AbilityTriggerType.OnAim", FixedVector2{Fixed::Zero(), Fixed::One()});
    hero.Send("AbilityTriggerType.OnThrow");
    hero.Send("AbilityTriggerType.OnAim", FixedVector2{});
    hero.Send("AbilityTriggerType.OnPickupDisc");
    hero.Send("AbilityTriggerType.OnBreakthrough");
    hero.Send("AbilityTriggerType.OnExplosionHit", static_cast<GamePlay::Entity*>(&enemy));
    hero.ultimateSP(hero.ultimateSpLimit());
    hero.Send("AbilityTriggerType.OnCastUltimate", FixedVector2{Fixed::One(), Fixed::Zero()});
    arena.Step(hero, 12);
    enemy.HP(enemy.HpLimit());
}

TEST(PropertyInvariant, EveryClassGivesBackWhatItApplied)
{
    LoadSampleContent();
    dm::tests::LogCapture log;
    log.SilenceAll();
    std::set<std::string> covered;
    std::vector<std::int32_t> ids;
    for (const SkillSeriesCfg* series : CfgMgr::GetSkillSeriesCfgList())
    {
        ids.push_back(series->ID);
    }
    for (const std::int32_t id : ids)
    {
        PowerupArena arena;  // each arena forgets the rows it read
        const SkillSeriesCfg* series = CfgMgr::GetSkillSeriesCfg(id);
        Hero& hero = arena.AddHero({}, 1000);
        Fighter& enemy = arena.Add({Fixed::One(), Fixed::Zero()}, 1000);
        arena.Sync();
        for (const auto& [type, value] :
             std::vector<std::pair<PropertyType, int>>{{PropertyType::throwDamage, 40},
                                                       {PropertyType::meleeDamage, 30},
                                                       {PropertyType::walkSpeed, 6},
                                                       {PropertyType::sp, 100},
                                                       {PropertyType::ultimateSpLimit, 100},
                                                       {PropertyType::attackDuration, 1},
                                                       {PropertyType::throwCD, 1},
                                                       {PropertyType::meleeArmor, 0},
                                                       {PropertyType::throwArmor, 0}})
        {
            hero.property->Set(type, Fixed::FromInt(value));
        }
        hero.property->Set(PropertyType::hp, Fixed::FromInt(1000));
        hero.HP(Fixed::FromInt(1000));
        if (GamePlay::PowerupCatalog::Current().Refused(series->ID) != nullptr)
        {
            continue;
        }
        covered.insert(std::string(GamePlay::SkillFactory::kPrefix) + std::string(series->type));
        const std::string before = Snapshot(hero);
        GamePlay::SkillMgr& skills = PowerupArena::Skills(hero);
        const std::size_t levels = series->skillIDs ? series->skillIDs->size() : 0;
        for (std::size_t level = 0; level < levels + 1; ++level)  // one more than the top: a repeat gain
        {
            ASSERT_NE(skills.AddSkill(series->ID), nullptr) << series->ID;
            Play(arena, hero, enemy);
        }
        skills.Remove(series->ID);
        arena.Buffs(hero).ClearBuffs();
        EXPECT_EQ(Snapshot(hero), before) << "series " << series->ID << " (" << series->type << ")";
    }
    for (const auto& [name, cls] : GamePlay::SkillFactory::Registry())
    {
        EXPECT_TRUE(covered.count(name) != 0) << name << " has no usable sample series";
    }
}

TEST(PropertyInvariant, TheSampleContentHasOneDeliberatelyBrokenSeries)
{
    LoadSampleContent();
    dm::tests::LogCapture log;
    log.SilenceAll();
    PowerupArena arena;
    GamePlay::PowerupCatalog::Current().Check();
    EXPECT_EQ(GamePlay::PowerupCatalog::Current().Problems(),
              std::vector<std::string>{"skill series 8 (\"FireDsic\") names no powerup class"});
}

}  // namespace
