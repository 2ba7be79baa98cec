/*
 * Checks, step by step, how paired portals prepare, carry heroes and cool down, when a furnace
 * drops its item, and that WithinReach() agrees with Distance(). The first four tests load a level
 * into an ObjectsArena, step it and read hero positions, portal states or bus messages; 15 steps
 * make one second. The last test needs no arena and compares the two functions over chosen edges
 * and a grid of points.
 */
#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/level/LevelManager.h"
#include "battle/objects/MapObjectLevel.h"
#include "battle/objects/MapObjectMath.h"
#include "battle/objects/TeleportalLogic.h"
#include "battle/player/Player.h"

#include "tests/battle/objects/support/ObjectsArena.h"

#include <gtest/gtest.h>

#include <cmath>

namespace objects_test
{
namespace
{

using GamePlay::TeleportalLogic;

// Each portal names the other as its exit, so the pair works both ways; their centres are 10
// apart.
const std::string kPortals =
    R"(, "teleportals": [{"name": "PortalA", "position": [-5, 0], "exit": "PortalB"},
                         {"name": "PortalB", "position": [5, 0], "exit": "PortalA"}])";

struct Portals
{
    // The hero count is read before spawns is moved from: a braced list is evaluated left to
    // right, and heroes comes before spawns in ObjectsArenaDef.
    explicit Portals(std::vector<FixedVector2> spawns)
        : arena({.heroes = static_cast<int>(spawns.size()),
                 .level = LevelText(kPortals),
                 .spawns = std::move(spawns)})
    {
    }
    // The index follows the order in kPortals: 0 is PortalA, 1 is PortalB.
    TeleportalLogic& A() { return *arena.Map().portals.at(0); }
    TeleportalLogic& B() { return *arena.Map().portals.at(1); }
    ObjectsArena arena;
};

TEST(Teleportal, AHeroNearAnIdlePortalSendsBothHalvesAcrossAfterTheirPreparation)
{
    // Hero 0 stands 1.9 from A, hero 1 stands 0.5 from B, and hero 2 is about 9.4 from both, the
    // square root of 25 + 64.
    Portals p({V(-5, 1.9f), V(5.5f, 0), V(0, 8)});
    p.arena.Step();
    EXPECT_EQ(p.A()._state, TeleportalLogic::State::Preparing);
    EXPECT_EQ(p.B()._state, TeleportalLogic::State::Preparing) << "the partner starts too";
    p.arena.Step(13);
    EXPECT_NEAR(p.arena.Hero(0).position().x, -5.0f, 1e-4f) << "still preparing after 14 steps";
    p.arena.Step();  // 15 steps: 1 s
    EXPECT_NEAR(p.arena.Hero(0).position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.arena.Hero(0).position().y, 0.0f, 1e-4f) << "to the partner's x and y";
    // Hero 1 left from 5.5 and lands on -5.0, not -4.5: the offset from the portal is not kept.
    EXPECT_NEAR(p.arena.Hero(1).position().x, -5.0f, 1e-4f)
        << "the other side in the same step, not carried back";
    EXPECT_NEAR(p.arena.Hero(2).position().y, 8.0f, 1e-4f) << "out of reach";
    EXPECT_EQ(p.A()._state, TeleportalLogic::State::Cooldowning);
    EXPECT_EQ(p.B()._state, TeleportalLogic::State::Cooldowning);
    EXPECT_EQ(p.arena.view.Count("teleported"), 2);
}

TEST(Teleportal, ItsCooldownHoldsThenItIsIdleAgainAndTheHeroMayPassAgain)
{
    // Counted from the start, the pair fires at step 15, is idle at step 29 and carries the hero
    // back at step 44, a full 15 steps after it became idle.
    Portals p({V(-5, 0), V(0, 8)});
    p.arena.Step(15);
    ASSERT_NEAR(p.arena.Hero(0).position().x, 5.0f, 1e-4f);
    EXPECT_FALSE(p.arena.Hero(0).canUseTeleportal);
    p.arena.Step(4);
    EXPECT_TRUE(p.arena.Hero(0).canUseTeleportal) << "three steps later";
    p.arena.Step(9);
    EXPECT_EQ(p.A()._state, TeleportalLogic::State::Cooldowning) << "a cooldown of 1 s";
    EXPECT_NEAR(p.arena.Hero(0).position().x, 5.0f, 1e-4f);
    p.arena.Step();
    EXPECT_EQ(p.A()._state, TeleportalLogic::State::None);
    p.arena.Step(14);
    EXPECT_NEAR(p.arena.Hero(0).position().x, 5.0f, 1e-4f);
    p.arena.Step();
    EXPECT_NEAR(p.arena.Hero(0).position().x, -5.0f, 1e-4f)
        << "standing on B, it is carried back a cycle later";
}

