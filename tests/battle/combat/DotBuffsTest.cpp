#include "battle/combat/CombatInstall.h"
#include "battle/combat/DotBuffs.h"
#include "battle/entity/BattleExtension.h"
#include "battle/level/CellManager.h"

#include "tests/battle/combat/support/CombatFixture.h"

#include <gtest/gtest.h>

using namespace dm::engine::physics;

namespace
{

using namespace combat_test;
using GamePlay::BattleExtension;
using GamePlay::Buff;

template <typename T>
T* As(GamePlay::IBuff* b)
{
    return dynamic_cast<T*>(b);
}

// The steps (1-based) in which the fighter lost HP.
std::vector<int> DamagedSteps(CombatArena& arena, Fighter& a, int steps)
{
    std::vector<int> out;
    for (int i = 1; i <= steps; ++i)
    {
        const Fixed before = a.HP();
        arena.Step(a);
        if (a.HP() < before)
        {
            out.push_back(i);
        }
    }
    return out;
}

TEST(DotBuffs, FireTicksFirstInTheEighthStepAndARefreshKeepsTheRhythm)
{
    CombatArena arena;
    Fighter& a = arena.Add({}, 1000);
    Fighter& burner = arena.Add({}, 100);
    BattleExtension::AddBuff(a, BuffType::OnFire, F(5), &burner, F(10), F(0.5), &burner);
    EXPECT_EQ(DamagedSteps(arena, a, 4), std::vector<int>{});
    BattleExtension::AddBuff(a, BuffType::OnFire, F(5), &burner, F(10), F(0.5), &burner);
    EXPECT_EQ(DamagedSteps(arena, a, 12), (std::vector<int>{4, 12}));
    EXPECT_EQ(a.HP(), Fixed::FromInt(980));
    EXPECT_EQ(a.attackers, (std::vector<std::int64_t>{burner.guid, burner.guid}));
}

TEST(DotBuffs, AFireThatTimesOutInAStepDealsNoTickInIt)
{
    CombatArena arena;
    Fighter& a = arena.Add({}, 1000);
    BattleExtension::AddBuff(a, BuffType::OnFire, arena.dt * Fixed::FromInt(8), nullptr, F(10), F(0.5),
                             nullptr);
    EXPECT_EQ(DamagedSteps(arena, a, 10), std::vector<int>{});
    // It put out the cells around the carrier.
    ASSERT_EQ(arena.extinguished.size(), 1u);
    EXPECT_EQ(arena.extinguished[0].second, 1);
}

TEST(DotBuffs, TheEndOfAFirePutsOutTheHazardCellsUnderItsCarrier)
{
    CombatArena arena;
    GamePlay::InstallCombat(arena.battle);  // the installed road: the battle's own hazard grid
    Fighter& a = arena.Add({Fixed::FromInt(3), Fixed::FromInt(2)}, 1000);
    // A floor under it, or no fire could be laid.
    constexpr int kFloorLayer = 3;
    const BodyHandle floor = arena.world.CreateBody({.position = {0.0f, 0.0f}});
    arena.world.AddCollider(floor, {.shape = ShapeKind::Box, .size = {40.0f, 40.0f}, .layer = kFloorLayer});
    arena.world.SyncTransforms();
    GamePlay::BattleUtil::levelLayers().floorLayers = 1u << kFloorLayer;
    using Cells = GamePlay::CellManager;
    Cells::Instance().RegisterCell(Cells::CellType::Fire, {3.0f, 2.0f}, 10.0f, nullptr, false);
    ASSERT_TRUE(Cells::Instance().IsPositionTouchingCellType({3.0f, 2.0f}, Cells::CellType::Fire, false));
    BattleExtension::AddBuff(a, BuffType::OnFire, F(5), nullptr, F(1), F(1), nullptr);
    arena.Buffs(a).RemoveBuff(BuffType::OnFire);
    EXPECT_FALSE(Cells::Instance().IsPositionTouchingCellType({3.0f, 2.0f}, Cells::CellType::Fire, false));
}

TEST(DotBuffs, FireIsCutByTheCarriersPowerupHasAttackerMinusOneWithoutCasterAndDashesShortenIt)
{
    CombatArena arena;
    Fighter& a = arena.Add({}, 1000);
    a.skill_subtract_FireDamageRatio = F(0.25);
    auto* fire = As<GamePlay::OnFireBuff>(
        BattleExtension::AddBuff(a, BuffType::OnFire, F(3), nullptr, F(8), arena.dt, nullptr));
    EXPECT_EQ(fire->damage, F(8) - F(8) * F(0.25));
    arena.Step(a);
    EXPECT_EQ(a.HP(), Fixed::FromInt(994));
    EXPECT_EQ(a.attackers.back(), -1);
    const Fixed left = fire->leftTimer();
    fire->TryBreak();
    EXPECT_EQ(fire->leftTimer(), left - F(3) / Fixed::FromInt(3));
    fire->TryBreak();  // within 0.2 s
    EXPECT_EQ(fire->leftTimer(), left - F(3) / Fixed::FromInt(3));
    // A dead carrier does not burn.
    a.HP(Fixed::Zero());
    fire->OnExecute();
    EXPECT_EQ(a.attackers.size(), 1u);
}

TEST(DotBuffs, ToxicMultipliesByItsStacksAndCountsAgainFromOneAfterItEnds)
{
    CombatArena arena;
    Fighter& a = arena.Add({}, 1000);
    for (int i = 0; i < 3; ++i)
    {
        BattleExtension::AddBuff(a, BuffType::Toxic, F(1), nullptr, F(2), arena.dt, nullptr);
    }
    arena.Step(a);
    EXPECT_EQ(a.HP(), Fixed::FromInt(994));
    EXPECT_EQ(a.attackers.back(), -1);  // no caster: nobody's tick
    arena.Buffs(a).RemoveBuff(BuffType::Toxic);
    BattleExtension::AddBuff(a, BuffType::Toxic, F(1), nullptr, F(2), arena.dt, nullptr);
    arena.Step(a);
    EXPECT_EQ(a.HP(), Fixed::FromInt(992));
}

TEST(DotBuffs, WeakAndRevengeReplaceTheirEffectOnRefreshAndTakeItBackAtTheEnd)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    const Fixed throwBase = F(100.7);
    const Fixed meleeBase = F(51.3);
    a.property->Set(PropertyType::throwDamage, throwBase);
    a.property->Set(PropertyType::meleeDamage, meleeBase);
    BattleExtension::AddBuff(a, BuffType::Weak, F(2), nullptr, F(0.2));
    EXPECT_EQ(a.property->throwDamage(), throwBase - throwBase * F(0.2));
    BattleExtension::AddBuff(a, BuffType::Weak, F(2), nullptr, F(0.5));
    EXPECT_EQ(a.property->throwDamage(), throwBase - throwBase * F(0.5));
    EXPECT_EQ(a.property->meleeDamage(), meleeBase - meleeBase * F(0.5));
    arena.Buffs(a).RemoveBuff(BuffType::Weak);
    EXPECT_EQ(a.property->throwDamage(), throwBase);
    EXPECT_EQ(a.property->meleeDamage(), meleeBase);

