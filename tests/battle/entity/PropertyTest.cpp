#include "battle/entity/Entity.h"
#include "battle/entity/PlayerProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FloatVector2;
using GamePlay::BuffType;
using GamePlay::PlayerProperty;
using GamePlay::Property;

// The thinnest hero the statistics need: counts HUD refreshes, holds buffs and the rage fields.
class FakeHero : public GamePlay::IPropertyOwner
{
public:
    struct : GamePlay::Entity
    {
    } entity;
    int hpRefresh = 0;
    int spRefresh = 0;
    bool rage = false;
    Fixed intercept, slope;
    std::map<int, float> base;

    GamePlay::Entity& OwnerEntity() override { return entity; }
    void RefreshHpHUD() override { ++hpRefresh; }
    void RefreshSpHUD() override { ++spRefresh; }
    bool HasBuff(BuffType type) const override { return rage && type == BuffType::Rage; }
    Fixed RageBuff_InterceptFactor() const override { return intercept; }
    Fixed RageBuff_SlopeFactor() const override { return slope; }
    Fixed skill_jumpDamageUpRatio() const override { return Fixed::FromInt(2); }
    const std::map<int, float>& BasePropertys() const override { return base; }
};

TEST(Property, MapOperationsNeverInventNegativeEntries)
{
    Property p;
    EXPECT_EQ(p.Get(PropertyType::walkSpeed), Fixed::Zero());
    p.Minus(PropertyType::walkSpeed, Fixed::One());
    EXPECT_EQ(p.walkSpeed(), Fixed::Zero());
    p.Add(PropertyType::walkSpeed, Fixed::Half());
    EXPECT_EQ(p.walkSpeed(), Fixed::Half());
    p.Minus(PropertyType::walkSpeed, Fixed::One());
    EXPECT_EQ(p.walkSpeed(), -Fixed::Half());
}

TEST(Property, InitTruncatesKeysAndTheLaterPairWins)
{
    Property p;
    p.Set(PropertyType::hp, Fixed::FromInt(9));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<FloatVector2> pros = {{17.9f, 1.0f}, {17.2f, 2.5f}, {nan, 3.0f}, {3e10f, 4.0f}};
    p.Init(pros);
    EXPECT_EQ(p.walkSpeed(), Fixed::FromFloat(2.5f));
    EXPECT_EQ(p.HpLimit(), Fixed::Zero());
}

TEST(Property, ResetAndDisposeLeaveTheOtherRunningValues)
{
    Property p;
    p.Set(PropertyType::hp, Fixed::FromInt(100));
    p.Set(PropertyType::sp, Fixed::FromInt(50));
    p.ultimateSP(Fixed::FromInt(7));
    p.Reset();
    EXPECT_EQ(p.HP(), Fixed::FromInt(100));
    EXPECT_EQ(p.SP(), Fixed::FromInt(50));
    EXPECT_EQ(p.ultimateSP(), Fixed::FromInt(7));
    p.Dispose();
    EXPECT_EQ(p.HP(), Fixed::FromInt(100));
    EXPECT_EQ(p.HpLimit(), Fixed::Zero());
    EXPECT_EQ(p.remainderHPRatio(), -Fixed::One());
}

// Get answers from what is stored, whichever way it was stored, for keys of every range.
TEST(Property, GetFollowsEveryStoreForAnyKey)
{
    Property p;
    const auto stored = [&p](PropertyType type)
    {
        const auto& map = p.propertiesMap();
        const auto it = map.find(type);
        return it == map.end() ? Fixed::Zero() : it->second;
    };
    const int keys[] = {0, 1, 61, 63, 64, 65, 1000, -1, std::numeric_limits<int>::min()};
    for (const int key : keys)
    {
        SCOPED_TRACE(key);
        const auto type = static_cast<PropertyType>(key);
        p.Set(type, Fixed::FromInt(3));
        EXPECT_EQ(p.Get(type), Fixed::FromInt(3));
        p.Add(type, Fixed::Half());
        p.Minus(type, Fixed::One());
        EXPECT_EQ(p.Get(type), stored(type));
        EXPECT_EQ(p.Get(type), Fixed::FromInt(2) + Fixed::Half());
    }
    for (const int key : keys)
    {
        EXPECT_EQ(p.Get(static_cast<PropertyType>(key)), Fixed::FromInt(2) + Fixed::Half()) << key;
    }
    const std::vector<FloatVector2> pros = {{64.0f, 4.0f}, {-1.0f, 5.0f}};
    p.Init(pros);
    for (const int key : keys)
    {
        const auto type = static_cast<PropertyType>(key);
        EXPECT_EQ(p.Get(type), stored(type)) << key;
    }
    EXPECT_EQ(p.Get(static_cast<PropertyType>(1)), Fixed::Zero());
    EXPECT_EQ(p.Get(static_cast<PropertyType>(64)), Fixed::FromInt(4));
    EXPECT_EQ(p.Get(static_cast<PropertyType>(-1)), Fixed::FromInt(5));
    p.Add(PropertyType::hp, Fixed::One());
    p.Dispose();
    for (const int key : keys)
    {
        EXPECT_EQ(p.Get(static_cast<PropertyType>(key)), Fixed::Zero()) << key;
    }
    EXPECT_EQ(p.HpLimit(), Fixed::Zero());
}

