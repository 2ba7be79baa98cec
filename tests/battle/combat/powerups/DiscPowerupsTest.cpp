#include "battle/combat/powerups/DiscPowerups.h"
#include "battle/entity/BattleDefine.h"

#include <gtest/gtest.h>

#include "PowerupFixture.h"

using namespace combat_test;
using namespace dm::engine::physics;

namespace
{

using namespace powerup_test;
namespace P = GamePlay::Powerup;

TEST(DiscPowerups, EachLevelReplacesTheFieldAndDisposalClearsOnlyItsOwn)
{
    Holder h({{.id = 1, .levels = {101, 102, 103}, .type = "ForwardMulti"},
              {.id = 2, .levels = {201, 202}, .type = "DiscBounce"},
              {.id = 3, .levels = {301}, .type = "DiscBounceDamage"}},
             {{.id = 101, .fields = {10000}},
              {.id = 102, .fields = {20000}},
              {.id = 103, .fields = {40000}},
              {.id = 201, .fields = {10000}},
              {.id = 202, .fields = {30000}},
              {.id = 301, .fields = {2500}}});
    h.Gain(1);
    h.Gain(1);
    EXPECT_EQ(h.hero.skill_forwardParallelMulti, Fixed::FromInt(4));
    h.Gain(2);
    EXPECT_EQ(h.hero.skill_discBounceLimte, Fixed::FromInt(3));
    h.Skills().Remove(2);
    EXPECT_EQ(h.hero.skill_discBounceLimte, Fixed::Zero());
    EXPECT_EQ(h.hero.skill_discBounceDamageRatio, F(0.25));
    h.Skills().Remove(1);
    EXPECT_EQ(h.hero.skill_forwardParallelMulti, Fixed::Zero());
}

TEST(DiscPowerups, FireDamageIsFixedAtTheGainAndTheNextLevelRecomputesIt)
{
    Holder h({{.id = 1, .levels = {101, 102}, .type = "FireDisc"}},
             {{.id = 101, .fields = {30000, 5000, 1000}}, {.id = 102, .fields = {30000, 5000, 2000}}},
             [](Hero& hero)
             {
                 hero.property->Set(PropertyType::throwDamage, Fixed::FromInt(50));
                 hero.property->Set(PropertyType::meleeDamage, Fixed::FromInt(30));
             });
    const Fixed atGain = F(0.1) * Fixed::FromInt(80);
    EXPECT_EQ(h.hero.skill_FireDamage, atGain);
    EXPECT_EQ(h.hero.skill_FireBuffDuration, Fixed::FromInt(3));
    EXPECT_EQ(h.hero.skill_FireBuffInterval, Fixed::Half());
    h.hero.property->Set(PropertyType::throwDamage, Fixed::FromInt(150));
    h.Step(5);
    EXPECT_EQ(h.hero.skill_FireDamage, atGain);
    h.Gain(1);
    EXPECT_EQ(h.hero.skill_FireDamage, F(0.2) * Fixed::FromInt(180));
    // The resolver of fire cells with no owner's powerup reads the first row.
    EXPECT_EQ(P::FireDisc::Resolver(CfgMgr::GetPowerupCfg(101)).duration, Fixed::FromInt(3));
    EXPECT_EQ(P::FireDisc::Resolver(nullptr).duration, Fixed::Zero());
}

TEST(DiscPowerups, AnExplosiveRowOfTwoFieldsKeepsTheLastProbability)
{
    Holder h({{.id = 1, .levels = {101, 102, 103}, .type = "ExplosiveDisc"}},
             {{.id = 101, .fields = {20000, 5000}},
              {.id = 102, .fields = {20000, 5000, 300000}},
              {.id = 103, .fields = {30000, 8000}}});
    struct Step
    {
        Fixed radius;
        Fixed probability;
    };
    const std::vector<Step> levels = {{Fixed::FromInt(2), Fixed::Zero()},
                                      {Fixed::FromInt(2), Fixed::FromInt(30)},
                                      {Fixed::FromInt(3), Fixed::FromInt(30)}};
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        if (i > 0)
        {
            h.Gain(1);
        }
        auto& disc = h.Get<P::ExplosiveDisc>(1);
        EXPECT_EQ(disc.ExplosionRadius, levels[i].radius) << "level " << i + 1;
        EXPECT_EQ(h.Skills().ExplosionProbability(), levels[i].probability) << "level " << i + 1;
    }
}

