#include "battle/combat/ProtectionBuffs.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleExtension.h"

#include "tests/battle/combat/support/CombatFixture.h"

#include <gtest/gtest.h>

using namespace dm::engine::physics;

namespace
{

using namespace combat_test;
using GamePlay::BattleExtension;

struct Blinks
{
    std::vector<bool> shown;
    void Watch(Actor& a)
    {
        a.Register(GamePlay::BattleConst::ACTOR_BUFF_INVLUNERABLE_BLINK,
                   GamePlay::EventMgr::Handler::From(
                       this, [this](GamePlay::EEventData* e) { shown.push_back(e->booldata); }));
    }
};

TEST(ProtectionBuffs, InvulnerabilityBlinksAtFortyHertzHalvesToEvenOnlyWhileVisible)
{
    CombatArena arena;
    Hero& hero = arena.Add<Hero>({});
    Blinks blinks;
    blinks.Watch(hero);
    arena.Buffs(hero).AddBuff(BuffType::Invlunerable, F(2), nullptr, 0, {});
    EXPECT_FALSE(hero.canBeHit());
    // Frames of 1/64 s: 40 t is 0.625 k, and 2.5 (k = 4) rounds to 2, an even count.
    const Fixed frame = Fixed::FromRatio(1, 64);
    for (int k = 1; k <= 6; ++k)
    {
        hero.DoUpdate(frame);
    }
    EXPECT_EQ(blinks.shown, (std::vector<bool>{true, true, false, false, true, false}));
    hero.IsVisble(false);
    hero.DoUpdate(frame);
    EXPECT_EQ(blinks.shown.size(), 6u);
    hero.IsVisble(true);
    arena.Buffs(hero).RemoveBuff(BuffType::Invlunerable);
    EXPECT_EQ(blinks.shown.back(), true);
    EXPECT_EQ(hero.calls, std::vector<std::string>{"vulnerable"});
    EXPECT_TRUE(hero.canBeHit());
}

TEST(ProtectionBuffs, StealthStaysInGrassDrillIsRefusedVisibilityWhileBurning)
{
    CombatArena arena;
    Hero& hero = arena.Add<Hero>({});
    arena.Buffs(hero).AddBuff(BuffType::Stealth, F(1), &hero, 0, {});
    EXPECT_TRUE(hero.IsStealth());
    hero.inGrass = true;
    arena.Buffs(hero).RemoveBuff(BuffType::Stealth);
    EXPECT_TRUE(hero.IsStealth());
    hero.inGrass = false;
    arena.Buffs(hero).AddBuff(BuffType::Stealth, F(1), &hero, 0, {});
    arena.Buffs(hero).RemoveBuff(BuffType::Stealth);
    EXPECT_FALSE(hero.IsStealth());

    Fighter& burning = arena.Add({});
    BattleExtension::AddBuff(burning, BuffType::OnFire, F(5), nullptr, F(1), F(1), nullptr);
    arena.Buffs(burning).AddBuff(BuffType::Drill, F(1), nullptr, 0, {});
    EXPECT_TRUE(burning.IsVisble());
    EXPECT_FALSE(burning.canBeHit());
    Fighter& plain = arena.Add({});
    arena.Buffs(plain).AddBuff(BuffType::Drill, F(1), nullptr, 0, {});
    EXPECT_FALSE(plain.IsVisble());
    arena.Buffs(plain).RemoveBuff(BuffType::Drill);
    EXPECT_TRUE(plain.IsVisble());
}

TEST(ProtectionBuffs, AFeignedDeathEndsInARealOneByTimeOrByRemoval)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    int ends = 0;
    a.Register(GamePlay::BattleConst::ACTOR_BUFF_FEIGN_DEATH_END,
               GamePlay::EventMgr::Handler::From(&ends, [&ends](GamePlay::EEventData*) { ++ends; }));
    arena.Buffs(a).AddBuff(BuffType::FeignDeath, arena.dt, nullptr, 0, {});
    arena.Step(a);
    EXPECT_EQ(a.deaths, 1);
    arena.Buffs(a).AddBuff(BuffType::FeignDeath, F(5), nullptr, 0, {});
    arena.Buffs(a).RemoveBuff(BuffType::FeignDeath);
    EXPECT_EQ(a.deaths, 2);
    EXPECT_EQ(ends, 2);
    // A death that clears the buffs finds the ended feint and does not end it again.
    class Clearing : public Fighter
    {
    public:
        void OnDeath() override
        {
            ++deaths;
            buffComp->ClearBuffs();
        }
    };
    Clearing& c = arena.Add<Clearing>({});
    arena.Buffs(c).AddBuff(BuffType::FeignDeath, F(5), nullptr, 0, {});
    arena.Buffs(c).RemoveBuff(BuffType::FeignDeath);
    EXPECT_EQ(c.deaths, 1);
    EXPECT_EQ(arena.battle.Slot<GamePlay::BuffPool>().Count(), 1u);  // given back once
}

TEST(ProtectionBuffs, GhostIsUnhittableUnstoppableStillBurns)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    arena.Buffs(a).AddBuff(BuffType::Ghost, F(1), nullptr, 0, {});
    EXPECT_TRUE(a.IsGhost());
    EXPECT_FALSE(a.canBeHit());
    arena.Buffs(a).AddBuff(BuffType::Unstoppable, F(1), nullptr, 0, {});
    EXPECT_NE(BattleExtension::AddBuff(a, BuffType::OnFire, F(1), nullptr, F(1), F(1), nullptr), nullptr);
    EXPECT_EQ(BattleExtension::AddBuff(a, BuffType::Stun, F(1), nullptr, F(1)), nullptr);
}

}  // namespace
