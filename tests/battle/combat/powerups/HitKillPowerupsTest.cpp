#include "battle/combat/DamageExt.h"
#include "battle/combat/DotBuffs.h"
#include "battle/combat/powerups/HitKillPowerups.h"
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

void HitBy(Actor& hero, Actor& victim, DamegeSource source = DamegeSource::disc,
           DamageType type = DamageType::DefaultDamage, int damage = 1)
{
    DamageExt::TakeDamage(&victim, Fixed::FromInt(damage), type, source, hero.guid, false);
}

struct OnHitKind
{
    const char* type;
    Ints fields;  // the probability (percent, four implied decimals) first
    BuffType buff;
};

const std::vector<OnHitKind>& OnHitKinds()
{
    static const std::vector<OnHitKind> kinds = {
        {"Stun", {0, 10000}, BuffType::Stun},
        {"SlowDown", {0, 10000, 3000}, BuffType::MoveRate},
        {"Weak", {0, 10000, 30000, 1000}, BuffType::Weak},
    };
    return kinds;
}

TEST(HitKillPowerups, HitChancesPassBelowTheirPercentOnly)
{
    struct Case
    {
        int percent;
        int draw;
        bool fires;
    };
    // Issue 5: a draw r passes when r < p, so 0 % never fires and 99 % fires on all but 99.
    const std::vector<Case> cases = {
        {0, 0, false}, {50, 49, true}, {50, 50, false}, {99, 98, true}, {99, 99, false}};
    for (const OnHitKind& kind : OnHitKinds())
    {
        for (const Case& k : cases)
        {
            Ints fields = kind.fields;
            fields[0] = k.percent * 10000;
            Holder h({{.id = 1, .levels = {101}, .type = kind.type}}, {{.id = 101, .fields = fields}});
            Fighter& enemy = h.arena.Add({Fixed::FromInt(2), Fixed::Zero()}, 1000);
            h.arena.ForceDraw(k.draw);
            HitBy(h.hero, enemy);
            EXPECT_EQ(enemy.HasBuff(kind.buff), k.fires)
                << kind.type << " " << k.percent << "% draw " << k.draw;
        }
    }
}

TEST(HitKillPowerups, IgnoredHitsStillDrawOncePerChancePowerup)
{
    std::vector<Series> series;
    std::vector<Level> levels;
    std::int32_t id = 1;
    for (const OnHitKind& kind : OnHitKinds())
    {
        Ints fields = kind.fields;
        fields[0] = 500000;
        series.push_back({.id = id, .levels = {id * 100 + 1}, .type = kind.type});
        levels.push_back({.id = id * 100 + 1, .fields = fields});
        ++id;
    }
    Holder h(series, levels);
    Fighter& enemy = h.arena.Add({Fixed::FromInt(2), Fixed::Zero()}, 1000);
    struct Case
    {
        DamegeSource source;
        DamageType type;
    };
    for (const Case& k : std::vector<Case>{{DamegeSource::explosion, DamageType::DefaultDamage},
                                           {DamegeSource::fire, DamageType::DefaultDamage},
                                           {DamegeSource::counterdamage, DamageType::CounterDamage}})
    {
        dm::engine::fixmath::Mt19937 probe = h.arena.battle.Random();
        for (int i = 0; i < 3; ++i)
        {
            probe.Next(0, 100);
        }
        h.hero.Send("AbilityTriggerType.OnHit", enemy.guid, k.source, k.type, Fixed::One());
        EXPECT_EQ(h.arena.battle.Random().Next(0, 100), probe.Next(0, 100)) << static_cast<int>(k.source);
    }
    // A disc hit on a dead victim: drawn, and neither the stun nor the weakness lands.
    Fighter& dead = h.arena.Add({Fixed::FromInt(-2), Fixed::Zero()}, 1000);
    dead.HP(Fixed::Zero());
    h.arena.ForceDraw(0);
    h.hero.Send("AbilityTriggerType.OnHit", dead.guid, DamegeSource::disc, DamageType::DefaultDamage,
                Fixed::One());
    EXPECT_FALSE(dead.HasBuff(BuffType::Stun));
    EXPECT_FALSE(dead.HasBuff(BuffType::Weak));
    EXPECT_FALSE(enemy.HasBuff(BuffType::Stun) || enemy.HasBuff(BuffType::MoveRate) ||
                 enemy.HasBuff(BuffType::Weak));
}

