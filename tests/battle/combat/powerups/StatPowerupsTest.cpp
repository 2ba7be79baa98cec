#include "battle/combat/powerups/StatPowerups.h"
#include "battle/entity/PlayerProperty.h"

#include <gtest/gtest.h>

#include "PowerupFixture.h"

using namespace combat_test;
using namespace dm::engine::physics;

namespace
{

using namespace powerup_test;
namespace P = GamePlay::Powerup;

constexpr std::int32_t kAbsolute = 0;

TEST(StatPowerups, FullHealthBonusGoesWithTheFirstPointLostAndComesBackAtFull)
{
    Holder h({{.id = 1, .levels = {101}, .type = "FullHPAddDamage"}}, {{.id = 101, .fields = {2000}}},
             [](Hero& hero)
             {
                 hero.property->Set(PropertyType::meleeDamage, Fixed::FromInt(40));
                 hero.property->Set(PropertyType::throwDamage, Fixed::FromInt(50));
             });
    const Fixed melee = Fixed::FromInt(40) + Fixed::FromInt(40) * F(0.2);
    EXPECT_EQ(h.hero.property->meleeDamage(), melee);
    EXPECT_EQ(h.hero.property->throwDamage(), Fixed::FromInt(50) + Fixed::FromInt(50) * F(0.2));
    h.hero.HP(Fixed::FromInt(999));
    EXPECT_EQ(h.hero.property->meleeDamage(), Fixed::FromInt(40));
    EXPECT_EQ(h.hero.property->throwDamage(), Fixed::FromInt(50));
    h.hero.HP(Fixed::FromInt(1000));
    EXPECT_EQ(h.hero.property->meleeDamage(), melee);
    h.Skills().Remove(1);
    EXPECT_EQ(h.hero.property->meleeDamage(), Fixed::FromInt(40));
}

TEST(StatPowerups, LowHealthShortensTheThrowCooldownByTheLineAndTheDeadKeepTheLastShare)
{
    Holder h({{.id = 1, .levels = {101}, .type = "LossHpExchangeAttackSpeed"}},
             {{.id = 101, .fields = {5000, 10000, 6000}}});
    h.hero.property->Set(PropertyType::throwCD, Fixed::One());
    struct Case
    {
        int hp;
        double cd;
    };
    for (const Case& k : std::vector<Case>{{300, 0.7}, {200, 0.6}, {500, 1.0}, {900, 1.0}, {300, 0.7}})
    {
        h.hero.HP(Fixed::FromInt(k.hp));
        EXPECT_NEAR(h.hero.property->throwCD().ToDouble(), k.cd, 1e-3) << "hp " << k.hp;
    }
    h.hero.HP(Fixed::Zero());  // dead: no new share and the last one stays
    EXPECT_NEAR(h.hero.property->throwCD().ToDouble(), 0.7, 1e-3);
    h.Skills().Remove(1);
    EXPECT_EQ(h.hero.property->throwCD(), Fixed::One());
}

TEST(StatPowerups, EachLaterChoiceAddsARateOfDamageAndALevelRepricesTheChoicesSoFar)
{
    std::vector<Series> series = {{.id = 1, .levels = {101, 102}, .type = "AddSkillAttackDamage"}};
    std::vector<Level> levels = {{.id = 101, .fields = {500}}, {.id = 102, .fields = {1000}}};
    for (std::int32_t id = 2; id <= 4; ++id)
    {
        series.push_back({.id = id, .levels = {id * 100 + 1}, .type = "DropHighestProbability"});
        levels.push_back({.id = id * 100 + 1, .fields = {100}});
    }
    LoadSkillTables(series, levels);
    PowerupArena arena;
    Hero& hero = arena.AddHero({}, 1000);
    hero.property->Set(PropertyType::meleeDamage, Fixed::FromInt(100));
    GamePlay::SkillMgr& skills = PowerupArena::Skills(hero);
    skills.AddSkill(1);
    EXPECT_EQ(hero.property->meleeDamage(), Fixed::FromInt(100));  // its own choice does not count
    for (std::int32_t id = 2; id <= 4; ++id)
    {
        skills.AddSkill(id);
    }
    EXPECT_EQ(hero.property->meleeDamage(),
              Fixed::FromInt(100) + Fixed::FromInt(100) * (F(0.05) * Fixed::FromInt(3)));
    skills.AddSkill(1);  // a choice itself, then the new rate over all four
    EXPECT_EQ(hero.property->meleeDamage(),
              Fixed::FromInt(100) + Fixed::FromInt(100) * (F(0.1) * Fixed::FromInt(4)));
    skills.Remove(1);
    EXPECT_EQ(hero.property->meleeDamage(), Fixed::FromInt(100));
}

TEST(StatPowerups, FullEnergyGlowsAndMultipliesUntilAnyIsSpent)
{
    Holder h({{.id = 1, .levels = {101}, .type = "SpMaxPowerup"}}, {{.id = 101, .fields = {15000}}});
    h.hero.property->Set(PropertyType::sp, Fixed::FromInt(10));
    h.arena.view.log.clear();
    h.hero.SP(Fixed::FromInt(10));
    EXPECT_EQ(h.hero.skill_MaxSPDamageUpRatio, F(1.5));
    ASSERT_EQ(h.arena.view.log.size(), 1u);
    h.hero.SP(F(9.5));
    EXPECT_EQ(h.hero.skill_MaxSPDamageUpRatio, Fixed::One());
    EXPECT_EQ(h.arena.view.log.back().rfind("stop ", 0), 0u);
    h.hero.SP(Fixed::FromInt(10));
    EXPECT_EQ(h.hero.skill_MaxSPDamageUpRatio, F(1.5));
    h.Skills().Remove(1);
    EXPECT_EQ(h.hero.skill_MaxSPDamageUpRatio, Fixed::One());
}

TEST(StatPowerups, OneShotNumbersSeckillRecoverAndWalkSpeedDamage)
{
    const auto stats = [](Hero& hero)
    {
        hero.property->Set(PropertyType::walkSpeed, Fixed::FromInt(6));
        hero.property->Set(PropertyType::meleeDamage, Fixed::FromInt(40));
        hero.property->Set(PropertyType::throwDamage, Fixed::FromInt(50));
        hero.property->Set(PropertyType::sp, Fixed::FromInt(10));
        hero.property->Set(PropertyType::ultimateSpLimit, Fixed::FromInt(100));
        hero.HP(Fixed::FromInt(800));
        hero.SP(Fixed::FromInt(8));
        hero.ultimateSP(Fixed::FromInt(80));
    };
    Holder h({{.id = 1, .levels = {101}, .type = "Seckill"},
              {.id = 2, .levels = {201}, .type = "MoveSpeedDamage"},
              {.id = 3, .levels = {301}, .type = "Recover"}},
             {{.id = 101, .fields = {500}},
              {.id = 201, .fields = {20000, 1000}},
              {.id = 301,
               .attribute = {{static_cast<std::int32_t>(PropertyType::hp), 3000000, kAbsolute},
                             {static_cast<std::int32_t>(PropertyType::sp), 50000, kAbsolute},
                             {static_cast<std::int32_t>(PropertyType::ultimateSpLimit), 300000, kAbsolute}}}},
             stats);
    EXPECT_EQ(h.hero.skill_seckillProbability, Fixed::FromInt(5));
    EXPECT_EQ(h.hero.property->meleeDamage(),
              Fixed::FromInt(40) + Fixed::FromInt(40) * (Fixed::FromInt(6) / Fixed::FromInt(2) * F(0.1)));
    EXPECT_EQ(h.hero.HP(), Fixed::FromInt(1000));
    EXPECT_EQ(h.hero.SP(), Fixed::FromInt(10));
    EXPECT_EQ(h.hero.ultimateSP(), Fixed::FromInt(100));
    EXPECT_EQ(h.hero.ultimateSpLimit(), Fixed::FromInt(100));
}

// An attribute row is [property, value, type]: three entries are a whole row, for the hero's own
// statistics and for the bot layer's alike (the sample rows carry a fourth that no reader needs).
TEST(StatPowerups, AThreeEntryAttributeRowIsAppliedWhole)
{
    const auto walkSpeed = static_cast<std::int32_t>(PropertyType::walkSpeed);
    const auto meleeDamage = static_cast<std::int32_t>(PropertyType::meleeDamage);
    Holder h(
        {{.id = 1, .levels = {101}, .type = "Attribute"}},
        {{.id = 101, .ai = {{meleeDamage, 50000, kAbsolute}}, .attribute = {{walkSpeed, 20000, kAbsolute}}}},
        [](Hero& hero)
        {
            hero.property->Set(PropertyType::walkSpeed, Fixed::FromInt(6));
            hero.property->Set(PropertyType::meleeDamage, Fixed::FromInt(40));
        });
    EXPECT_EQ(h.hero.property->walkSpeed(), Fixed::FromInt(8));
    const auto* store = dynamic_cast<const GamePlay::PlayerProperty*>(h.hero.property.get());
    ASSERT_NE(store, nullptr);
    const auto ai = store->aiPropertys.find(PropertyType::meleeDamage);
    ASSERT_NE(ai, store->aiPropertys.end());
    EXPECT_EQ(ai->second, Fixed::FromInt(5));
}

}  // namespace
