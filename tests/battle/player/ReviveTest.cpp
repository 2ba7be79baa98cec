#include "core/util/FixedStep.h"

#include "battle/player/DashState.h"
#include "battle/player/DeadState.h"
#include "battle/player/HeroFactory.h"
#include "battle/player/IdleState.h"
#include "battle/player/InputMgr.h"
#include "battle/player/RestoreMgr.h"
#include "battle/player/ResurgenceMgr.h"

#include "tests/battle/player/scenario/HeroScenario.h"

#include <cmath>

namespace hero_test
{
namespace
{

using GamePlay::BuffType;
using GamePlay::Player;
using GamePlay::PlayerInputType;

class ReviveTest : public HeroSuite
{
};

// Hero 0 and hero 2 are team-mates (team 1), hero 1 is their opponent. Hero 2 goes down; after its
// zone opens, `rescuers` stand in it.
struct Downed
{
    explicit Downed(HeroArena& a) : arena(a), downed(a.Hero(2))
    {
        arena.Runner().revives = true;
        arena.Place(2, V(4, 4));
        downed.Die(GamePlay::DamegeSource::melee, arena.Hero(1).guid);
        arena.Step(16);  // the zone opens one second after the death
    }
    void Stand(int hero) { arena.Place(hero, downed.DeathPosition()); }
    float progress() const { return downed.resurgenceMgr->reviveTimer; }