TEST(HitKillPowerups, WeaknessStacksUpToItsOverlayAndThenHoldsWhileItLasts)
{
    Holder h({{.id = 1, .levels = {101}, .type = "Weak"}},
             {{.id = 101, .fields = {1000000, 50000, 30000, 1000}}});
    Fighter& enemy = h.arena.Add({Fixed::FromInt(2), Fixed::Zero()}, 1000);
    enemy.property->Set(PropertyType::throwDamage, Fixed::FromInt(100));
    for (int hit = 1; hit <= 4; ++hit)
    {
        HitBy(h.hero, enemy, hit % 2 == 0 ? DamegeSource::melee : DamegeSource::disc);
        auto* weak = dynamic_cast<GamePlay::WeakBuff*>(h.arena.Buffs(enemy).GetBuff(BuffType::Weak));
        ASSERT_NE(weak, nullptr);
        EXPECT_EQ(weak->rate, Fixed::FromInt(std::min(hit, 3)) * F(0.1)) << "hit " << hit;
    }
}

TEST(HitKillPowerups, EnergyDrainShowsTheDrainedAmountOnAHeroOnly)
{
    Holder h({{.id = 1, .levels = {101}, .type = "LossSP"}}, {{.id = 101, .fields = {50000}}});
    Hero& rival = h.arena.AddHero({Fixed::FromInt(2), Fixed::Zero()}, 1000);
    Fighter& monster = h.arena.Add({Fixed::FromInt(-2), Fixed::Zero()}, 1000);
    for (Actor* victim : {static_cast<Actor*>(&rival), static_cast<Actor*>(&monster)})
    {
        victim->property->Set(PropertyType::sp, Fixed::FromInt(10));
        victim->SP(Fixed::FromInt(2));
        HitBy(h.hero, *victim, DamegeSource::melee);
        EXPECT_EQ(victim->SP(), Fixed::Zero());
    }
    EXPECT_EQ(rival.alerts, std::vector<std::string>{"SP -2"});
}

TEST(HitKillPowerups, HealsAndEnergyOnTheRightHitsOnly)
{
    Holder h({{.id = 1, .levels = {101}, .type = "CriticalReturnHP"},
              {.id = 2, .levels = {201}, .type = "MeleeRuturnUlimateSP"}},
             {{.id = 101, .fields = {1000}}, {.id = 201, .fields = {300000}}},
             [](Hero& hero) { hero.property->Set(PropertyType::ultimateSpLimit, Fixed::FromInt(50)); });
    Fighter& enemy = h.arena.Add({Fixed::FromInt(2), Fixed::Zero()}, 1000);
    struct Case
    {
        DamegeSource source;
        DamageType type;
        bool heals;
        int energy;
    };
    const std::vector<Case> cases = {
        {DamegeSource::disc, DamageType::CritDamage, true, 0},
        {DamegeSource::disc, DamageType::FreezeDamage, false, 0},
        {DamegeSource::disc, DamageType::SniperFactor, false, 0},
        {DamegeSource::melee, DamageType::DefaultDamage, false, 30},
        {DamegeSource::melee, DamageType::CritDamage, true, 50},  // the refill stops at the limit
    };
    for (const Case& k : cases)
    {
        h.hero.HP(Fixed::FromInt(500));
        HitBy(h.hero, enemy, k.source, k.type);
        EXPECT_EQ(h.hero.HP() > Fixed::FromInt(500), k.heals) << static_cast<int>(k.type);
        EXPECT_EQ(h.hero.ultimateSP(), Fixed::FromInt(k.energy)) << static_cast<int>(k.type);
    }
}

