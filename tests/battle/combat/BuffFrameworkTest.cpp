#include "battle/combat/BuffMgr.h"
#include "battle/combat/ControlBuffs.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleExtension.h"
#include "battle/world/BattleHooks.h"

#include "tests/battle/combat/support/CombatFixture.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

using namespace dm::engine::physics;

namespace
{

using namespace combat_test;
using GamePlay::BattleExtension;
using GamePlay::Buff;

Buff* AsBuff(GamePlay::IBuff* b)
{
    return dynamic_cast<Buff*>(b);
}

TEST(BuffFramework, AddRefreshOverlayAndRefuseFollowTheRules)
{
    struct Case
    {
        const char* name;
        std::vector<BuffType> held;
        BuffType add;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"stun on a frozen actor", {BuffType::Freeze}, BuffType::Stun, true},
        {"freeze on a stunned actor", {BuffType::Stun}, BuffType::Freeze, true},
        {"fire on an invulnerable actor", {BuffType::Invlunerable}, BuffType::OnFire, true},
        {"toxic on a drilling actor", {BuffType::Drill}, BuffType::Toxic, true},
        {"push-back on an unstoppable actor", {BuffType::Unstoppable}, BuffType::Pushback, true},
        {"stiff on an unstoppable actor", {BuffType::Unstoppable}, BuffType::Stiff, true},
        {"fire on an unstoppable actor", {BuffType::Unstoppable}, BuffType::OnFire, false},
        {"toxic on an unstoppable actor", {BuffType::Unstoppable}, BuffType::Toxic, false},
        {"stun on an entangled actor", {BuffType::Enwind}, BuffType::Stun, false},
        {"slow on an invulnerable actor", {BuffType::Invlunerable}, BuffType::MoveRate, false},
    };
    for (const Case& c : cases)
    {
        CombatArena arena;
        Fighter& a = arena.Add({});
        for (BuffType held : c.held)
        {
            ASSERT_NE(arena.Buffs(a).AddBuff(held, Fixed::FromInt(5), nullptr, 0, {}), nullptr) << c.name;
        }
        const std::size_t listed = arena.Buffs(a).buffList().size();
        GamePlay::IBuff* added = arena.Buffs(a).AddBuff(c.add, Fixed::FromInt(2), nullptr, 0,
                                                        GamePlay::BuffParam{{}, {F(1), F(1)}});
        EXPECT_EQ(added == nullptr, c.refused) << c.name;
        EXPECT_EQ(a.HasBuff(c.add), !c.refused) << c.name;
        EXPECT_EQ(arena.Buffs(a).buffList().size() > listed, !c.refused) << c.name;
    }
}

TEST(BuffFramework, OverlayExtendsTheTimeLeftAndEveryAddCounts)
{
    struct Case
    {
        int overlay;
        double leftAfter;
    };
    for (const Case c : {Case{1, 3.5}, Case{0, 2.0}})
    {
        CombatArena arena;
        Fighter& a = arena.Add({});
        GamePlay::BuffMgr& buffs = arena.Buffs(a);
        Buff* ghost = AsBuff(buffs.AddBuff(BuffType::Ghost, F(3), nullptr, 0, {}));
        ghost->leftTimer(F(1.5));
        ASSERT_EQ(AsBuff(buffs.AddBuff(BuffType::Ghost, F(2), nullptr, c.overlay, {})), ghost);
        EXPECT_EQ(ghost->duration(), F(c.leftAfter));
        EXPECT_EQ(ghost->leftTimer(), F(c.leftAfter));
        EXPECT_EQ(ghost->currentOverlay(), 2);
        EXPECT_EQ(buffs.buffList().size(), 1u);
    }
}

