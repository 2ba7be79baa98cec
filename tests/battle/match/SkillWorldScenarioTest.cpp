// The skill effects' world of a real battle on the hero arena: volleys, chains, the pot shot, the clone
// and the shield ring make and meet real projectiles. Each scenario runs twice; the checks hold in both
// runs and the world hash at the end is the same.
#include "battle/combat/powerups/Doppelganger.h"
#include "battle/combat/powerups/PowerupsInstall.h"
#include "battle/combat/powerups/SkillEffect.h"
#include "battle/combat/powerups/SkillMgr.h"
#include "battle/combat/powerups/SkillWorld.h"
#include "battle/match/DoppelgangerEntity.h"
#include "battle/match/MatchSkillWorld.h"
#include "battle/match/MatchSkillWorldInstall.h"
#include "battle/player/Bullet.h"
#include "battle/player/Chain.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerDisc.h"
#include "battle/player/ProjectileBase.h"
#include "battle/player/SimpleDisc.h"
#include "battle/world/BattleManager.h"
#include "battle/world/EntityControl.h"

#include "tests/battle/player/scenario/HeroScenario.h"
#include "tests/battle/player/scenario/ProjectileScenario.h"
#include "tests/tables/support/TablePeers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PowerupFixture.h"

namespace
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using GamePlay::DiscType;
using GamePlay::InputData;
using GamePlay::Player;
using hero_scenario::HeroArena;
using hero_scenario::HeroArenaDef;
using hero_test::Dist;
using hero_test::Pool;
using hero_test::Twice;
using hero_test::V;

// Describes an arena whose battle gets the match's own skill world, with the powerups installed
// after it on request. The flag is captured by value because the installer runs long after this
// function has returned.
HeroArenaDef RealWorld(int heroes, bool powerups = false)
{
    HeroArenaDef def{.heroes = heroes};
    def.install = [powerups](GamePlay::BattleContext& ctx)
    {
        GamePlay::InstallMatchSkillWorld(ctx);
        if (powerups)
        {
            GamePlay::InstallPowerups(ctx);
        }
    };
    return def;
}

// The hero throws as its release does: from its launch point, facing the direction.
void Throw(HeroArena& arena, int index, FixedVector2 dir)
{
    Player& hero = arena.Hero(index);
    // The turn comes first, so the launch point is read from a hero who already faces the throw.
    // The facing is normalised, while the launch gets the direction as given.
    hero.RotateSnapTo(dir.Normalized());
    hero.LaunchDisc(hero.DiscLaunchPoint(), dir);
}

// Lists the owner's discs still in play, in the order the owner holds them; the volley test
// matches its headings by that order. The cast skips other kinds of projectile, and the enable
// check skips discs that have already ended.
std::vector<::PlayerDisc*> Discs(const GamePlay::Actor& owner)
{
    std::vector<::PlayerDisc*> out;
    for (GamePlay::Entity* e : owner.projectiles)
    {
        if (auto* disc = dynamic_cast<::PlayerDisc*>(e); disc != nullptr && disc->enable)
        {
            out.push_back(disc);
        }
    }
    return out;
}

// The constants are shared by the whole process. They are copied before the change and put back in
// TearDown, which gtest runs even when a test stops at a failed assertion, so the longer aim
// cannot leak into other suites.
class SkillWorldScenario : public hero_test::HeroSuite
{
protected:
    void SetUp() override
    {
        saved_ = ConstCfgTestPeer::Values();
        // Clones aim as far as the sample content lets them.
        ConstCfgTestPeer::Values().AutoThrowAimDistance = 8.0f;
    }
    void TearDown() override { ConstCfgTestPeer::Values() = saved_; }

private:
    ConstCfgValues saved_{};
};