TEST(DiscPowerups, ExplosionsAndSlimeReachOpponentsOnly)
{
    Holder h({{.id = 1, .levels = {101}, .type = "ExplosiveDisc"},
              {.id = 2, .levels = {201}, .type = "SlimeDisc"}},
             {{.id = 101, .fields = {20000, 5000, 300000}}, {.id = 201, .fields = {25000}}});
    h.hero.property->Set(PropertyType::throwDamage, Fixed::FromInt(60));
    h.hero.property->Set(PropertyType::meleeDamage, Fixed::FromInt(40));
    GamePlay::BattleDefine::IsTeam(true);
    h.hero.Team = GamePlay::TeamType::Blue;
    Fighter& ally = h.arena.Add({Fixed::One(), Fixed::Zero()}, 1000);
    ally.Team = GamePlay::TeamType::Blue;
    Fighter& enemy = h.arena.Add({-Fixed::One(), Fixed::Zero()}, 1000);
    enemy.Team = GamePlay::TeamType::Red;
    h.hero.Send("AbilityTriggerType.OnExplosionHit", static_cast<GamePlay::Entity*>(&ally));
    h.hero.Send("AbilityTriggerType.OnExplosionHit", static_cast<GamePlay::Entity*>(&enemy));
    h.hero.Send("AbilityTriggerType.OnExplosionHit", static_cast<GamePlay::Entity*>(nullptr));
    GamePlay::BattleDefine::IsTeam(false);
    EXPECT_EQ(ally.HP(), Fixed::FromInt(1000));
    EXPECT_FALSE(ally.HasBuff(BuffType::Freeze));
    EXPECT_EQ(enemy.HP(), Fixed::FromInt(1000) - F(0.5) * Fixed::FromInt(100));
    ASSERT_FALSE(enemy.taken.empty());
    EXPECT_TRUE(enemy.HasBuff(BuffType::Freeze));
    EXPECT_EQ(h.arena.Buffs(enemy).GetBuff(BuffType::Freeze)->duration(), F(2.5));
    EXPECT_EQ(h.hero.skill_FreezeDuration, F(2.5));
}

TEST(DiscPowerups, AnExtraDiscRowWithoutFieldsWritesNoSubtraction)
{
    Holder h({{.id = 1, .levels = {101, 102}, .type = "ExtraDisc"}},
             {{.id = 101, .fields = {3000}}, {.id = 102}});
    EXPECT_EQ(h.hero.skill_ExtraDisc_ThrowDamage_Subtract, F(0.3));
    h.Gain(1);
    EXPECT_EQ(h.hero.skill_ExtraDisc_ThrowDamage_Subtract, Fixed::Zero());
    h.Skills().Remove(1);
    EXPECT_EQ(h.hero.skill_ExtraDisc_ThrowDamage_Subtract, Fixed::Zero());
}

TEST(DiscPowerups, TheAimMarkerComesWithAnAimAndGoesWithAZeroAimOrAThrow)
{
    Holder h({{.id = 1, .levels = {101}, .type = "ThrowExpandHorizon"}}, {{.id = 101, .fields = {40000}}});
    RecordingView& view = h.arena.view;
    view.log.clear();
    view.next = 1;
    const FixedVector2 right{Fixed::One(), Fixed::Zero()};
    h.hero.Send("AbilityTriggerType.OnAim", right);
    h.hero.Send("AbilityTriggerType.OnAim", right);  // moves the one marker
    h.hero.Send("AbilityTriggerType.OnAim", FixedVector2{});
    h.hero.Send("AbilityTriggerType.OnAim", right);
    h.hero.Send("AbilityTriggerType.OnThrow");
    h.hero.Send("AbilityTriggerType.OnThrow");  // nothing left to remove
    h.hero.Send("AbilityTriggerType.OnAim", right);
    h.Skills().Remove(1);
    const std::vector<std::string> expected = {"spawn ThrowExpandHorizonMono", "stop 1",
                                               "spawn ThrowExpandHorizonMono", "stop 2",
                                               "spawn ThrowExpandHorizonMono", "stop 3"};
    EXPECT_EQ(view.log, expected);
}

}  // namespace