    HeroArena& arena;
    Player& downed;
};

TEST_F(ReviveTest, OneRescuerRevivesAfterFifteenAdditions)
{
    Twice({.heroes = 3, .teams = true},
          [](HeroArena& arena)
          {
              arena.Appear(2);
              Downed d(arena);
              EXPECT_EQ(d.progress(), 0.0f);
              d.Stand(0);
              arena.Step(1);  // the contact begins: no progress yet
              for (int i = 1; i <= 14; ++i)
              {
                  arena.Step(1);
                  EXPECT_NEAR(d.progress(), i * 0.06666667f, 1e-5f) << "addition " << i;
              }
              EXPECT_FALSE(d.downed.isAlive()) << "fourteen additions give about 0.93";
              arena.Step(1);  // the 15th addition reaches exactly 1
              EXPECT_EQ(d.progress(), 1.0f);
              arena.Step(1);
              EXPECT_TRUE(d.downed.isAlive());
              EXPECT_EQ(d.downed.HP(), Fixed::FromInt(50)) << "revivedHpRatio 0.5 of 100";
              EXPECT_EQ(d.progress(), 0.0f);
              EXPECT_TRUE(d.downed.resurgenceMgr->saveFriends.empty());
              const auto& log = arena.appearLog;
              EXPECT_NE(std::find(log.begin(), log.end(), "17 clock on"), log.end())
                  << "shown at the first addition";
          });
}

// The zone of a hero drawn at twice the size lies twice as far behind it and is twice as wide: where
// the revive puts the hero.
TEST_F(ReviveTest, AScaledHerosZoneLiesWhereItsReviveWouldPutIt)
{
    HeroArena arena({.heroes = 3, .teams = true, .propertys = {{PropertyType::modelScale, 2.0f}}});
    Downed d(arena);
    const auto bounds = arena.World().Physics().BoundsOf(d.downed.deathCollider);
    ASSERT_TRUE(bounds.has_value());
    const auto at = d.downed.DeathPosition().ToFloat();
    EXPECT_NEAR((bounds->min.x + bounds->max.x) / 2.0f, at.x, 1e-4f);
    EXPECT_NEAR((bounds->min.y + bounds->max.y) / 2.0f, at.y, 1e-4f);
    EXPECT_NEAR(bounds->max.x - bounds->min.x, 2.0f * 2.0f * GamePlay::HeroTemplate{}.deathRadius, 1e-4f);
    const auto centre = d.downed.TS_Position().ToFloat();
    EXPECT_NEAR(std::hypot(at.x - centre.x, at.y - centre.y), 2.0f, 1e-4f);
}

TEST_F(ReviveTest, ProgressDecaysFourStepsPerStepWithoutARescuer)
{
    HeroArena arena({.heroes = 3, .teams = true});
    Downed d(arena);
    d.Stand(0);
    arena.Step(11);  // the contact begins, then ten additions
    EXPECT_NEAR(d.progress(), 10 * 0.06666667f, 1e-5f);
    arena.Place(0, V(-8, -8));
    arena.Step(1);  // the last addition is counted; the contact ends
    EXPECT_NEAR(d.progress(), 10 * 0.06666667f, 1e-5f);
    arena.Step(1);
    EXPECT_NEAR(d.progress(), 6 * 0.06666667f, 1e-5f) << "four steps' worth lost per step";
    arena.Step(2);
    EXPECT_LE(d.progress(), 0.0f) << "gone after three steps without progress";
    arena.Step(1);
    EXPECT_EQ(d.progress(), 0.0f);
    EXPECT_FALSE(d.downed.isAlive());
}

TEST_F(ReviveTest, OnlyAnAbleTeamMateAddsProgress)
{
    struct Case
    {
        const char* name;
        int rescuer;
        std::function<void(HeroArena&)> set;
    };
    const Case cases[] = {
        {"no team revives", 0, [](HeroArena& a) { a.Runner().revives = false; }},
        {"a stunned team-mate", 0,
         [](HeroArena& a) { a.Buffs(0).AddBuff(BuffType::Stun, Fixed::FromInt(10), nullptr, 0, {}); }},
        {"a frozen team-mate", 0,
         [](HeroArena& a) { a.Buffs(0).AddBuff(BuffType::Freeze, Fixed::FromInt(10), nullptr, 0, {}); }},
        {"a team-mate that may not walk", 0, [](HeroArena& a) { a.Hero(0).canWalk(false); }},
        {"an opponent", 1, [](HeroArena&) {}},
        {"a team-mate just hit", 0, [](HeroArena& a) { a.Hero(0).saveFriendMgr->BreakSave(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HeroArena arena({.heroes = 3, .teams = true});
        Downed d(arena);
        c.set(arena);
        d.Stand(c.rescuer);
        arena.Step(5);
        EXPECT_EQ(d.progress(), 0.0f);
    }
}

TEST_F(ReviveTest, TwoRescuersReviveTwiceAsFast)
{
    HeroArena arena({.heroes = 4, .teams = true});
    // Heroes 0 and 2 are on team 1; hero 3 joins them.
    arena.Hero(3).Team = arena.Hero(0).Team;
    Downed d(arena);
    d.Stand(0);
    d.Stand(3);
    arena.Step(1 + 8);
    EXPECT_NEAR(d.progress(), 16 * 0.06666667f, 1e-4f);
    arena.Step(1);
    EXPECT_TRUE(d.downed.isAlive());
    EXPECT_TRUE(d.downed.resurgenceMgr->saveFriends.empty());
}

TEST_F(ReviveTest, OutOfFightHealOnlyInPvpAndTheHeroTrial)
{
    struct Case
    {
        MatchDefinition match;
        bool heals;
    };
    const Case cases[] = {{MatchDefinition::KingOfTheHill, true},
                          {MatchDefinition::HeroTrial, true},
                          {MatchDefinition::Breakthrough, false},
                          {MatchDefinition::Challenge, false},
                          {MatchDefinition::TreasureZone, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.match));
        Twice({.heroes = 1, .match = c.match},
              [&c](HeroArena& arena)
              {
                  Player& hero = arena.Hero(0);
                  hero.HP(Fixed::FromInt(50));
                  hero.IsOutOfFight(false);
                  arena.Step(44);
                  EXPECT_EQ(hero.IsOutOfFight(), false) << "outOfFightSpeed 3 s";
                  arena.Step(2);
                  EXPECT_EQ(hero.IsOutOfFight(), c.heals);
                  arena.Step(20);
                  EXPECT_NEAR(hero.HP().ToDouble(), c.heals ? 60.0 : 50.0, 1e-6)
                      << "10 % of HpLimit each second";
              });
    }
}

// The out-of-fight wait counts from the last hit: a hit one second into it starts it again.
TEST_F(ReviveTest, AHitRestartsTheOutOfFightWait)
{
    HeroArena arena({.heroes = 2, .match = MatchDefinition::KingOfTheHill});
    Player& hero = arena.Hero(0);
    hero.HP(Fixed::FromInt(50));
    hero.IsOutOfFight(false);
    arena.Step(15);
    ASSERT_TRUE(hero.BeHit(GamePlay::DamegeSource::melee,
                           {.type = GamePlay::DamageType::DefaultDamage, .value = Fixed::FromInt(1)},
                           arena.Hero(1).guid));
    EXPECT_EQ(hero.outOfFightTimer(), Fixed::Zero());
    arena.Step(44);
    EXPECT_FALSE(hero.IsOutOfFight()) << "3 s after the hit, not after the first";
    arena.Step(2);
    EXPECT_TRUE(hero.IsOutOfFight());
}

TEST_F(ReviveTest, BurningOrFrozenHeroesAndFullOnesDoNotCountTimeOutOfFight)
{
    for (const BuffType held : {BuffType::OnFire, BuffType::Freeze})
    {
        HeroArena arena({.heroes = 1});
        Player& hero = arena.Hero(0);
        hero.HP(Fixed::FromInt(50));
        hero.IsOutOfFight(false);
        arena.Buffs(0).AddBuff(held, Fixed::FromInt(100), nullptr, 0, {});
        arena.Step(10);
        EXPECT_EQ(hero.outOfFightTimer(), Fixed::Zero());
    }
    HeroArena full({.heroes = 1});
    full.Hero(0).IsOutOfFight(false);
    full.Step(10);
    EXPECT_EQ(full.Hero(0).outOfFightTimer(), Fixed::Zero());
}

TEST_F(ReviveTest, TheAcceleratedRunSpendsSpDownToZeroAndMustBeReleased)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    hero.SP(Fixed::FromFloat(0.05f));
    hero.IsAccelerating(true);
    hero.restoreMgr->ConsumeSP(dm::core::kFixedStep);
    // spConsumeValue 1.5 per second: 0.1 a step, more than is left.
    EXPECT_EQ(hero.SP(), Fixed::Zero()) << "never below zero";
    EXPECT_FALSE(hero.IsAccelerating());
    EXPECT_TRUE(hero.playerInput->dashHeldIsBlocked);
}

TEST_F(ReviveTest, SpComesBackOverTimeExceptWhileDashingOrRunning)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    hero.SP(Fixed::One());
    arena.Step(15);
    // spRecoveryValue 1 per spRecoveryDuration 2 s.
    EXPECT_NEAR(hero.SP().ToDouble(), 1.5, 1e-3);

    hero.playerInput->Record(PlayerInputType::Dash, true);
    arena.Step(1);
    ASSERT_TRUE(hero.IsDashing());
    const Fixed during = hero.SP();
    arena.Step(3);
    EXPECT_EQ(hero.SP(), during) << "no regeneration while dashing";
    arena.Step(4);
    EXPECT_FALSE(hero.IsDashing());
    EXPECT_GT(hero.SP(), during);
}

}  // namespace
}  // namespace hero_test
