#include "battle/combat/powerups/DamageDeepen.h"
#include "battle/combat/powerups/SkillMgr.h"
#include "battle/entity/BattleExtension.h"

#include <gtest/gtest.h>

#include "PowerupFixture.h"

using namespace combat_test;
using namespace dm::engine::physics;

namespace
{

using namespace powerup_test;
using GamePlay::Powerup::Powerup;

// The base's bookkeeping, reached from a class of the test's own.
class Probe : public Powerup
{
public:
    using Powerup::AddField;
    using Powerup::ClearField;
    using Powerup::Listen;
    using Powerup::SetField;
    int heard = 0;
    void Hear(GamePlay::EEventData*) { ++heard; }
};

struct Base : ::testing::Test
{
    void SetUp() override
    {
        LoadSkillTables({{.id = 1, .levels = {101, 102}, .type = "MoveFaster"},
                         {.id = 2, .levels = {201, 202, 203}, .type = "DamageDeepen"}},
                        {{.id = 101, .ai = {{17, 500, 0, 2}}},
                         {.id = 102},
                         {.id = 201, .fields = {20000, 1000, 30000}},
                         {.id = 202, .fields = {20000, 1000, 30000}},
                         {.id = 203, .fields = {20000, 1000, 30000}}});
        hero.property->Set(PropertyType::throwDamage, Fixed::FromInt(100));
        skill.cfgLevel = CfgMgr::GetPowerupCfg(101);
        skill.level = 1;
        probe.Initialize(hero, skill);
        probe.OnGain();
    }
    GamePlay::PlayerProperty& Store()
    {
        return *dynamic_cast<GamePlay::PlayerProperty*>(hero.property.get());
    }

    PowerupArena arena;
    Hero& hero = arena.AddHero();
    GamePlay::Skill skill;
    Probe probe;
};

TEST_F(Base, SharesByRatioDoNotCompoundAndAllGoBackEvenAfterALevelChange)
{
    probe.SetSkillProRatio(PropertyType::throwDamage, F(0.5));
    probe.SetSkillProRatio(PropertyType::throwDamage, F(0.5));
    EXPECT_EQ(hero.property->throwDamage(), Fixed::FromInt(150));
    // A new row: the share of the old one is still taken back at the end.
    skill.cfgLevel = CfgMgr::GetPowerupCfg(102);
    skill.level = 2;
    probe.OnGain();
    probe.SetSkillPro(PropertyType::meleeDamage, F(3));
    probe.Dispose();
    EXPECT_EQ(hero.property->throwDamage(), Fixed::FromInt(100));
    EXPECT_TRUE(Store().ability_pro[PropertyType::throwDamage].empty());
    EXPECT_TRUE(Store().ability_pro[PropertyType::meleeDamage].empty());
    EXPECT_TRUE(Store().aiPropertys.empty());
    EXPECT_EQ(probe.m_player, nullptr);
    EXPECT_FALSE(probe.isEnable);
}

TEST_F(Base, FieldContributionsAreItsOwnAndGoBackWhateverOthersAdded)
{
    hero.skill_MaxSPDamageUpRatio = Fixed::One();
    probe.SetField(&Actor::skill_MaxSPDamageUpRatio, F(1.5), Fixed::One());
    probe.SetField(&Actor::skill_MaxSPDamageUpRatio, F(1.2), Fixed::One());
    EXPECT_EQ(hero.skill_MaxSPDamageUpRatio, F(1.2));
    probe.AddField(&Actor::skill_subtract_FireDamageRatio, F(0.1));
    hero.skill_subtract_FireDamageRatio += F(0.25);  // another powerup's part
    probe.Dispose();
    EXPECT_EQ(hero.skill_MaxSPDamageUpRatio, Fixed::One());
    EXPECT_EQ(hero.skill_subtract_FireDamageRatio, F(0.25));
}

TEST_F(Base, SubscriptionsEndWithThePowerup)
{
    probe.Listen<&Probe::Hear>("AbilityTriggerType.OnDash");
    hero.Send("AbilityTriggerType.OnDash");
    probe.Dispose();
    hero.Send("AbilityTriggerType.OnDash");
    EXPECT_EQ(probe.heard, 1);
}

TEST_F(Base, HitRecordsFindAnyActorOfTheBattleByGuid)
{
    Fighter& monster = arena.Add({});
    GamePlay::EEventData data;
    data.longdata = monster.guid;
    data.intdatas = {static_cast<int>(DamegeSource::melee), static_cast<int>(DamageType::CritDamage)};
    data.fpdata = F(12);
    const GamePlay::Powerup::HitRecord hit = Powerup::SerializableHit(&data);
    EXPECT_EQ(hit.actor, &monster);
    EXPECT_EQ(hit.source, DamegeSource::melee);
    EXPECT_EQ(hit.type, DamageType::CritDamage);
    EXPECT_EQ(hit.damage, F(12));
    data.longdata = 424242;
    EXPECT_EQ(Powerup::SerializableHit(&data).actor, nullptr);
    EXPECT_EQ(Powerup::SerializableHit(nullptr).actor, nullptr);
    EXPECT_EQ(Powerup::TableNumber(15000), F(1.5));
    EXPECT_EQ(Powerup::RowField(nullptr, 0), Fixed::Zero());
}

TEST_F(Base, DeepeningStacksUpToItsLimitAndTheExtraHitsChangeNothing)
{
    GamePlay::SkillMgr& skills = PowerupArena::Skills(hero);
    skills.AddSkill(2);
    Fighter& target = arena.Add({});
    arena.services.players.erase(target.guid);  // a monster: found through the battle's entities
    struct Step
    {
        int overlay;
        double left;
        double ratio;
    };
    const std::vector<Step> expected = {{1, 2, 0.1}, {2, 4, 0.2}, {3, 6, 0.3}, {3, 6, 0.3}};
    for (const Step& e : expected)
    {
        hero.Send("AbilityTriggerType.OnHit", target.guid, DamegeSource::disc, DamageType::DefaultDamage,
                  F(5));
        const GamePlay::IBuff* buff = GamePlay::BattleExtension::GetBuff(target, BuffType::DamageDeepen);
        ASSERT_NE(buff, nullptr);
        EXPECT_EQ(buff->currentOverlay(), e.overlay);
        EXPECT_EQ(buff->leftTimer(), F(e.left));
        EXPECT_EQ(target.skill_damageDeepenRatio, Fixed::FromInt(e.overlay) * F(0.1));
    }
    // A hit on nobody does nothing.
    hero.Send("AbilityTriggerType.OnHit", std::int64_t{9999}, DamegeSource::disc, DamageType::DefaultDamage,
              F(5));
}

}  // namespace
