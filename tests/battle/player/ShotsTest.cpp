/*
 * Fires bullets, chains and simple discs inside a HeroArena and checks damage, movement state and
 * the effects log after a set number of steps. A shot is spawned, given Setup and then StartThrow,
 * and arena.Step carries it into its target; where the flight does not matter, the trigger methods
 * are called by hand. Effects sinks and config values live outside a test's own locals, so a test
 * that changes them puts them back before it ends.
 */
#include "battle/level/Level.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"
#include "battle/player/Bullet.h"
#include "battle/player/Chain.h"
#include "battle/player/DiscComp.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/PlayerColliders.h"
#include "battle/player/SimpleDisc.h"

#include "tests/battle/player/scenario/ProjectileScenario.h"
#include "tests/tables/support/TablePeers.h"

namespace hero_test
{
namespace
{

using GamePlay::Bullet;
using GamePlay::Chain;
using GamePlay::Player;
using GamePlay::SimpleDisc;

class ShotsTest : public HeroSuite
{
};

// Sets the heroes on the row y = -8, four units apart from x = -8, then lifts the first two to y =
// 0. A shot from (-3, 0) along +x then has hero 1 in its way and none of the others. With three
// heroes the third stays at (0, -8). Needs at least two heroes, since index 1 is looked up.
void Line(HeroArena& arena)
{
    for (int i = 0; i < arena.HeroCount(); ++i)
    {
        arena.Place(i, V(-8 + 4 * i, -8));
    }
    arena.Place(0, V(-4, 0));
    arena.Place(1, V(0, 0));
}

TEST_F(ShotsTest, ABulletsDamageIsFixedWhenItIsFiredAndItStopsAtItsTarget)
{
    Twice({},
          [](HeroArena& arena)
          {
              Line(arena);
              Player& shooter = arena.Hero(0);
              Bullet* bullet = SpawnAt<Bullet>(V(-3, 0), 0.35f, "Bullet");
              bullet->Setup(&shooter, V(1, 0), Fixed::FromInt(300), Fixed::FromInt(2));
              bullet->StartThrow();
              // Raised after the shot has left: a bullet that read the property on impact would
              // take more than the 30 expected below.
              shooter.property->Set(PropertyType::throwDamage, Fixed::FromInt(90));
              const Fixed hp = arena.Hero(1).HP();
              arena.Step(3);
              EXPECT_EQ(arena.Hero(1).HP(), hp - Fixed::FromInt(30))
                  << "the damage of the moment it was fired";
              // The hit ends the movement; that the bullet is also disabled is checked two steps
              // later, as a separate event.
              EXPECT_EQ(bullet->movement(), GamePlay::ProjectileEnum::Movement::None);
              arena.Step(2);
              EXPECT_FALSE(bullet->enable);
          });
}

TEST_F(ShotsTest, EachChainLinkHitsHarderAndPassesTheChainOn)
{
    struct Case
    {
        std::int32_t link;
        int damage;
    };
    // The owner's throw damage 30 and bounce damage ratio 0.5: 30 + link × 0.5 × 30.
    for (const Case c : {Case{1, 45}, Case{3, 75}})
    {
        SCOPED_TRACE(c.link);
        // A new arena for each link, so hero 1's HP and the positions carry nothing over from the
        // previous case.
        HeroArena arena;
        Line(arena);
        RecordingDiscEffects effects;
        // The slot holds a plain pointer to a local that is destroyed before the arena, so it is
        // set back to null at the end of the pass.
        arena.Context().Slot<GamePlay::DiscEffectsSlot>().effects = &effects;
        Player& owner = arena.Hero(0);
        owner.skill_discBounceDamageRatio = Fixed::Half();
        Chain* chain = SpawnAt<Chain>(V(-3, 0), 0.35f, "Chain");
        chain->Setup(&owner, c.link, V(1, 0), 1001);
        chain->StartThrow();
        // 600 × a step of 1/15 = 40, so this number depends on the frame length.
        EXPECT_NEAR(chain->velocity.x.ToDouble(), 40.0, 1e-3) << "600 × the step, mass 1";
        EXPECT_NEAR(chain->throwDuration.ToDouble(), 10.0, 1e-6);
        const Fixed hp = arena.Hero(1).HP();
        arena.Step(3);
        EXPECT_EQ(arena.Hero(1).HP(), hp - Fixed::FromInt(c.damage));
        // 102 is the hero that was struck and 101 the owner. Comparing the whole log also fails if
        // the chain is passed on twice.
        EXPECT_EQ(effects.log,
                  std::vector<std::string>{"chain " + std::to_string(c.link) + " from 102 by 101 look 1001"});
        arena.Context().Slot<GamePlay::DiscEffectsSlot>().effects = nullptr;
    }
}

TEST_F(ShotsTest, AChainThatHitsATeamMateStillPassesTheChainOn)
{
    // The config values are shared across tests, so a copy is kept and put back on the last line.
    // EXPECT records a failure and carries on, so a failed check still reaches the restore.
    const ConstCfgValues saved = ConstCfgTestPeer::Values();
    ConstCfgTestPeer::Values().teammateDiscCollider = true;
    HeroArena arena({.heroes = 3, .teams = true});
    Line(arena);
    // With teams on, the arena gives indices 0, 1 and 2 the teams 1, 2 and 1, so hero 2 is the
    // owner's team mate. He takes the place in the line of fire while the opponent is moved out of
    // it.
    arena.Place(2, V(0, 0));
    arena.Place(1, V(8, 8));
    RecordingDiscEffects effects;
    arena.Context().Slot<GamePlay::DiscEffectsSlot>().effects = &effects;
    Chain* chain = SpawnAt<Chain>(V(-3, 0), 0.35f, "Chain");
    chain->Setup(&arena.Hero(0), 1, V(1, 0), 7);
    chain->StartThrow();
    arena.Step(3);
    EXPECT_EQ(effects.log, std::vector<std::string>{"chain 1 from 103 by 101 look 7"});
    arena.Context().Slot<GamePlay::DiscEffectsSlot>().effects = nullptr;
    ConstCfgTestPeer::Values() = saved;
}

// Counts pushes in place of the base class's reaction, so a test can tell one contact from
// several.
class PushRecorder : public GamePlay::WobblyObstacle
{
public:
    int pushes = 0;
    void Interact(FixedVector2) override { ++pushes; }
};

TEST_F(ShotsTest, ABulletPushesTheInteractiveObstacleItMeetsAndStopsInThatStep)
{
    HeroArena arena({.level = "discs", .interactiveObstacle = [](const GamePlay::InteractiveObstacleDef&) {
                         return std::make_unique<PushRecorder>();
                     }});
    Line(arena);
    // The cast to a reference throws std::bad_cast unless the level's first obstacle came from the
    // factory above.
    auto& barrel = dynamic_cast<PushRecorder&>(
        *GamePlay::LevelManager::Instance()->currentLevel->allInteractiveObstacles.front());
    // The barrel (2 × 2) stands at (0, 8): the bullet's sweep meets it in its first step.
    Bullet* bullet = SpawnAt<Bullet>(V(0, 6.2), 0.35f, "Bullet");
    bullet->Setup(&arena.Hero(0), V(0, 1), Fixed::FromInt(300), Fixed::FromInt(2));
    bullet->StartThrow();
    arena.Step(1);
    EXPECT_EQ(barrel.pushes, 1);
    EXPECT_EQ(bullet->movement(), GamePlay::ProjectileEnum::Movement::None);
    // The barrel's lower face lies at 8 - 1 = 7, so a centre below 7 shows the bullet did not end
    // up inside it.
    EXPECT_LT(bullet->TS_Position().y.ToDouble(), 7.0);
}

TEST_F(ShotsTest, ASimpleDiscGoesBackToItsOwnersTouchOnly)
{
    Twice({},
          [](HeroArena& arena)
          {
              Line(arena);
              arena.Place(1, V(-1, 2));
              Player& owner = arena.Hero(0);
              // Starts 0.75 from its owner at (-4, 0). With a radius of 0.5 the limit is 4.5 × 0.5
              // = 2.25, so the owner cannot collide with it at first, but can after the two steps
              // below.
              SimpleDisc* disc = SpawnAt<SimpleDisc>(V(-4, 0.75), 0.5f, "Disc");
              disc->SetRadius(Fixed::Half());
              disc->SetSacle(Fixed::FromInt(2));
              disc->Setup(&owner, 5, V(0, 1), Fixed::FromInt(30), Fixed::FromDouble(0.45),
                          Fixed::FromInt(40));
              disc->damageRate(Fixed::Half());
              disc->StartThrow();
              // Scaled before its set-up: both radii are the collider's own.
              EXPECT_EQ(disc->colliderRadius, Fixed::Half());
              EXPECT_EQ(disc->obstacleColliderRadius, Fixed::Half());
              EXPECT_EQ(disc->equipmentID(), 5);
              EXPECT_FALSE(disc->canCollideWithOwner);
              // The contact is reported from both sides, the hero's pickup behaviour and the disc
              // itself, without waiting for physics to bring them together.
              arena.Hero(1).pickupBehaviour->OnPickupColliderTriggered(disc->projectileCollider);
              disc->OnColision_Pickup(arena.Hero(1).pickupCollider);
              EXPECT_TRUE(disc->enable) << "another hero's pickup never takes it";
              disc->OnColision_Pickup(owner.pickupCollider);
              EXPECT_TRUE(disc->enable) << "too near its owner yet";
              arena.Step(2);
              EXPECT_TRUE(disc->canCollideWithOwner) << "beyond 4.5 radii";
              // Its owner downed, it keeps coming back and is taken when it arrives.
              owner.HP(Fixed::Zero());
              int steps = 0;
              // The cap of 60 turns a disc that never comes back into a failed check instead of an
              // endless loop.
              while (disc->enable && steps < 60)
              {
                  arena.Step(1);
                  ++steps;
                  if (disc->enable && disc->movement() != GamePlay::ProjectileEnum::Movement::Throwing)
                  {
                      EXPECT_EQ(disc->movement(), GamePlay::ProjectileEnum::Movement::Returning);
                  }
              }
              EXPECT_FALSE(disc->enable);
              // Rules out a disc that is taken or removed as soon as its owner is downed.
              EXPECT_GT(steps, 6);
          });
}

TEST_F(ShotsTest, ASimpleDiscHurtsByItsOwnersThrowDamageAndItsRate)
{
    HeroArena arena;
    Line(arena);
    Player& owner = arena.Hero(0);
    owner.property->Set(PropertyType::throwDamage, Fixed::FromInt(100));
    SimpleDisc* disc = SpawnAt<SimpleDisc>(V(-1, 0), 0.5f, "Disc");
    disc->Setup(&owner, 0, V(1, 0), Fixed::FromInt(30), Fixed::FromDouble(0.45), Fixed::FromInt(40));
    disc->damageRate(Fixed::Half());
    const Fixed hp = arena.Hero(1).HP();
    const float before = owner.matchRecord->GetCurScore()->ultimate_damage();
    // The hit is delivered by hand with no step in between, so the HP and score differences come
    // from this call alone: 100 × 0.5 = 50.
    arena.Hero(1).damageBehaviour->OnProjectileTrigger(disc->projectileCollider, V(-1, 0));
    EXPECT_EQ(arena.Hero(1).HP(), hp - Fixed::FromInt(50));
    EXPECT_FLOAT_EQ(owner.matchRecord->GetCurScore()->ultimate_damage(), before + 50.0f);
    EXPECT_EQ(disc->hitCount(), 1);
    EXPECT_EQ(owner.ultimateSP(), Fixed::Zero()) << "only a hero's own disc feeds the ultimate";
}

// Counts calls to the two protected hooks, which shows when the public Simulate and Update pass a
// call on.
class CountingDiscComp : public GamePlay::DiscComp
{
public:
    int steps = 0;
    int updates = 0;

protected:
    void OnSimulate(Fixed) override { ++steps; }
    void OnUpdate(Fixed) override { ++updates; }
};

TEST_F(ShotsTest, ADiscComponentStepsOnlyWhileItHoldsADisc)
{
    HeroArena arena;
    CountingDiscComp comp;
    comp.Init(&arena.Hero(0));
    comp.Simulate(Fixed::One());
    comp.Update(Fixed::One());
    // Both counters can only rise, so a sum of zero means neither hook ran.
    EXPECT_EQ(comp.steps + comp.updates, 0);
    ::PlayerDisc* disc = SpawnAt<::PlayerDisc>(V(0, 0));
    comp.m_projectile(disc);
    comp.Simulate(Fixed::One());
    comp.Update(Fixed::One());
    EXPECT_EQ(comp.steps, 1);
    EXPECT_EQ(comp.updates, 1);
    comp.Dispose();
    EXPECT_EQ(comp.m_projectile(), nullptr);
}

}  // namespace
}  // namespace hero_test