TEST(BuffFramework, AnEndedBuffIsUnlistedNextStepAndReusedWithItsCountRestarted)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    GamePlay::BuffMgr& buffs = arena.Buffs(a);
    auto& pool = arena.battle.Slot<GamePlay::BuffPool>();
    Buff* ghost = AsBuff(buffs.AddBuff(BuffType::Ghost, arena.dt, nullptr, 0, {}));
    buffs.AddBuff(BuffType::Ghost, arena.dt, nullptr, 0, {});
    ASSERT_EQ(ghost->currentOverlay(), 2);
    arena.Step(a);  // the timer ends it
    EXPECT_FALSE(a.HasBuff(BuffType::Ghost));
    EXPECT_FALSE(a.IsGhost());
    EXPECT_EQ(buffs.GetBuff(BuffType::Ghost), ghost);
    // Re-added while still listed: the same object, counting from 1 again.
    EXPECT_EQ(AsBuff(buffs.AddBuff(BuffType::Ghost, arena.dt, nullptr, 0, {})), ghost);
    EXPECT_EQ(ghost->currentOverlay(), 1);
    arena.Step(a);
    arena.Step(a);
    EXPECT_EQ(buffs.GetBuff(BuffType::Ghost), nullptr);
    EXPECT_EQ(buffs.buffList().size(), 0u);
    EXPECT_EQ(pool.Count(), 1u);
    // The pool hands the object out again.
    EXPECT_EQ(AsBuff(buffs.AddBuff(BuffType::Ghost, arena.dt, nullptr, 0, {})), ghost);
    EXPECT_EQ(pool.Count(), 0u);
    // Leaving the match empties the pool.
    buffs.ClearBuffs();
    EXPECT_EQ(pool.Count(), 1u);
    arena.battle.Slot<GamePlay::World::BattleHooks>().Run(GamePlay::World::BattleHook::QuitMatch);
    EXPECT_EQ(pool.Count(), 0u);
}

TEST(BuffFramework, ZeroDurationNeverEndsAndADeadActorsBuffsStandStill)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    GamePlay::BuffMgr& buffs = arena.Buffs(a);
    Buff* endless = AsBuff(buffs.AddBuff(BuffType::Ghost, Fixed::Zero(), nullptr, 0, {}));
    Buff* timed = AsBuff(buffs.AddBuff(BuffType::Drill, F(2), nullptr, 0, {}));
    arena.Step(a, 100);
    EXPECT_TRUE(a.HasBuff(BuffType::Ghost));
    EXPECT_EQ(endless->startTimer(), arena.dt * Fixed::FromInt(100));
    EXPECT_FALSE(a.HasBuff(BuffType::Drill));
    timed = AsBuff(buffs.AddBuff(BuffType::Drill, F(2), nullptr, 0, {}));
    a.HP(Fixed::Zero());
    arena.Step(a, 50);
    EXPECT_EQ(timed->leftTimer(), F(2));
    a.HP(Fixed::FromInt(10));
    arena.Step(a);
    EXPECT_EQ(timed->leftTimer(), F(2) - arena.dt);
}

TEST(BuffFramework, ClearBuffsEndsAndUnlistsEveryBuff)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    std::vector<std::string> seen;
    for (const auto key :
         {GamePlay::BattleConst::ACTOR_BUFF_FREEZE_END, GamePlay::BattleConst::ACTOR_BUFF_SLIME_END,
          GamePlay::BattleConst::ACTOR_BUFF_IMMOVABLE_END})
    {
        a.Register(key, GamePlay::EventMgr::Handler::From(
                            &seen, [&seen, key](GamePlay::EEventData*) { seen.emplace_back(key); }));
    }
    GamePlay::BuffMgr& buffs = arena.Buffs(a);
    buffs.AddBuff(BuffType::Slime, F(3), nullptr, 0, {});
    buffs.AddBuff(BuffType::Freeze, F(3), nullptr, 0, {});
    ASSERT_EQ(buffs.buffList().size(), 3u);  // slime, immovable, freeze
    buffs.ClearBuffs();
    EXPECT_EQ(buffs.buffList().size(), 0u);
    for (BuffType t : {BuffType::Slime, BuffType::Freeze, BuffType::Immovable})
    {
        EXPECT_EQ(buffs.GetBuff(t), nullptr);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(a.canWalk());
}

TEST(BuffFramework, TypesWithoutAClassAddNothing)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    for (BuffType t :
         {BuffType::MaxSP, BuffType::None, static_cast<BuffType>(12345), static_cast<BuffType>(-1)})
    {
        EXPECT_EQ(BattleExtension::AddBuff(a, t, F(1), nullptr, F(1)), nullptr);
    }
    EXPECT_TRUE(arena.Buffs(a).buffList().empty());
    EXPECT_EQ(GamePlay::BuffMgr::CreatBuff(BuffType::MaxSP), nullptr);
}

