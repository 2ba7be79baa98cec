#include "battle/combat/DamageExt.h"
#include "battle/combat/powerups/AmuletPowerups.h"
#include "battle/entity/BattleDefine.h"

#include <gtest/gtest.h>

#include "PowerupFixture.h"

using namespace combat_test;
using namespace dm::engine::physics;

namespace
{

using namespace powerup_test;
namespace P = GamePlay::Powerup;
using GamePlay::DamageExt;

void HitBy(Actor& hero, Actor& victim, DamegeSource source = DamegeSource::disc)
{
    DamageExt::TakeDamage(&victim, Fixed::One(), DamageType::DefaultDamage, source, hero.guid, false);
}

int Stacks(PowerupArena& arena, Actor& victim)
{
    const GamePlay::IBuff* toxic = arena.Buffs(victim).GetBuff(BuffType::Toxic);
    return toxic != nullptr && toxic->enable() ? toxic->currentOverlay() : 0;
}

TEST(ToxicPowerup, StacksStopAtTheTierLimitAndALimitOfZeroHasNone)
{
    struct Case
    {
        int limit;
        int afterFiveHits;
    };
    for (const Case& k : std::vector<Case>{{30000, 3}, {0, 5}})
    {
        Holder h({{.id = 1, .levels = {101}, .type = "Toxic"}},
                 {{.id = 101, .fields = {50000, 1000, 5000, k.limit}}});
        Fighter& enemy = h.arena.Add({Fixed::FromInt(2), Fixed::Zero()}, 1000);
        for (int i = 0; i < 5; ++i)
        {
            HitBy(h.hero, enemy, i % 2 == 0 ? DamegeSource::disc : DamegeSource::melee);
        }
        EXPECT_EQ(Stacks(h.arena, enemy), k.afterFiveHits) << "limit " << k.limit;
    }
}

TEST(ToxicPowerup, OnlyDiscMeleeAndExplosionsPoisonAndEachLevelReplacesTheAccumulators)
{
    Holder h({{.id = 1, .levels = {101, 102}, .type = "Toxic"}},
             {{.id = 101, .fields = {50000, 1000, 5000, 30000}},
              {.id = 102, .fields = {60000, 2000, 5000, 40000}}});
    Fighter& enemy = h.arena.Add({Fixed::FromInt(2), Fixed::Zero()}, 1000);
    for (const DamegeSource source : {DamegeSource::none, DamegeSource::explosion, DamegeSource::fire})
    {
        HitBy(h.hero, enemy, source);
    }
    EXPECT_EQ(Stacks(h.arena, enemy), 0);
    h.hero.Send("AbilityTriggerType.OnExplosionHit", static_cast<GamePlay::Entity*>(&enemy));
    EXPECT_EQ(Stacks(h.arena, enemy), 1);
    EXPECT_EQ(h.hero.skill_ToxicLimite, Fixed::FromInt(3));
    h.Gain(1);
    EXPECT_EQ(h.hero.skill_ToxicLimite, Fixed::FromInt(4));
    EXPECT_EQ(h.hero.skill_ToxicBuffDuration, Fixed::FromInt(6));
    h.Skills().Remove(1);
    EXPECT_EQ(h.hero.skill_ToxicLimite, Fixed::Zero());
    EXPECT_EQ(h.hero.skill_ToxicDamage, Fixed::Zero());
}

TEST(ToxicPowerup, ACasterWithoutThePowerupPoisonsByTheFirstToxicRow)
{
    Holder h({{.id = 1, .levels = {101}, .type = "Toxic", .enable = true},
              {.id = 2, .levels = {201}, .type = "Seckill"}},
             {{.id = 101, .fields = {50000, 1000, 5000, 10000}}, {.id = 201, .fields = {100}}});
    h.Skills().Remove(1);
    Fighter& enemy = h.arena.Add({Fixed::FromInt(2), Fixed::Zero()}, 1000);
    P::Toxic::AddBuff(&enemy, &h.hero);
    ASSERT_EQ(Stacks(h.arena, enemy), 1);
    EXPECT_EQ(h.arena.Buffs(enemy).GetBuff(BuffType::Toxic)->duration(), Fixed::FromInt(5));
    P::Toxic::AddBuff(&enemy, &h.hero);  // the row's limit of 1
    EXPECT_EQ(Stacks(h.arena, enemy), 1);
    P::Toxic::AddBuff(nullptr, &h.hero);
    // No toxic row in the battle: nothing.
    LoadSkillTables({{.id = 2, .levels = {201}, .type = "Seckill"}}, {{.id = 201, .fields = {100}}});
    Fighter& other = h.arena.Add({Fixed::FromInt(-2), Fixed::Zero()}, 1000);
    P::Toxic::AddBuff(&other, nullptr);
    EXPECT_EQ(Stacks(h.arena, other), 0);
}

TEST(FireAmuletPowerup, StrikesEveryIntervalFromTheGainAndNeverWithAnIntervalOfZero)
{
    for (const int interval : {20000, 0})
    {
        Holder h({{.id = 1, .levels = {101}, .type = "FireAmulet"}},
                 {{.id = 101, .fields = {30000, 5000, interval}}},
                 [](Hero& hero) { hero.property->Set(PropertyType::meleeDamage, Fixed::FromInt(40)); });
        Fighter& enemy = h.arena.Add({Fixed::One(), Fixed::Zero()}, 1000);
        h.arena.Sync();
        std::vector<int> strikes;
        for (int step = 1; step <= 62; ++step)
        {
            const std::size_t before = enemy.taken.size();
            h.Step();
            if (enemy.taken.size() > before)
            {
                strikes.push_back(step);
            }
        }
        const std::vector<int> expected = interval == 0 ? std::vector<int>{} : std::vector<int>{30, 60};
        EXPECT_EQ(strikes, expected) << interval;
        h.Skills().Remove(1);
        EXPECT_EQ(h.arena.view.log.back().rfind("stop ", 0), 0u);
    }
}

class TestProjectile : public GamePlay::ISkillProjectile
{
public:
    Actor* by = nullptr;
    int vanished = 0;
    Actor* owner() const override { return by; }
    FloatVector3 position() const override { return {}; }
    void Vanish() override { ++vanished; }
};

TEST(AmuletRings, WholeBallsOneRingPerLevelAndTheShieldStopsEnemyProjectilesOnly)
{
    Holder h({{.id = 1, .levels = {101, 102}, .type = "ThunderAmulet"},
              {.id = 2, .levels = {201}, .type = "ShieldAmulet"}},
             {{.id = 101, .fields = {39000, 20000, 900000, 5000}},
              {.id = 102, .fields = {40000, 20000, 900000, 5000}},
              {.id = 201, .fields = {20000, 15000, 900000}}},
             [](Hero& hero) { hero.property->Set(PropertyType::meleeDamage, Fixed::FromInt(40)); });
    TestSkillWorld& made = h.arena.made;
    ASSERT_EQ(made.rings.size(), 2u);
    EXPECT_EQ(made.rings.begin()->second.count, 3);
    EXPECT_EQ(made.rings.begin()->second.ballAsset, "AmuletBall");
    h.Gain(1);
    ASSERT_EQ(made.rings.size(), 2u);
    EXPECT_EQ(made.recycledRings, std::vector<std::int32_t>{1});

    GamePlay::BattleDefine::IsTeam(true);
    h.hero.Team = GamePlay::TeamType::Blue;
    Fighter& ally = h.arena.Add({Fixed::FromInt(5), Fixed::Zero()}, 1000);
    ally.Team = GamePlay::TeamType::Blue;
    Fighter& enemy = h.arena.Add({Fixed::FromInt(-5), Fixed::Zero()}, 1000);
    enemy.Team = GamePlay::TeamType::Red;
    // Entities standing for the projectiles the balls touch.
    Fighter& own = h.arena.Add({Fixed::FromInt(9), Fixed::Zero()});
    Fighter& allied = h.arena.Add({Fixed::FromInt(9), Fixed::One()});
    Fighter& hostile = h.arena.Add({Fixed::FromInt(9), Fixed::FromInt(2)});
    TestProjectile p1, p2, p3;
    p1.by = &h.hero;
    p2.by = &ally;
    p3.by = &enemy;
    made.projectiles = {{&own, &p1}, {&allied, &p2}, {&hostile, &p3}};
    const GamePlay::AmuletRing& shield = made.rings.at(2);
    for (Fighter* touched : {&own, &allied, &hostile})
    {
        shield.onTrigger({Fixed::One(), Fixed::Zero()}, touched);
    }
    shield.onTrigger({Fixed::One(), Fixed::Zero()}, nullptr);
    EXPECT_EQ(p1.vanished + p2.vanished, 0);
    EXPECT_EQ(p3.vanished, 1);
    // A thunder ball on an enemy: melee damage × its ratio as a disc hit.
    made.rings.at(3).onTrigger({Fixed::One(), Fixed::Zero()}, &enemy);
    GamePlay::BattleDefine::IsTeam(false);
    EXPECT_EQ(enemy.HP(), Fixed::FromInt(1000) - Fixed::FromInt(40) * F(0.5));
    h.Skills().Remove(1);
    h.Skills().Remove(2);
    EXPECT_TRUE(made.rings.empty());
}

}  // namespace