TEST(Teleportal, AHeroWhoLeavesBeforeItFiresStays)
{
    Portals p({V(-5, 0), V(5, 5)});
    p.arena.Step(3);
    p.arena.Place(0, V(-9, 0));
    p.arena.Place(1, V(5, 0.5f));  // walks onto B while it prepares
    // 3 + 12 = 15 steps, when the pair fires. Where the heroes stand at that moment decides who is
    // carried: hero 0 was on A at the start and stays, hero 1 came late and goes.
    p.arena.Step(12);
    EXPECT_NEAR(p.arena.Hero(0).position().x, -9.0f, 1e-4f);
    EXPECT_NEAR(p.arena.Hero(1).position().x, -5.0f, 1e-4f);
}

TEST(EnergyFurnace, DropsItsRowInTheRingAroundItAtSetUpAndEachPeriod)
{
    const std::string furnace =
        R"(, "energyFurnaces": [{"name": "Furnace", "position": [0, 0], "scale": [2, 3], "colliderRadius": 1.5}])";
    // Held back so that the handler below is registered before the first drop; with the default
    // start that drop would happen inside the constructor and go unrecorded.
    ObjectsArena arena({.level = LevelText(furnace, {}, "[40, 40]"),
                        .spawns = {V(-15, 15), V(15, 15)},
                        .startLogic = false});
    std::vector<std::pair<std::int32_t, dm::engine::fixmath::FloatVector3>> drops;
    GamePlay::BattleBus::Current().Register<std::int32_t, dm::engine::fixmath::FloatVector3>(
        GamePlay::BattleConst::MAP_DROP_ITEM_MSG,
        [&](std::int32_t row, dm::engine::fixmath::FloatVector3 at) { drops.emplace_back(row, at); });
    GamePlay::EnergyFurnaceLogic& f = *arena.Map().furnaces.at(0);
    EXPECT_EQ(f.radius, F(4.5f)) << "1.5 at the larger scale 3";
    arena.Level().StartLogicObjects();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].first, 12);
    // The larger of |x| and |y| measures a square ring, so a drop towards a corner may lie farther
    // than 10.6 in a straight line.
    const float ring = std::max(std::fabs(drops[0].second.x), std::fabs(drops[0].second.y));
    EXPECT_GE(ring, 4.0f);
    EXPECT_LE(ring, 10.6f);
    EXPECT_EQ(drops[0].second.z, 0.0f);
    // One step short of 30 x 15 = 450, which pins the period to the exact step.
    arena.Step(449);
    EXPECT_EQ(drops.size(), 1u);
    arena.Step();
    EXPECT_EQ(drops.size(), 2u) << "30 s later";
}

TEST(Teleportal, TheReachTestAnswersAsTheDistanceDoesAtItsEdges)
{
    const auto raw = [](std::int64_t r) { return Fixed::FromRaw(r); };
    const std::int64_t one = Fixed::kOneRaw;
    struct Case
    {
        FixedVector2 offset;
        Fixed reach;
    };
    // The last of these offsets is about 56569 long, inside its reach of 60000, while its squared
    // length of 3.2 billion is beyond a signed 32-bit integer.
    std::vector<Case> cases = {
        {{raw(3 * one), Fixed::Zero()}, raw(3 * one)},      // on the edge along an axis
        {{raw(3 * one + 1), Fixed::Zero()}, raw(3 * one)},  // one unit of the last place past it
        {{raw(3 * one + 2), Fixed::Zero()}, raw(3 * one)},
        {{raw(-3 * one - 1), raw(5)}, raw(3 * one)},
        {{raw(one), raw(one)}, raw(one)},               // the diagonal is longer than either axis
        {{raw(one - 1), Fixed::Zero()}, raw(one - 2)},  // under 1 the bound does not hold
        {{raw(one - 1), raw(one - 1)}, raw(one)},
        {{raw(2 * one), Fixed::Zero()}, raw(-1)},  // no reach at all
        {{Fixed::Zero(), Fixed::Zero()}, Fixed::Zero()},
        {{Fixed::FromInt(40000), Fixed::FromInt(-40000)}, Fixed::FromInt(60000)},
    };
    // A spread around a reach of 4.5, both signs, across the grid's edge.
    for (std::int64_t x = -6 * one; x <= 6 * one; x += one / 3 + 7)
    {
        // The few raw units added to each stride make the grid drift off exact thirds and halves.
        for (std::int64_t y = -6 * one; y <= 6 * one; y += one / 2 + 13)
        {
            cases.push_back({{raw(x), raw(y)}, F(4.5f)});
        }
    }
    const FixedVector2 here{F(-5.0f), F(0.25f)};
    for (const Case& c : cases)
    {
        // The base point is not the origin, so both functions have to work on a difference of
        // positions. Distance() is the reference, rounding included: the test asks for the same
        // answer from both.
        const FixedVector2 there = here + c.offset;
        EXPECT_EQ(GamePlay::MapObjectMath::WithinReach(there, here, c.reach),
                  FixedVector2::Distance(there, here) <= c.reach)
            << c.offset.x.Raw() << ", " << c.offset.y.Raw() << " within " << c.reach.Raw();
    }
}

}  // namespace
}  // namespace objects_test
