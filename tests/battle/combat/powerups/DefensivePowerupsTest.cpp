#include "battle/combat/DamageExt.h"
#include "battle/combat/powerups/DefensivePowerups.h"

#include <gtest/gtest.h>

#include "PowerupFixture.h"

using namespace combat_test;
using namespace dm::engine::physics;

namespace
{

using namespace powerup_test;
namespace P = GamePlay::Powerup;
using GamePlay::DamageExt;

void Hit(Actor& victim, const Actor& attacker, int damage, DamegeSource source = DamegeSource::melee)
{
    DamageExt::TakeDamage(&victim, Fixed::FromInt(damage), DamageType::DefaultDamage, source, attacker.guid,
                          false);
}

TEST(DefensivePowerups, TheLastStandLeavesOneHpOnceAndLeechesDiscAndMeleeHitsForAWhile)
{
    Holder h({{.id = 1, .levels = {101}, .type = "DorderDeath"}}, {{.id = 101, .fields = {20000, 1000}}});
    GamePlay::SkillMgr& skills = h.Skills();
    h.hero.HP(Fixed::FromInt(40));
    ASSERT_TRUE(skills.LastStand());
    EXPECT_EQ(h.hero.HP(), Fixed::One());
    const GamePlay::IBuff* guard = h.arena.Buffs(h.hero).GetBuff(BuffType::Invlunerable);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->duration(), Fixed::FromInt(5));  // a row of two numbers
    EXPECT_FALSE(skills.LastStand());

    Fighter& enemy = h.arena.Add({Fixed::FromInt(2), Fixed::Zero()}, 1000);
    struct Case
    {
        DamegeSource source;
        int damage;
        int hpBefore;
        Fixed hpAfter;
    };
    const Fixed leech = Fixed::FromInt(200) * F(0.1);
    const std::vector<Case> cases = {
        {DamegeSource::disc, 200, 1, Fixed::One() + leech},
        {DamegeSource::melee, 200, 21, Fixed::FromInt(21) + leech},
        {DamegeSource::explosion, 200, 41, Fixed::FromInt(41)},
        {DamegeSource::disc, 200, 990, Fixed::FromInt(1000)},  // never more than the HP missing
    };
    for (const Case& k : cases)
    {
        h.hero.HP(Fixed::FromInt(k.hpBefore));
        h.hero.Send("AbilityTriggerType.OnHit", enemy.guid, k.source, DamageType::DefaultDamage,
                    Fixed::FromInt(k.damage));
        EXPECT_EQ(h.hero.HP(), k.hpAfter) << static_cast<int>(k.source);
    }
    h.Step(31);  // past the 2 s window
    h.hero.HP(Fixed::FromInt(10));
    h.hero.Send("AbilityTriggerType.OnHit", enemy.guid, DamegeSource::disc, DamageType::DefaultDamage,
                Fixed::FromInt(200));
    EXPECT_EQ(h.hero.HP(), Fixed::FromInt(10));
}

TEST(DefensivePowerups, InvulnerabilityOnAHitWaitsOutItsCooldown)
{
    Holder h({{.id = 1, .levels = {101}, .type = "BeHitInvlunerable"}},
             {{.id = 101, .fields = {5000, 40000}}});
    Fighter& enemy = h.arena.Add({Fixed::FromInt(2), Fixed::Zero()}, 1000);
    const auto guarded = [&] { return h.hero.HasBuff(BuffType::Invlunerable); };
    Hit(h.hero, enemy, 1);
    EXPECT_TRUE(guarded());
    h.Step(45);  // 3 s
    EXPECT_FALSE(guarded());
    Hit(h.hero, enemy, 1);
    EXPECT_FALSE(guarded());
    h.Step(17);  // 4.13 s
    Hit(h.hero, enemy, 1);
    EXPECT_TRUE(guarded());
}

TEST(DefensivePowerups, CounterDamageDoesNotAnswerCounterDamage)
{
    LoadSkillTables({{.id = 1, .levels = {101}, .type = "CounterDamage"}},
                    {{.id = 101, .fields = {30000, 100}}});
    PowerupArena arena;
    Hero& a = arena.AddHero({}, 1000);
    Hero& b = arena.AddHero({Fixed::One(), Fixed::Zero()}, 1000);
    PowerupArena::Skills(a).AddSkill(1);
    PowerupArena::Skills(b).AddSkill(1);
    arena.Sync();
    Hit(a, b, 10);
    ASSERT_EQ(a.taken.size(), 1u);
    ASSERT_EQ(b.taken.size(), 1u);
    EXPECT_EQ(b.taken[0].type, DamageType::CounterDamage);
    EXPECT_EQ(b.taken[0].value, Fixed::FromInt(1000) * F(0.01));
}