TEST(BuffFramework, StiffPausesTheEntityAndItsOtherBuffsStandStill)
{
    CombatArena arena;
    Fighter& monster = arena.Add({});
    GamePlay::BuffMgr& buffs = arena.Buffs(monster);
    Buff* slime = AsBuff(buffs.AddBuff(BuffType::Slime, F(2), nullptr, 0, {}));
    buffs.AddBuff(BuffType::Stiff, arena.dt * Fixed::FromInt(3), nullptr, 0, {});
    EXPECT_TRUE(monster.isPause);
    const Fixed before = slime->leftTimer();
    arena.Step(monster, 3);
    EXPECT_FALSE(monster.isPause);
    EXPECT_EQ(monster._stffbuff, nullptr);
    EXPECT_EQ(slime->leftTimer(), before);
    arena.Step(monster);
    EXPECT_EQ(slime->leftTimer(), before - arena.dt);
    EXPECT_EQ(buffs.GetBuff(BuffType::Stiff), nullptr);
}

TEST(BuffFramework, TheActorFormsPackTheirNumbersAndRememberTheOriginal)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    Fighter& first = arena.Add({});
    const FixedVector2 v{Fixed::One(), Fixed::Zero()};
    auto* push = AsBuff(BattleExtension::AddBuff(a, BuffType::Movement, F(1), &first, v, F(3)));
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->m_data.vector2datas, std::vector<FixedVector2>{v});
    EXPECT_EQ(push->m_data.fpdatas, std::vector<Fixed>{F(3)});
    EXPECT_EQ(push->caster(), &first);
    auto* fire = AsBuff(BattleExtension::AddBuff(a, BuffType::OnFire, F(1), &first, F(4), F(0.5), &first));
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->original.Get(), &first);
    // Ending clears the references and the numbers.
    arena.Buffs(a).RemoveBuff(BuffType::OnFire);
    EXPECT_EQ(fire->original.Get(), nullptr);
    EXPECT_EQ(fire->caster(), nullptr);
    EXPECT_TRUE(fire->m_data.fpdatas.empty());
}

TEST(BuffFramework, DisposingTheComponentClearsItsBuffsAndTheActorsLink)
{
    CombatArena arena;
    Fighter& a = arena.Add({});
    arena.Buffs(a).AddBuff(BuffType::Ghost, F(1), nullptr, 0, {});
    ASSERT_TRUE(a.IsGhost());
    a.Dispose();
    EXPECT_FALSE(a.IsGhost());
    EXPECT_EQ(a.buffComp, nullptr);
}

// Buffs stocked before play: the first of a class started takes a stocked one (one allocation fewer
// a class at least), and a given-back buff is still what the next start of its class takes (the
// stocked ones only stand in for new ones).
TEST(BuffFramework, AStockedPoolMakesNoFirstBuffAndStillHandsBackTheRecycledOne)
{
    const std::vector<BuffType> types = {BuffType::Ghost, BuffType::Stun, BuffType::MoveRate, BuffType::Weak};
    const auto firstStarts = [&types](bool stocked)
    {
        CombatArena arena;
        Fighter& a = arena.Add({});
        if (stocked)
        {
            GamePlay::BuffMgr::StockPool(1);
        }
        const std::int64_t before = dm::tests::AllocationCount();
        for (const BuffType type : types)
        {
            EXPECT_NE(arena.Buffs(a).AddBuff(type, arena.dt, nullptr, 0, {}), nullptr);
        }
        return dm::tests::AllocationCount() - before;
    };
    EXPECT_GE(firstStarts(false) - firstStarts(true), static_cast<std::int64_t>(types.size()));

    CombatArena arena;
    Fighter& a = arena.Add({});
    GamePlay::BuffMgr& buffs = arena.Buffs(a);
    GamePlay::BuffMgr::StockPool(1);
    Buff* ghost = AsBuff(buffs.AddBuff(BuffType::Ghost, arena.dt, nullptr, 0, {}));
    buffs.ClearBuffs();
    GamePlay::BuffMgr::StockPool(1);
    EXPECT_EQ(AsBuff(buffs.AddBuff(BuffType::Ghost, arena.dt, nullptr, 0, {})), ghost);
    // Beyond the stock a class makes new ones as before.
    Fighter& b = arena.Add({});
    Fighter& c = arena.Add({});
    EXPECT_NE(arena.Buffs(b).AddBuff(BuffType::Ghost, arena.dt, nullptr, 0, {}), nullptr);
    EXPECT_NE(arena.Buffs(c).AddBuff(BuffType::Ghost, arena.dt, nullptr, 0, {}), nullptr);
    EXPECT_TRUE(b.HasBuff(BuffType::Ghost) && c.HasBuff(BuffType::Ghost));
}

}  // namespace