    BattleExtension::AddBuff(a, BuffType::Revenge, F(2), &a, F(0.3), F(0.2), nullptr);
    BattleExtension::AddBuff(a, BuffType::Revenge, F(2), &a, F(0.5), F(0.1), nullptr);
    EXPECT_EQ(a.skill_RevengeDamageUpRatio, F(0.5));
    EXPECT_EQ(a.skill_RevengeBeHitUpRatio, F(0.1));
    arena.Buffs(a).RemoveBuff(BuffType::Revenge);
    EXPECT_EQ(a.skill_RevengeDamageUpRatio, Fixed::Zero());
    EXPECT_EQ(a.skill_RevengeBeHitUpRatio, Fixed::Zero());
}

TEST(DotBuffs, RageSetsTheFactorsAHerosDamageReadsOnceEvenWhenRefreshed)
{
    CombatArena arena;
    Hero& hero = arena.Add<Hero>({}, 100);
    hero.property->Set(PropertyType::throwDamage, Fixed::FromInt(100));
    hero.HP(Fixed::FromInt(25));
    BattleExtension::AddBuff(hero, BuffType::Rage, Fixed::Zero(), nullptr, F(0.8), F(0.5), nullptr);
    BattleExtension::AddBuff(hero, BuffType::Rage, Fixed::Zero(), nullptr, F(0.8), F(0.5), nullptr);
    EXPECT_EQ(hero.Actor::RageBuff_SlopeFactor, F(0.8));
    EXPECT_EQ(hero.Actor::RageBuff_InterceptFactor, F(0.5));
    // 1 + 0.5 − 0.25 × 0.8 = 1.3
    const Fixed factor = F(0.5) - Fixed::FromRatio(1, 4) * F(0.8) + Fixed::One();
    EXPECT_EQ(hero.property->throwDamage(), Fixed::FromInt(100) * factor);
    arena.Buffs(hero).RemoveBuff(BuffType::Rage);
    EXPECT_EQ(hero.Actor::RageBuff_SlopeFactor, Fixed::Zero());
    EXPECT_EQ(hero.Actor::RageBuff_InterceptFactor, Fixed::Zero());
    EXPECT_EQ(hero.property->throwDamage(), Fixed::FromInt(100));
}

TEST(DotBuffs, DeepeningIsClearedOnlyAtItsEnd)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    arena.Buffs(a).AddBuff(BuffType::DamageDeepen, F(1), nullptr, 1, {});
    a.skill_damageDeepenRatio = F(0.4);
    arena.Buffs(a).AddBuff(BuffType::DamageDeepen, F(1), nullptr, 1, {});
    EXPECT_EQ(a.skill_damageDeepenRatio, F(0.4));
    arena.Buffs(a).RemoveBuff(BuffType::DamageDeepen);
    EXPECT_EQ(a.skill_damageDeepenRatio, Fixed::Zero());
}

TEST(DotBuffs, JumpGlowIsPlayedOnTheHandAndReplayedForAHeroWithoutOne)
{
    class NoAssets : public RecordingView
    {
    public:
        std::int32_t PlayPFX(GamePlay::PFXType kind, const GamePlay::Entity* e, GamePlay::JointDefine j,
                             dm::engine::fixmath::FloatVector3 at, float s) override
        {
            RecordingView::PlayPFX(kind, e, j, at, s);
            return 0;
        }
    };
    NoAssets none;  // outlives the arena, whose tear-down ends the buff
    CombatArena arena;
    GamePlay::CombatServices::Current().presentation = &none;
    Hero& hero = arena.Add<Hero>({});
    arena.Buffs(hero).AddBuff(BuffType::JumpDamageUp, F(1), nullptr, 0, {});
    arena.Step(hero, 2);
    ASSERT_EQ(none.log.size(), 3u);
    EXPECT_EQ(none.log[0], "play 42 joint 4 on " + std::to_string(hero.guid) + " scale 1.000000");
}

}  // namespace