TEST(DefensivePowerups, RevengeDrawsOnEveryHitTaken)
{
    Holder h({{.id = 1, .levels = {101}, .type = "Revenge"}},
             {{.id = 101, .fields = {500000, 20000, 3000, 1000}}});
    Fighter& enemy = h.arena.Add({Fixed::FromInt(2), Fixed::Zero()}, 1000);
    struct Case
    {
        int draw;
        bool revenge;
    };
    for (const Case& k : std::vector<Case>{{49, true}, {50, false}, {0, true}})
    {
        h.arena.Buffs(h.hero).RemoveBuff(BuffType::Revenge);
        h.arena.ForceDraw(k.draw);
        Hit(h.hero, enemy, 1);
        EXPECT_EQ(h.hero.HasBuff(BuffType::Revenge), k.revenge) << "draw " << k.draw;
    }
    // A draw that fails still moves the stream on by one.
    h.arena.ForceDraw(99);
    dm::engine::fixmath::Mt19937 probe = h.arena.battle.Random();
    probe.Next(0, 100);
    const int expected = probe.Next(0, 100);
    Hit(h.hero, enemy, 1);
    EXPECT_EQ(h.arena.battle.Random().Next(0, 100), expected);
}

TEST(DefensivePowerups, OutOfFightCriticalComesAfterTheWaitAndEachHitRestartsIt)
{
    Holder h({{.id = 1, .levels = {101, 102}, .type = "OutOfFightCritical"}},
             {{.id = 101, .fields = {20000, 3000}}, {.id = 102, .fields = {20000, 5000}}});
    Fighter& enemy = h.arena.Add({Fixed::FromInt(2), Fixed::Zero()}, 1000);
    h.Step(29);
    EXPECT_EQ(h.hero.skill_outOfFightCriticalRatio, Fixed::Zero());
    h.Step();
    EXPECT_EQ(h.hero.skill_outOfFightCriticalRatio, F(0.3));
    Hit(h.hero, enemy, 1);
    EXPECT_EQ(h.hero.skill_outOfFightCriticalRatio, Fixed::Zero());
    h.Step(20);
    Hit(h.hero, enemy, 1);  // restarts the wait, takes nothing more
    EXPECT_EQ(h.hero.skill_outOfFightCriticalRatio, Fixed::Zero());
    h.Step(31);
    EXPECT_EQ(h.hero.skill_outOfFightCriticalRatio, F(0.3));
    h.Gain(1);  // the running bonus goes with its level
    EXPECT_EQ(h.hero.skill_outOfFightCriticalRatio, Fixed::Zero());
    h.Step(31);
    EXPECT_EQ(h.hero.skill_outOfFightCriticalRatio, F(0.5));
    h.Skills().Remove(1);
    EXPECT_EQ(h.hero.skill_outOfFightCriticalRatio, Fixed::Zero());
}

TEST(DefensivePowerups, TheShieldRisesOnAnyHpChangeBelowItsShareAfterItsCooldown)
{
    Holder h({{.id = 1, .levels = {101}, .type = "Shield"}}, {{.id = 101, .fields = {3000, 2000, 10000}}});
    h.hero.HP(Fixed::FromInt(500));
    EXPECT_FALSE(h.hero.IsShielded());
    h.hero.HP(Fixed::FromInt(100));
    ASSERT_TRUE(h.hero.IsShielded());
    EXPECT_EQ(h.hero.shieldAbsorbDamage(), Fixed::FromInt(1000) * F(0.2));
    h.hero.IsShielded(false);
    h.hero.HP(Fixed::FromInt(90));  // within the cooldown
    EXPECT_FALSE(h.hero.IsShielded());
    h.Step(16);
    h.hero.HP(Fixed::FromInt(250));  // a heal that ends at 25 %
    EXPECT_TRUE(h.hero.IsShielded());
}

TEST(DefensivePowerups, RageIsOneBuffWhileHealthIsLowAndGoesWithThePowerup)
{
    Holder h({{.id = 1, .levels = {101}, .type = "Rage"}}, {{.id = 101, .fields = {3000, 10000, 5000}}});
    struct Case
    {
        int hp;
        bool raging;
    };
    for (const Case& k : std::vector<Case>{{500, false}, {300, true}, {200, true}, {400, false}, {100, true}})
    {
        h.hero.HP(Fixed::FromInt(k.hp));
        EXPECT_EQ(h.hero.HasBuff(BuffType::Rage), k.raging) << "hp " << k.hp;
    }
    EXPECT_EQ(h.arena.Buffs(h.hero).GetBuff(BuffType::Rage)->currentOverlay(), 1);
    h.Skills().Remove(1);
    EXPECT_FALSE(h.hero.HasBuff(BuffType::Rage));
}

}  // namespace
