#include "battle/entity/IGameobjectHelper.h"
#include "battle/level/CellManager.h"
#include "battle/level/EnvironmentMgr.h"

#include "tests/battle/level/LevelFixture.h"

#include <gtest/gtest.h>

using namespace GamePlay;

namespace battle_level_test
{
namespace
{

using CellType = CellManager::CellType;

class Environment : public LevelFixture
{
protected:
    Environment()
    {
        Load(LevelText(R"(, "colliders": [
            {"name": "floor", "layer": "Floor", "size": [40, 20]},
            {"name": "wet", "layer": "WetFloor", "position": [10, 0], "size": [4, 4]}])"));
        hero.Init();
        hero.HP(Fixed::FromInt(100));
        env = IGameobjectHelper::AddBComp<EnvironmentMgr>(hero);
        enemy.skill_FreezeDuration = Fixed::FromInt(3);
        enemy.skill_FireBuffDuration = Fixed::FromInt(2);
        enemy.skill_FireBuffInterval = Fixed::Half();
        enemy.skill_FireDamage = Fixed::FromInt(5);
        enemy.skill_ToxicPathInterval = Fixed::One();
        enemy.skill_ToxicPathDamage = Fixed::FromInt(4);
    }
    ~Environment() override { hero.Dispose(); }

    void Step() { env->Simulate(kStep); }
    void Lay(CellType type, Actor* owner)
    {
        CellManager::Instance().RegisterCell(type, {0.0f, 0.0f}, 100.0f, owner, false);
    }

