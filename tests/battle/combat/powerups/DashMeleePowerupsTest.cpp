#include "battle/combat/powerups/DashMeleePowerups.h"

#include <gtest/gtest.h>

#include "PowerupFixture.h"

using namespace combat_test;
using namespace dm::engine::physics;

namespace
{

using namespace powerup_test;
namespace P = GamePlay::Powerup;

TEST(DashMeleePowerups, TheChargedStrikeWaitsItsCooldownAndACooldownOfZeroNeverCharges)
{
    for (const int cooldown : {30000, 0})
    {
        Holder h({{.id = 1, .levels = {101}, .type = "ChargeMeleeBump"}},
                 {{.id = 101, .fields = {cooldown, 20000, 5000}}},
                 [](Hero& hero) { hero.property->Set(PropertyType::meleeDamage, Fixed::FromInt(40)); });
        Fighter& enemy = h.arena.Add({Fixed::One(), Fixed::Zero()}, 1000);
        h.arena.Sync();
        std::vector<int> waves;
        for (int step = 1; step <= 100; ++step)
        {
            h.Step();
            const std::size_t before = enemy.taken.size();
            h.hero.Send("AbilityTriggerType.OnMelee");  // a strike every step
            if (enemy.taken.size() > before)
            {
                waves.push_back(step);
            }
        }
        if (cooldown == 0)
        {
            EXPECT_TRUE(waves.empty());
            continue;
        }
        // 3 s is 45 steps: the wave on the first strike after each wait.
        EXPECT_EQ(waves, (std::vector<int>{45, 90})) << "cooldown " << cooldown;
        EXPECT_EQ(enemy.taken[0].value, F(0.5) * Fixed::FromInt(40));
    }
}

TEST(DashMeleePowerups, ASecondDashEndLengthensTheSpeedUpWithoutASecondShare)
{
    Holder h({{.id = 1, .levels = {101}, .type = "DashMoveFaster"}}, {{.id = 101, .fields = {5000, 20000}}},
             [](Hero& hero) { hero.property->Set(PropertyType::walkSpeed, Fixed::FromInt(6)); });
    h.hero.Send("AbilityTriggerType.OnDashEnd");
    const Fixed fast = h.hero.property->walkSpeed();
    EXPECT_EQ(fast, Fixed::FromInt(9));
    h.Step(8);  // about half a second
    h.hero.Send("AbilityTriggerType.OnDashEnd");
    EXPECT_EQ(h.hero.property->walkSpeed(), fast);
    EXPECT_NEAR(h.Get<P::DashMoveFaster>(1)._duration.ToDouble(), 4.0 - 8 * 0.06666667, 1e-4);
    h.Step(51);
    EXPECT_EQ(h.hero.property->walkSpeed(), fast);
    h.Step(1);
    EXPECT_EQ(h.hero.property->walkSpeed(), Fixed::FromInt(6));
}

TEST(DashMeleePowerups, DashArmourIsNotExtendedAndDashInvulnerabilityComesEveryTime)
{
    Holder h({{.id = 1, .levels = {101}, .type = "DashSubtractDamage"},
              {.id = 2, .levels = {201}, .type = "DashInvlunerable"}},
             {{.id = 101, .fields = {10000, 3000}}, {.id = 201, .fields = {2000}}});
    h.hero.Send("AbilityTriggerType.OnDashEnd");
    EXPECT_EQ(h.hero.property->meleeArmor(), F(0.3));
    EXPECT_TRUE(h.hero.HasBuff(BuffType::Invlunerable));
    h.Step(5);
    EXPECT_FALSE(h.hero.HasBuff(BuffType::Invlunerable));
    h.hero.Send("AbilityTriggerType.OnDashEnd");
    EXPECT_TRUE(h.hero.HasBuff(BuffType::Invlunerable));
    h.Step(10);  // 1 s after the first dash end
    EXPECT_EQ(h.hero.property->meleeArmor(), Fixed::Zero());
    EXPECT_EQ(h.hero.property->throwArmor(), Fixed::Zero());
}

TEST(DashMeleePowerups, StealthComesItsDelayAfterTheDashStartAndNeverWithADelayOfZero)
{
    struct Case
    {
        int delay;
        int stealthStep;  // 0: never
    };
    for (const Case& k : std::vector<Case>{{5000, 8}, {0, 0}})
    {
        Holder h({{.id = 1, .levels = {101}, .type = "DashStealth"}},
                 {{.id = 101, .fields = {k.delay, 20000}}});
        h.hero.Send("AbilityTriggerType.OnDash");
        int came = 0;
        for (int step = 1; step <= 20 && came == 0; ++step)
        {
            h.Step();
            came = h.hero.HasBuff(BuffType::Stealth) ? step : 0;
        }
        EXPECT_EQ(came, k.stealthStep) << "delay " << k.delay;
    }
}

TEST(DashMeleePowerups, QuickFreezeLastsSevenSecondsShortenedByTheVictimsOwnPowerup)
{
    Holder h({{.id = 1, .levels = {101}, .type = "QuickFreeze"}}, {{.id = 101, .fields = {30000, 990000}}});
    Fighter& plain = h.arena.Add({Fixed::One(), Fixed::Zero()}, 1000);
    Fighter& hardy = h.arena.Add({-Fixed::One(), Fixed::Zero()}, 1000);
    hardy.skill_subtract_FreezeTimeRatio = F(0.5);
    h.arena.Sync();
    h.hero.Send("AbilityTriggerType.OnDashEnd");
    ASSERT_TRUE(plain.HasBuff(BuffType::Freeze));
    EXPECT_EQ(h.arena.Buffs(plain).GetBuff(BuffType::Freeze)->duration(), Fixed::FromInt(7));
    ASSERT_TRUE(hardy.HasBuff(BuffType::Freeze));
    EXPECT_EQ(h.arena.Buffs(hardy).GetBuff(BuffType::Freeze)->leftTimer(), F(3.5));
    EXPECT_FALSE(h.hero.HasBuff(BuffType::Freeze));
}

TEST(DashMeleePowerups, TheBumpIgnoresArmourAndMultipleMeleeReadsCountAndTick)
{
    Holder h(
        {{.id = 1, .levels = {101}, .type = "Bump"}, {.id = 2, .levels = {201}, .type = "MultipleMelee"}},
        {{.id = 101, .fields = {20000, 5000}}, {.id = 201, .fields = {30000, 1500}}},
        [](Hero& hero) { hero.property->Set(PropertyType::meleeDamage, Fixed::FromInt(40)); });
    Fighter& enemy = h.arena.Add({Fixed::One(), Fixed::Zero()}, 1000);
    enemy.property->Set(PropertyType::meleeArmor, F(0.5));
    h.arena.Sync();
    h.hero.Send("AbilityTriggerType.OnDashEnd");
    ASSERT_EQ(enemy.taken.size(), 1u);
    EXPECT_EQ(enemy.HP(), Fixed::FromInt(1000) - F(0.5) * Fixed::FromInt(40));
    Fixed count;
    Fixed tick;
    ASSERT_TRUE(h.Skills().MultipleMelee(count, tick));
    EXPECT_EQ(count, Fixed::FromInt(3));
    EXPECT_EQ(tick, F(0.15));
}

}  // namespace