TEST(HitKillPowerups, ASecondKillDoesNotLengthenTheSpeedUp)
{
    Holder h({{.id = 1, .levels = {101}, .type = "KillMoveFaster"}},
             {{.id = 101, .fields = {30000, 5000, 10000}}},
             [](Hero& hero) { hero.property->Set(PropertyType::walkSpeed, Fixed::FromInt(6)); });
    Fighter& first = h.arena.Add({Fixed::FromInt(2), Fixed::Zero()}, 1);
    Fighter& second = h.arena.Add({Fixed::FromInt(-2), Fixed::Zero()}, 1);
    HitBy(h.hero, first);
    EXPECT_EQ(h.hero.property->walkSpeed(), Fixed::FromInt(9));
    h.Step(15);
    HitBy(h.hero, second);
    h.Step(29);  // 2.93 s after the first
    EXPECT_EQ(h.hero.property->walkSpeed(), Fixed::FromInt(9));
    h.Step(1);
    EXPECT_EQ(h.hero.property->walkSpeed(), Fixed::FromInt(6));
}

TEST(HitKillPowerups, TheAreaHealReachesTheOwnerAndTeammatesInReachByTheSecondNumber)
{
    Holder h({{.id = 1, .levels = {101}, .type = "RecoverAOE"}}, {{.id = 101, .fields = {30000, 250000}}});
    GamePlay::BattleDefine::IsTeam(true);
    h.hero.Team = GamePlay::TeamType::Blue;
    Fighter& near = h.arena.Add({Fixed::FromInt(2), Fixed::Zero()}, 1000);
    Fighter& far = h.arena.Add({Fixed::FromInt(9), Fixed::Zero()}, 1000);
    Fighter& enemy = h.arena.Add({Fixed::Zero(), Fixed::FromInt(2)}, 1000);
    near.Team = GamePlay::TeamType::Blue;
    far.Team = GamePlay::TeamType::Blue;
    enemy.Team = GamePlay::TeamType::Red;
    h.arena.Sync();
    for (Actor* a : {static_cast<Actor*>(&h.hero), static_cast<Actor*>(&near), static_cast<Actor*>(&far)})
    {
        a->HP(Fixed::FromInt(500));
    }
    HitBy(h.hero, enemy, DamegeSource::melee, DamageType::DefaultDamage, 10);
    GamePlay::BattleDefine::IsTeam(false);
    EXPECT_EQ(h.hero.HP(), Fixed::FromInt(525));
    EXPECT_EQ(near.HP(), Fixed::FromInt(525));
    EXPECT_EQ(far.HP(), Fixed::FromInt(500));
    EXPECT_EQ(enemy.HP(), Fixed::FromInt(990));
}

TEST(HitKillPowerups, AKillBombThatKillsSetsOffTheNextOne)
{
    Holder h({{.id = 1, .levels = {101}, .type = "KillBomb"}},
             {{.id = 101, .fields = {1000000, 20000, 10000}}},
             [](Hero& hero) { hero.property->Set(PropertyType::throwDamage, Fixed::FromInt(50)); });
    Fighter& first = h.arena.Add({Fixed::FromInt(10), Fixed::Zero()}, 1);
    Fighter& second = h.arena.Add({Fixed::FromInt(11), Fixed::Zero()}, 20);
    Fighter& third = h.arena.Add({F(12.5), Fixed::Zero()}, 20);
    Fighter& away = h.arena.Add({Fixed::FromInt(16), Fixed::Zero()}, 20);
    h.arena.Sync();
    HitBy(h.hero, first);
    EXPECT_FALSE(second.isAlive());
    EXPECT_FALSE(third.isAlive());  // 2.5 from the first, 1.5 from the second
    EXPECT_TRUE(away.isAlive());
}

}  // namespace