    static inline const Fixed kStep = Fixed::FromFloat(0.06666667f);
    TestActor hero{1, TeamType::Blue};
    TestActor enemy{2, TeamType::Red};
    TestActor friendOf{3, TeamType::Blue};
    std::shared_ptr<EnvironmentMgr> env;
};

TEST_F(Environment, AnEnemysIceSlimesOnTheThirdStepAndFreezesOnTheFortieth)
{
    BattleDefine::IsTeam(true);
    Lay(CellType::Ice, &enemy);
    int slime = 0;
    int freeze = 0;
    for (int step = 1; step <= 45 && freeze == 0; ++step)
    {
        Step();
        if (slime == 0 && hero.buffs.HasBuff(BuffType::Slime))
        {
            slime = step;
        }
        if (hero.buffs.HasBuff(BuffType::Freeze))
        {
            freeze = step;
        }
    }
    EXPECT_EQ(slime, 3);
    EXPECT_EQ(freeze, 40);
    EXPECT_EQ(hero.buffs.active[BuffType::Freeze], Fixed::FromInt(3));
    EXPECT_EQ(CellManager::Instance().numIceCells, 0);  // the ice under the frozen hero went out
    EXPECT_FALSE(env->isSlimeTiming);
}

TEST_F(Environment, IceOfAFriendOrOfNobodyDoesNothing)
{
    BattleDefine::IsTeam(true);
    for (Actor* owner : {static_cast<Actor*>(&friendOf), static_cast<Actor*>(nullptr)})
    {
        CellManager::Instance().CleanUp();
        Lay(CellType::Ice, owner);
        for (int i = 0; i < 60; ++i)
        {
            Step();
        }
        EXPECT_FALSE(hero.buffs.HasBuff(BuffType::Freeze));
        EXPECT_FALSE(hero.buffs.HasBuff(BuffType::Slime));
        EXPECT_FALSE(env->isSlimeTiming);
    }
}

TEST_F(Environment, FireBurnsWithTheOwnersValuesUnlessTheHeroDashes)
{
    BattleDefine::IsTeam(true);
    Lay(CellType::Fire, &enemy);
    hero.IsDashing(true);
    Step();
    EXPECT_FALSE(hero.buffs.HasBuff(BuffType::OnFire));
    EXPECT_EQ(CellManager::Instance().numFireCells, 0);  // put out by the dash
    hero.IsDashing(false);
    Lay(CellType::Fire, &enemy);
    Step();
    ASSERT_FALSE(hero.buffs.log.empty());
    EXPECT_EQ(hero.buffs.log.back(), "add 9 for 2.000000 by 2 5.000000 0.500000");
}

TEST_F(Environment, OneMissingFireStatisticTakesTheFireDiscRowForAll)
{
    BattleDefine::IsTeam(true);
    enemy.skill_FireDamage = Fixed::Zero();
    context.Slot<LevelServices>().fireDiscResolver = [](const Actor&, Fixed& d, Fixed& i, Fixed& v)
    {
        d = Fixed::FromInt(4);
        i = Fixed::One();
        v = Fixed::FromInt(9);
        return true;
    };
    Lay(CellType::Fire, &enemy);
    Step();
    EXPECT_EQ(hero.buffs.log.back(), "add 9 for 4.000000 by 2 9.000000 1.000000");
}

TEST_F(Environment, AWetFloorSlidesAndLeavingItEasesTheDragBack)
{
    hero.TS_Position({Fixed::FromInt(10), Fixed::Zero()});
    hero.drag = Fixed::FromFloat(0.9f);
    Step();
    EXPECT_TRUE(hero.buffs.HasBuff(BuffType::Slide));
    EXPECT_EQ(hero.buffs.active[BuffType::Slide], Fixed::Zero());
    Step();
    EXPECT_EQ(hero.buffs.log.size(), 1u);  // still wet, still sliding
    hero.TS_Position({Fixed::Zero(), Fixed::Zero()});
    Step();
    EXPECT_FALSE(hero.buffs.HasBuff(BuffType::Slide));
    // 7/15 of the gap per step.
    std::vector<float> drags;
    for (int i = 0; i < 3; ++i)
    {
        Step();
        drags.push_back(hero.drag.ToFloat());
    }
    EXPECT_NEAR(drags[0], 0.9f + (0.5f - 0.9f) * 7.0f / 15.0f, 1e-5);
    EXPECT_LT(drags[2], drags[1]);
    EXPECT_GT(drags[2], 0.5f);
}

TEST_F(Environment, TheWetFloorIsTheLayerOfThatNameAtEachStep)
{
    // The patch lies on the standard layer 19, the floor under it all on 16.
    hero.TS_Position({Fixed::FromInt(10), Fixed::Zero()});
    const struct
    {
        int layer;
        const char* name;
        bool wet;
    } renames[] = {
        {-1, "", true},                         // as loaded
        {Layer("WetFloor"), "Puddle", false},   // no layer of that name left
        {Layer("Floor"), "WetFloor", true},     // the whole floor is now wet
        {Layer("Floor"), "Floor", false},       // and dry again
        {Layer("WetFloor"), "WetFloor", true},  // the patch's layer named back
    };
    for (const auto& r : renames)
    {
        SCOPED_TRACE(r.name);
        if (r.layer >= 0)
        {
            physics.SetLayerName(r.layer, r.name);
        }
        Step();
        EXPECT_EQ(hero.buffs.HasBuff(BuffType::Slide), r.wet);
    }
}

TEST(KeptLayer, AnswersAsTheLookUpByNameInEachWorld)
{
    dm::engine::physics::PhysicsWorld one;
    dm::engine::physics::PhysicsWorld two;
    NameStandardLayers(one);
    two.SetLayerName(3, "Water");
    KeptLayer water("Water");
    EXPECT_EQ(water.Number(one), LayerNumber(one, "Water"));
    EXPECT_EQ(water.Number(two), 3);
    EXPECT_EQ(water.Number(one), LayerNumber(one, "Water"));
    two.SetLayerName(3, "Sea");
    EXPECT_EQ(water.Number(two), -1);
    two.SetLayerName(7, "Water");
    EXPECT_EQ(water.Number(two), 7);
}

TEST_F(Environment, ToxicHurtsAfterItsIntervalAndTheTimerKeepsMostOfItOffTheCells)
{
    BattleDefine::IsTeam(true);
    hero.HP(Fixed::FromInt(100));
    Lay(CellType::Toxi, &enemy);
    int firstHit = 0;
    for (int step = 1; step <= 20 && firstHit == 0; ++step)
    {
        Step();
        if (hero.HP() < Fixed::FromInt(100))
        {
            firstHit = step;
        }
    }
    EXPECT_EQ(firstHit, 15);
    EXPECT_EQ(hero.HP(), Fixed::FromInt(96));
    for (int step = 0; step < 10; ++step)
    {
        Step();
    }
    const Fixed onCells = env->toxicTimer;
    CellManager::Instance().CleanUp();
    Step();
    EXPECT_GT(env->toxicTimer, onCells * Fixed::FromFloat(0.6f));
    EXPECT_LT(env->toxicTimer, onCells);
}

}  // namespace
}  // namespace battle_level_test