TEST_F(SkillWorldScenario, AVolleyReplacesTheThrownDiscWithRealDiscsThatFlyAndHit)
{
    // One kind of volley with the numbers that size it. The expected count is for the whole
    // volley: a cross of 1 makes one disc to each side and keeps a forward one, and a back row of
    // 2 also adds a forward disc, so both come to 3.
    struct Case
    {
        const char* name;
        std::vector<PowerupType> kinds;
        // Sets the hero's row size directly, which is why these runs need no powerup tables.
        std::function<void(Player&)> numbers;
        int discs;
        // Heading of each disc made, as (x, y) of its throw direction.
        std::vector<FixedVector2> headings;
    };
    const std::vector<Case> cases = {
        {"forward row of 3",
         {PowerupType::ForwardMulti},
         [](Player& h) { h.skill_forwardParallelMulti = Fixed::FromInt(3); },
         3,
         {V(1, 0), V(1, 0), V(1, 0)}},
        {"cross of 1 with its forward disc",
         {PowerupType::CrossMulti},
         [](Player& h) { h.skill_crossParallelMulti = Fixed::One(); },
         3,
         {V(0, -1), V(0, 1), V(1, 0)}},
        {"back row of 2 with its forward disc",
         {PowerupType::BackMulti},
         [](Player& h) { h.skill_backParallelMulti = Fixed::FromInt(2); },
         3,
         {V(-1, 0), V(-1, 0), V(1, 0)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Twice(RealWorld(2),
              [&c](HeroArena& arena)
              {
                  arena.Place(0, V(-4, 0));
                  arena.Place(1, V(0, 0));
                  Player& hero = arena.Hero(0);
                  for (PowerupType kind : c.kinds)
                  {
                      // The powerup is given first and the numbers are set afterwards, so the
                      // sizes of the case are the last ones written before the throw.
                      arena.Skills(0).Give(kind);
                  }
                  c.numbers(hero);
                  // Health is noted before the throw, because the later check looks for any loss
                  // and not for a certain amount of damage.
                  const Fixed hp = arena.Hero(1).HP();
                  Throw(arena, 0, V(1, 0));
                  // No step has run since the throw, so the volley must be formed inside the
                  // launch itself.
                  const std::vector<::PlayerDisc*> made = Discs(hero);
                  ASSERT_EQ(static_cast<int>(made.size()), c.discs)
                      << "the thrown disc gave way to its volley";
                  EXPECT_EQ(hero.ParallelCount(), c.discs);
                  // The pool agrees with the owner's list. Had the thrown disc stayed in play
                  // beside its volley, this would count one more.
                  EXPECT_EQ(Pool().CountSpawned("PlayerDisc"), c.discs);
                  for (std::size_t i = 0; i < made.size(); ++i)
                  {
                      EXPECT_EQ(made[i]->discType, DiscType::Multi);
                      EXPECT_LT(Dist(made[i]->throwDirection, c.headings[i]), 1e-3) << "disc " << i;
                      // Volley discs never spread again.
                      for (PowerupType kind : c.kinds)
                      {
                          // A volley disc that kept the powerup could start a volley of its own,
                          // and each of those another.
                          EXPECT_FALSE(made[i]->Has(kind));
                      }
                  }
                  // The position is taken before the step, so the comparison measures one step of
                  // flight.
                  const FixedVector2 start = made.front()->TS_Position();
                  arena.Step(1);
                  EXPECT_GT(Dist(made.front()->TS_Position(), start), 0.5) << "it flies";
                  // Every case has a disc heading (1, 0), and the second hero stands 4 units along
                  // that line. Seven steps in all are enough for it to arrive.
                  arena.Step(6);
                  EXPECT_LT(arena.Hero(1).HP(), hp) << "the forward disc hits the hero ahead";
              });
    }
}

TEST_F(SkillWorldScenario, AChainJumpsBetweenRealTargetsUpToItsLimit)
{
    // Needs four heroes: the thrower, the one struck by the disc, and one target for each of the
    // two links.
    Twice(RealWorld(4),
          [](HeroArena& arena)
          {
              // A link covers 8/3 units a step and strikes where a step ends: the heroes stand there.
              arena.Place(0, V(-8, 0));
              arena.Place(1, V(-4, 0));
              // Hero 2 is 16/3 from hero 1, exactly two steps of a link, and hero 3 is 8/3 from
              // hero 2, exactly one. Moving either off this grid could let a link step past its
              // target.
              arena.Place(2, V(4.0 / 3, 0));
              arena.Place(3, V(4.0 / 3, 8.0 / 3));
              Player& hero = arena.Hero(0);
              arena.Skills(0).Give(PowerupType::HitMultiMarbles);
              // A limit of 2 allows two links after the disc's own hit.
              hero.skill_HitMultiMarblesCountLimit = Fixed::FromInt(2);
              // From hero 1, hero 2 is about 5.33 away and hero 3 about 5.96. Both lie within 6,
              // so the first link has a real choice and must take the nearer.
              hero.skill_HitMultiMarblesRange = Fixed::FromInt(6);
              std::vector<Fixed> hp;
              for (int i = 0; i < arena.HeroCount(); ++i)
              {
                  hp.push_back(arena.Hero(i).HP());
              }
              Throw(arena, 0, V(1, 0));
              int chainsSeen = 0;
              for (int step = 0; step < 30; ++step)
              {
                  arena.Step(1);
                  // Links are short-lived, so the highest number seen in any step is kept; looking
                  // just at the end would find none.
                  chainsSeen = std::max(chainsSeen, Pool().CountSpawned("Chain"));
              }
              EXPECT_LT(arena.Hero(1).HP(), hp[1]) << "the disc";
              EXPECT_LT(arena.Hero(2).HP(), hp[2]) << "the first link, to the nearest of the struck";
              EXPECT_LT(arena.Hero(3).HP(), hp[3]) << "the second link, from hero 2 to its nearest";
              // The thrower is 4 from hero 1, closer than hero 2, yet the chain must not pick him.
              EXPECT_EQ(hero.HP(), hp[0]);
              EXPECT_GE(chainsSeen, 1);
              EXPECT_EQ(Pool().CountSpawned("Chain"), 0) << "every link ended";
              // Ended links stay in the pool as idle objects, so spawned plus idle gives the chain
              // objects it holds in all.
              EXPECT_EQ(Pool().CountSpawned("Chain") + Pool().CountIdle("Chain"), 2) << "two links, no third";
          });
}

TEST_F(SkillWorldScenario, ThePotShotFiresRealSimpleDiscsThatLand)
{
    // The tables are loaded once, outside the two runs, so both read the same content. The hero
    // tables are handed over together with the skill rows because the arena's heroes need theirs
    // too.
    HeroArena::LoadTables();
    powerup_test::LoadSkillTables({{.id = 1, .levels = {101}, .type = "Ultimate_Potshoot", .usingType = 1}},
                                  {{.id = 101,
                                    .fields = {2000, 40000, 200000, 10000, 10000},
                                    .range = 50000,
                                    .preparation = 2000,
                                    .casting = 0,
                                    .recover = 2000}},
                                  HeroArena::HeroTables());
    Twice(RealWorld(3, true),
          [](HeroArena& arena)
          {
              // The skill list is set up from the loaded tables before a skill is added by its id.
              GamePlay::BattleUtil::SetupSkillList();
              arena.Place(0, V(0, 0));
              arena.Place(1, V(0, -4));
              arena.Place(2, V(6, 6));
              Player& hero = arena.Hero(0);
              // The hero holds its skills through a more general type, so the cast also proves
              // that the powerups were really installed in this battle.
              auto* skills = dynamic_cast<GamePlay::SkillMgr*>(hero.skillMrg);
              ASSERT_NE(skills, nullptr);
              ASSERT_NE(skills->AddSkill(1), nullptr);
              // The ultimate's points are filled to their limit, so the press below is not turned
              // down for lack of charge.
              hero.ultimateSP(hero.ultimateSpLimit());
              const Fixed hp = arena.Hero(1).HP();
              // The press is set two frames ahead, so the script is already in place when that
              // frame comes.
              const std::int32_t press = arena.World().frame() + 2;
              arena.Script(0,
                           [press](std::int32_t frame) -> std::optional<InputData>
                           {
                               // The button is down for a single frame; in all others the script
                               // has no input to give. One press must therefore be enough for the
                               // whole series of shots.
                               if (frame != press)
                               {
                                   return std::nullopt;
                               }
                               InputData d;
                               d.ultimate = true;
                               // Aimed straight down at hero 1 on (0, -4). Hero 2 on (6, 6) lies
                               // well off that line.
                               d.ts_ultimate(V(0, -1));
                               return d;
                           });
              int flying = 0;
              for (int step = 0; step < 40; ++step)
              {
                  arena.Step(1);
                  // Shots land and return to the pool while the loop runs, so the peak is recorded
                  // along the way.
                  flying = std::max(flying, Pool().CountSpawned("SimpleDisc"));
              }
              EXPECT_GE(flying, 1);
              // Counting idle objects as well includes the shots that have already landed.
              EXPECT_EQ(Pool().CountSpawned("SimpleDisc") + Pool().CountIdle("SimpleDisc"), 4)
                  << "four shots";
              EXPECT_LT(arena.Hero(1).HP(), hp) << "the shots land on the hero in front";
              // Compared with hero 1's starting health, which works because the heroes begin with
              // equal health.
              EXPECT_EQ(arena.Hero(2).HP(), hp) << "and on nobody aside";
          });
}

// Hero 0 at the origin summons one clone (on the origin too: the arena has no level box to place it in);
// hero 1 stands 5 to the right, in the clone's aim.
GamePlay::DoppelgangerEntity* Summon(HeroArena& arena, Fixed lifetime, Fixed cooldown)
{
    arena.Place(0, V(0, 0));
    arena.Place(1, V(5, 0));
    Player& hero = arena.Hero(0);
    // The clone is made through the same entry point the skill effect uses; nothing is placed by
    // hand.
    GamePlay::SkillEffect::CreatDoppelganger(hero, 2, lifetime, cooldown, Fixed::One(), Fixed::FromInt(2));
    const std::vector<GamePlay::Doppelganger*>& clones = GamePlay::Doppelganger::ClonesOf(hero);
    // A gtest ASSERT needs a function that returns void, so the count is only expected here, and
    // null goes back when there is no clone or it is of another type. Each caller asserts on the
    // pointer before using it.
    EXPECT_EQ(clones.size(), 1u);
    return clones.empty() ? nullptr : dynamic_cast<GamePlay::DoppelgangerEntity*>(clones.front());
}

TEST_F(SkillWorldScenario, ACloneSpawnsShootsRealBulletsAndIsGoneAtItsEnd)
{
    Twice(RealWorld(2),
          [](HeroArena& arena)
          {
              const Fixed hp = arena.Hero(1).HP();
              const Fixed ownHp = arena.Hero(0).HP();
              // A lifetime of 1 s with a cooldown of 0.3 s leaves room for several shots, so the
              // test can tell a repeating clone from one that fires once.
              GamePlay::DoppelgangerEntity* clone = Summon(arena, Fixed::One(), Fixed::FromDouble(0.3));
              ASSERT_NE(clone, nullptr);
              // Held by reference, so the loop below sees the list become empty as soon as the
              // clone ends.
              const std::vector<GamePlay::Doppelganger*>& clones =
                  GamePlay::Doppelganger::ClonesOf(arena.Hero(0));
              // Being in the battle's entity list is what gets the clone stepped with everything
              // else.
              auto& entities = arena.World().entityControl->entitys;
              EXPECT_NE(std::find(entities.begin(), entities.end(), clone), entities.end()) << "stepped";
              // The handle is copied while the clone lives. After its end the clone pointer must
              // not be used, but the physics world can still be asked about the handle.
              const dm::engine::physics::ColliderHandle body = clone->physicsCollider;
              EXPECT_TRUE(arena.World().Physics().IsValid(body));
              EXPECT_EQ(clone->Team, arena.Hero(0).Team);
              EXPECT_FALSE(clone->isAlive()) << "its empty statistics are never alive";

              // Its own step aims at the hero in range and shoots.
              arena.Step(1);
              // The first bullet leaves in the first step, without waiting for a cooldown.
              EXPECT_EQ(Pool().CountSpawned("Bullet"), 1);
              int hits = 0;
              Fixed last = hp;
              for (int step = 0; step < 14 && !clones.empty(); ++step)
              {
                  arena.Step(1);
                  // Counts the steps in which health fell, comparing with the step before. A
                  // single total would not show that the clone hit more than once.
                  hits += arena.Hero(1).HP() < last ? 1 : 0;
                  last = arena.Hero(1).HP();
              }
              EXPECT_GE(hits, 2) << "its bullets hit, again after each cooldown";
              // A few more steps let the ending finish before the lists, the physics body and the
              // bullets are checked.
              arena.Step(2);
              EXPECT_TRUE(clones.empty()) << "its lifetime of 1 s ended it";
              EXPECT_TRUE(::BattleManager::instance()->activeDoppelganger.empty());
              EXPECT_FALSE(arena.World().Physics().IsValid(body)) << "its body went with it";
              EXPECT_EQ(Pool().CountSpawned("Bullet"), 0) << "its shots too";
              EXPECT_EQ(arena.Hero(0).HP(), ownHp);
          });
}

TEST_F(SkillWorldScenario, AClonesBulletPassesTheHeroWhoSummonedIt)
{
    Twice(RealWorld(2),
          [](HeroArena& arena)
          {
              const Fixed ownHp = arena.Hero(0).HP();
              // The cooldown of 10 s keeps it to one bullet during the test. A lifetime of zero
              // still leaves the clone there for its first step, which the bullet count confirms.
              GamePlay::DoppelgangerEntity* clone = Summon(arena, Fixed::Zero(), Fixed::FromInt(10));
              ASSERT_NE(clone, nullptr);
              // Stand the clone behind its hero, in line with the enemy.
              clone->TS_Position(V(-2, 0));
              arena.Step(1);
              ASSERT_EQ(Pool().CountSpawned("Bullet"), 1);
              arena.Step(10);
              EXPECT_EQ(arena.Hero(0).HP(), ownHp) << "a free-for-all does not make the summoner a target";
          });
}

// Stands in for the map objects' ring: keeps the ball callback so that a test can touch with it.
class RingCatcher : public GamePlay::MatchSkillWorld
{
public:
    std::function<void(FixedVector2, GamePlay::Entity*)> touch;
    std::int32_t CreateRing(const GamePlay::AmuletRing& ring) override
    {
        // The callback is copied out of the ring description, so it can be called after CreateRing
        // has returned.
        touch = ring.onTrigger;
        // Any fixed handle will do, since recycling a ring does nothing here.
        return 1;
    }
    void RecycleRing(std::int32_t) override {}
};

TEST_F(SkillWorldScenario, AShieldBallVanishesARealEnemyDiscAndLeavesTheOwnersOwn)
{
    HeroArena::LoadTables();
    powerup_test::LoadSkillTables({{.id = 1, .levels = {101}, .type = "ShieldAmulet"}},
                                  {{.id = 101, .fields = {20000, 15000, 900000}}}, HeroArena::HeroTables());
    HeroArenaDef def = RealWorld(2, true);
    // Replaces the installer from RealWorld. The match's world goes in first, then the catcher
    // takes over the slot, and the powerups come last. With the first two swapped, the match's
    // world would displace the catcher. The catcher lives in the battle's context, so each run has
    // its own.
    def.install = [](GamePlay::BattleContext& ctx)
    {
        GamePlay::InstallMatchSkillWorld(ctx);
        ctx.Slot<GamePlay::SkillWorldSlot>().world = &ctx.Slot<RingCatcher>();
        GamePlay::InstallPowerups(ctx);
    };
    Twice(def,
          [](HeroArena& arena)
          {
              GamePlay::BattleUtil::SetupSkillList();
              arena.Place(0, V(-4, 0));
              arena.Place(1, V(4, 0));
              auto* skills = dynamic_cast<GamePlay::SkillMgr*>(arena.Hero(0).skillMrg);
              ASSERT_NE(skills, nullptr);
              ASSERT_NE(skills->AddSkill(1), nullptr);
              RingCatcher& world = arena.Context().Slot<RingCatcher>();
              // Adding the skill must already have asked for a ring; otherwise there is no
              // callback to touch with.
              ASSERT_TRUE(world.touch);
              Throw(arena, 1, V(-1, 0));
              Throw(arena, 0, V(1, 0));
              // Both throws are confirmed before any touch, so a disc that is missing later was
              // removed by the ball.
              ASSERT_EQ(Discs(arena.Hero(1)).size(), 1u);
              ASSERT_EQ(Discs(arena.Hero(0)).size(), 1u);
              ::PlayerDisc* enemy = Discs(arena.Hero(1)).front();
              ::PlayerDisc* own = Discs(arena.Hero(0)).front();
              // The ball is made to touch directly, without waiting for a real collision, so both
              // discs are tested at a known moment.
              world.touch(V(1, 0), own);
              EXPECT_TRUE(own->enable) << "the hero's own disc flies on";
              world.touch(V(1, 0), enemy);
              EXPECT_FALSE(enemy->enable) << "the enemy's disc vanished";
              // Of the two discs thrown, just the owner's is left in play.
              EXPECT_EQ(Pool().CountSpawned("PlayerDisc"), 1);
              world.touch(V(1, 0), &arena.Hero(1));
              EXPECT_EQ(Pool().CountSpawned("PlayerDisc"), 1) << "an actor is no projectile";
              // The battle steps on after a disc was removed from outside a step, so anything
              // still holding it would show up here.
              arena.Step(2);
          });
}

// The skills, the monsters' and heroes' hit filters and the views read a disc's owner through the live
// check: once the thrower's object comes back as another actor, none of them names it.
TEST_F(SkillWorldScenario, ADiscWhoseThrowersObjectCameBackAsAnotherActorNamesNoOwnerToItsReaders)
{
    Twice(RealWorld(2),
          [](HeroArena& arena)
          {
              arena.Place(0, V(-4, 0));
              arena.Place(1, V(4, 0));
              Player& thrower = arena.Hero(0);
              Throw(arena, 0, V(1, 0));
              ASSERT_EQ(Discs(thrower).size(), 1u);
              ::PlayerDisc* disc = Discs(thrower).front();
              // The view is fetched while the thrower is still himself, so the later null proves
              // that the owner is checked at each read and not fixed when the view is made.
              GamePlay::ISkillProjectile* view = GamePlay::SkillWorldSlot::Current()->AsProjectile(disc);
              ASSERT_NE(view, nullptr);
              // Each way of asking for the owner is stored as a function, so the same three
              // questions can be put before and after the change.
              const struct
              {
                  const char* reader;
                  std::function<GamePlay::Actor*()> owner;
              } readers[] = {
                  {"the skills' view of the projectile", [&] { return view->owner(); }},
                  {"the thrower behind the collider",
                   [&] { return GamePlay::ProjectileBase::ThrowerOf(disc->projectileCollider); }},
                  {"the hit a monster takes", [&] { return disc->HitOf().owner; }},
              };
              for (const auto& r : readers)
              {
                  EXPECT_EQ(r.owner(), &thrower) << r.reader;
              }
              // A new guid on the same object imitates a pooled actor that was reused: its address
              // still matches, and only the identity tells that this is someone else.
              thrower.guid += 1000;
              // The new actor starts without projectiles. The disc can no longer be found through
              // the hero, so the pointer taken earlier is used.
              thrower.projectiles.clear();
              for (const auto& r : readers)
              {
                  EXPECT_EQ(r.owner(), nullptr) << r.reader;
              }
          });
}

}  // namespace