class HeroStats : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hero.entity.Init();
        hero.base = {{2, 100.0f}, {17, 3.5f}, {36, 10.0f}};
        stats.Setup(&hero);
    }
    void TearDown() override { hero.entity.Dispose(); }

    FakeHero hero;
    PlayerProperty stats;
};

TEST_F(HeroStats, LayersAddUpInTheLimitAndReset)
{
    stats.upgrade_propertys[PropertyType::hp] = Fixed::FromInt(20);
    stats.ability_pro[PropertyType::hp] = {{101, Fixed::FromInt(5)}, {102, Fixed::FromInt(10)}};
    stats.ability_pro[PropertyType::sp] = {};
    stats.aiPropertys[PropertyType::hp] = Fixed::FromInt(1000);
    EXPECT_EQ(stats.HpLimit().Raw(), Fixed::FromInt(135).Raw());
    EXPECT_EQ(stats.SpLimit(), Fixed::Zero());
    EXPECT_EQ(stats.InitialMoveSpeed, Fixed::FromFloat(3.5f));
    stats.Reset();
    EXPECT_EQ(stats.HP(), Fixed::FromInt(135));
    EXPECT_EQ(stats.Level, 1);
    EXPECT_EQ(stats.EXP(), Fixed::Zero());
}

TEST_F(HeroStats, EachLayerCountsWhenItIsTheOnlyOne)
{
    EXPECT_EQ(stats.HpLimit(), Fixed::FromInt(100));
    stats.upgrade_propertys[PropertyType::hp] = Fixed::FromInt(20);
    EXPECT_EQ(stats.HpLimit(), Fixed::FromInt(120));
    stats.upgrade_propertys.clear();
    stats.ability_pro[PropertyType::hp] = {{7, Fixed::FromInt(5)}};
    EXPECT_EQ(stats.HpLimit(), Fixed::FromInt(105));
    EXPECT_EQ(stats.SpLimit(), Fixed::Zero());
}

TEST_F(HeroStats, RageFactorFollowsTheRemainingHp)
{
    struct Case
    {
        bool rage;
        int hp;
        std::int64_t factorRaw;
    };
    hero.intercept = Fixed::Half();
    hero.slope = Fixed::Half();
    const Case cases[] = {
        {true, 100, Fixed::One().Raw()},
        {true, 50, Fixed::One().Raw() + Fixed::One().Raw() / 4},
        {false, 50, Fixed::One().Raw()},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.hp);
        hero.rage = tc.rage;
        stats.HP(Fixed::FromInt(tc.hp));
        EXPECT_EQ(stats.AttackerRageFactor().Raw(), tc.factorRaw);
        EXPECT_EQ(stats.meleeDamage(), Fixed::FromInt(10) * Fixed::FromRaw(tc.factorRaw));
    }
}

TEST_F(HeroStats, SettersRaiseTheirEventsAndExpIsOnlyAnnounced)
{
    std::vector<std::string> seen;
    Fixed proposed;
    for (const char* key : {"AbilityTriggerType.OnHpChanged", "AbilityTriggerType.OnSpChanged",
                            "AbilityTriggerType.OnUSPChanged"})
    {
        hero.entity.Register(key, GamePlay::EventMgr::Handler::From(key,
                                                                    [&seen, key](GamePlay::EEventData* d)
                                                                    {
                                                                        EXPECT_EQ(d, nullptr);
                                                                        seen.emplace_back(key);
                                                                    }));
    }
    hero.entity.Register(
        "AbilityTriggerType.OnEXPChanged",
        GamePlay::EventMgr::Handler::From(&proposed, [&](GamePlay::EEventData* d) { proposed = d->fpdata; }));
    stats.HP(stats.HP());
    stats.SP(Fixed::One());
    stats.ultimateSP(Fixed::One());
    stats.EXP(Fixed::FromInt(40));
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(hero.hpRefresh, 1);
    EXPECT_EQ(hero.spRefresh, 1);
    EXPECT_EQ(proposed, Fixed::FromInt(40));
    EXPECT_EQ(stats.EXP(), Fixed::Zero());
}

}  // namespace
