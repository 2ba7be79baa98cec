/*
 * Drives a thrown disc through its Throwing, Returning, Free and Dropped movements and checks the
 * speeds, timers, bounces, parries, homing and pushes that result. The tests place heroes in a
 * HeroArena, get a TestDisc from SpawnAt or ThrowDiscAt, and then step the arena or call one disc
 * method on a velocity written by hand. TestDisc keeps the force of each step in throwSpeeds,
 * returns and freeSpeeds, so that a whole curve can be compared with expected numbers. A step
 * lasts about 0.0667 s, which is why a throw of 0.45 s spans seven of them.
 */
#include "engine/scene/Transform.h"

#include "battle/level/Level.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"
#include "battle/player/CF_Easing.h"
#include "battle/player/Player.h"

#include "tests/battle/player/scenario/ProjectileScenario.h"

#include <cmath>

namespace hero_test
{
namespace
{

using dm::engine::physics::ColliderHandle;
using GamePlay::Player;
using GamePlay::PlayerWorld::Layers;

class DiscTest : public HeroSuite
{
};

double Length(FixedVector2 v)
{
    return v.Magnitude().ToDouble();
}

// The factors follow cos(t × 90°), with t = min(1, n × 0.0667 / 0.45) in force step n. Step 1 has
// t = 0.148 and gives 0.973, step 4 has t = 0.593 and gives 0.597. Step 7 would come to t = 1.037,
// is held at 1 and gives 0.
TEST_F(DiscTest, TheThrowEasesOutOverSevenStepsAfterAKickThenTurnsBack)
{
    Twice({},
          [](HeroArena& arena)
          {
              arena.Place(0, V(-8, -8));
              TestDisc* disc = SpawnAt<TestDisc>(V(-6, 4), 0.5f, "Disc");
              // The mass has to be in place before StartThrow(), which divides the kick by it; at
              // mass 1 the same kick would be 18.
              disc->mass(Fixed::FromInt(2));
              // The last argument is the speed limit. At 1000 it lies far above the throw speed of
              // 30, so it does not shape the speeds checked here.
              disc->Setup(&arena.Hero(0), 0, V(1, 0), Fixed::FromInt(30), Fixed::FromDouble(0.45),
                          Fixed::FromInt(1000));
              disc->StartThrow();
              // The kick: 30 × 0.6 / mass 2.
              EXPECT_NEAR(disc->velocity.x.ToDouble(), 9.0, 1e-3);
              EXPECT_EQ(disc->velocityStored(), disc->velocity);
              EXPECT_EQ(disc->homingRadius, Fixed::FromInt(7));
              // Seven steps make 0.467 s, already more than the duration of 0.45 s, yet the disc
              // is still Throwing: the step that reaches the end adds its zero force, and the
              // change of movement waits for the step after it.
              arena.Step(7);
              const std::vector<double> factors = {0.973, 0.894, 0.766, 0.597, 0.396, 0.174, 0.0};
              ASSERT_EQ(disc->throwSpeeds.size(), factors.size());
              for (std::size_t i = 0; i < factors.size(); ++i)
              {
                  EXPECT_NEAR(disc->throwSpeeds[i] / 30.0, factors[i], 1e-3) << "force step " << i + 1;
              }
              EXPECT_EQ(disc->movement(), Movement::Throwing);
              EXPECT_TRUE(disc->returns.empty());
              // The timer ends pinned at throwDuration rather than at 8 × 0.0667 = 0.533, and the
              // first pull has the starting strength 1, far below the throw speed.
              arena.Step(1);
              EXPECT_EQ(disc->movement(), Movement::Returning);
              EXPECT_TRUE(disc->canCollideWithOwner);
              EXPECT_EQ(disc->throwTimer, disc->throwDuration);
              ASSERT_EQ(disc->returns.size(), 1u)
                  << "the step that ends the throw is also the first return step";
              EXPECT_NEAR(Length(disc->returns[0]), 1.0, 1e-3);
          });
}

// The pull grows as 1 + 29 × EaseIn(t) over the same 0.45 s that the throw takes. The owner gets
// no input, so its position can be read once after all the steps.
TEST_F(DiscTest, TheReturnAimsAtTheOwnerAndItsPullEasesUpToTheThrowSpeed)
{
    HeroArena arena;
    arena.Place(0, V(-8, 0));
    arena.Place(1, V(8, -8));
    TestDisc* disc = ThrowDiscAt<TestDisc>(arena.Hero(0), V(6, 4), V(0, 1));
    disc->StartReturn();
    // Replaces the velocity after StartReturn() with one that leads up and away from the owner, so
    // the disc flies a curve while the strength of the pull must still keep to its schedule.
    disc->velocity = V(0, 12);
    arena.Step(10);
    ASSERT_EQ(disc->returns.size(), 10u);
    const FixedVector2 owner = arena.Hero(0).TS_Position();
    for (std::size_t i = 0; i < disc->returns.size(); ++i)
    {
        // Return step i goes by the time before it: i = 0 gives t = 0 and a pull of 1, i = 6 gives
        // t = 0.889, and from i = 7 on, at 0.467 s, the pull is the full 30.
        const double t = std::min(1.0, 0.0666667 * static_cast<double>(i) / 0.45);
        const double expected =
            i < 7 ? 1.0 + (30.0 - 1.0) * static_cast<double>(GamePlay::EaseIn(static_cast<float>(t))) : 30.0;
        EXPECT_NEAR(Length(disc->returns[i]), expected, 0.02) << "return step " << i;
    }
    // Whatever its course, the pull points straight at the owner.
    const FixedVector2 to = (owner - disc->TS_Position()).Normalized();
    // This pull was set during the tenth step, while the direction to the owner is measured after
    // it, so the two are compared with a margin.
    const FixedVector2 last = disc->returns.back().Normalized();
    EXPECT_LT(Dist(last, to), 0.1);
}

// The first entry is the undamped 20, and each later one is about 0.813 of the entry before it: 20
// × 0.813 = 16.3, then 13.2, and so on to 8.75.
TEST_F(DiscTest, DragSlowsAFreeDiscUntilItDropsInItsFifthFreeStep)
{
    Twice({},
          [](HeroArena& arena)
          {
              arena.Place(0, V(-8, -8));
              TestDisc* disc = ThrowDiscAt<TestDisc>(arena.Hero(0), V(-6, 4), V(1, 0), 30, 0.45, 40);
              disc->velocity = V(20, 0);
              disc->StartFreeform(0.0f, false, 1.0f);
              EXPECT_EQ(disc->movement(), Movement::Free);
              // The step that drops the disc still records its speed, so five entries and the
              // Dropped movement belong together.
              arena.Step(5);
              const std::vector<double> speeds = {20, 16.27, 13.23, 10.76, 8.75};
              ASSERT_EQ(disc->freeSpeeds.size(), speeds.size());
              for (std::size_t i = 0; i < speeds.size(); ++i)
              {
                  EXPECT_NEAR(disc->freeSpeeds[i], speeds[i], 0.01) << "free step " << i + 1;
              }
              EXPECT_EQ(disc->movement(), Movement::Dropped);
              EXPECT_TRUE(disc->canCollideWithOwner);
              // Dropping changes what may touch the disc: its owner can collide with it, and the
              // collider sits on the collectables layer instead of the projectile layer.
              EXPECT_EQ(GamePlay::PlayerWorld::LayerOf(disc->projectileCollider), Layers().collectables);
              arena.Step(1);
              EXPECT_EQ(disc->freeSpeeds.size(), speeds.size()) << "a dropped disc adds no force";
          });
}

// The second disc flies along (1, 0) while its owner lies along (1.5, -8), 79.4 degrees away. That
// course still leans towards the owner's side, so a slight approach is not enough to pass through
// a wall.
TEST_F(DiscTest, AReturningDiscPassesWallsOnlyWhileHeadingForItsOwner)
{
    struct Case
    {
        const char* name;
        FixedVector2 from;
        FixedVector2 velocity;
        bool bounces;
    };
    // The owner stands below the pillar at the centre (0, 0; 1 × 4).
    const std::vector<Case> cases = {
        {"straight at the owner", V(0, 3.5), V(0, -14), false},
        {"79 degrees off", V(-1.5, 0), V(14, 0), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HeroArena arena({.arena = "pillars"});
        arena.Place(0, V(0, -8));
        arena.Place(1, V(8, 8));
        TestDisc* disc = ThrowDiscAt<TestDisc>(arena.Hero(0), c.from, c.velocity.Normalized());
        disc->StartReturn();
        disc->velocity = c.velocity;
        // At 14, three steps cover about 2.8. The first disc gets from y = 3.5 to about 0.7, well
        // past the pillar's upper edge at 2, and the second has only 1 to go to the pillar's side
        // at x = -0.5.
        arena.Step(3);
        EXPECT_EQ(disc->bounceNum() > 0, c.bounces);
    }
}

TEST_F(DiscTest, ABounceHasAFloorSpeedAndTurnsTheRestOfTheThrow)
{
    HeroArena arena;
    arena.Place(0, V(-8, -8));
    TestDisc* disc = ThrowDiscAt<TestDisc>(arena.Hero(0), V(-6, 4), V(1, 0), 30, 0.45, 40);
    struct Case
    {
        const char* name;
        FixedVector2 velocity;
        double timer;
        double speedAfter;
        double timerAfter;
    };
    const std::vector<Case> cases = {
        // 5 % of the speed limit 40, times the bounciness 0.8.
        {"too slow", V(0.5, 0), 0.3, 1.6, 0.29},
        {"early in the throw", V(10, 0), 0.04, 8.0, 0.04},
        {"later in the throw", V(10, 0), 0.2, 8.0, 0.19},
    };
    // The cases share one disc, so its bounce count keeps growing and the expected count has to
    // grow along; velocity and timer are given anew for each case.
    int bounces = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        disc->throwTimer = Fixed::FromDouble(c.timer);
        disc->Bounce(c.velocity, V(-1, 0), 0.8f);
        EXPECT_NEAR(Length(disc->velocity), c.speedAfter, 1e-3);
        EXPECT_LT(disc->velocity.x, Fixed::Zero());
        EXPECT_NEAR(disc->throwTimer.ToDouble(), c.timerAfter, 1e-4);
        // The direction given to the throw was (1, 0). It has to follow the reflected course, or
        // the remaining throw force would drive the disc back into the surface.
        EXPECT_LT(Dist(disc->throwDirection, V(-1, 0)), 1e-3);
        EXPECT_EQ(disc->bounceNum(), ++bounces);
    }
}

// Head-on, (3, -10) is mirrored at n to (3, 10) and scaled by 0.8 to (2.4, 8). A speed of 0.05 is
// first raised to 5 % of 40 = 2 and leaves at 1.6. The glancing disc is first blended to about
// (2.37, -8.29), then mirrored and scaled to about (1.90, 6.63).
TEST_F(DiscTest, AParryingHeroSendsTheDiscBackAlongTheLineBetweenThem)
{
    HeroArena arena;
    arena.Place(0, V(-8, -8));
    arena.Place(1, V(0, 0));
    Player& parrier = arena.Hero(1);
    arena.Skills(1).Give(PowerupType::ParryDisc);
    TestDisc* disc = ThrowDiscAt<TestDisc>(arena.Hero(0), V(0, 1), V(0, -1), 30, 0.45, 40);
    struct Case
    {
        const char* name;
        FixedVector2 velocity;
        FixedVector2 after;
    };
    // n = (0, 1) points from the hero to the disc.
    const std::vector<Case> cases = {
        {"head-on: its own velocity reflected", V(3, -10), V(2.4, 8)},
        {"moving away: straight out at its speed", V(0, 5), V(0, 4)},
        {"nearly still: out at 5 % of the limit", V(0, 0.05), V(0, 1.6)},
        // u . n = -0.316: a quarter of its own and three quarters straight in (0, -s).
        {"glancing", V(9.487, -3.162), V(0.25 * 9.487 * 0.8, 0.8 * (0.25 * 3.162 + 0.75 * 10.0))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        disc->velocity = c.velocity;
        disc->OnCollision_Damage(&parrier);
        EXPECT_LT(Dist(disc->velocity, c.after), 2e-3)
            << disc->velocity.x.ToDouble() << ", " << disc->velocity.y.ToDouble();
    }
    // Sets an approach that a parry would turn into (0, 8), so an unchanged velocity shows that
    // none took place.
    const auto untouched = [&](const char* why)
    {
        disc->velocity = V(0, -10);
        disc->OnCollision_Damage(&parrier);
        EXPECT_EQ(disc->velocity, V(0, -10)) << why;
    };
    disc->StartReturn();
    untouched("a returning disc is never parried");
    // Back in Throwing, the disc could be parried again, which leaves the missing powerup as the
    // one reason for an unchanged velocity.
    disc->movement(Movement::Throwing);
    arena.Skills(1).list.clear();
    untouched("without the powerup");
}

// Four heroes in two teams: hero 2 is on the side of hero 0, who owns the disc, and heroes 1 and 3
// are opponents. Disc() is called first and a test then moves in the heroes it needs, since Disc()
// places them all.
class HomingTest : public HeroSuite
{
protected:
    // The owner's disc at the origin heading east at 10; the owner well behind it.
    static HeroArenaDef Def(const std::string& arena = "open")
    {
        return {.heroes = 4, .teams = true, .arena = arena, .propertys = {{PropertyType::discHoming, 1.0f}}};
    }
    static TestDisc* Disc(HeroArena& arena, FixedVector2 at = V(0, 0))
    {
        arena.Place(0, V(-10, -10));
        // Parks the other heroes in a row at y = 10, more than 10 away from the disc positions
        // used here and so outside the homing radius of 7.
        for (int i = 1; i < arena.HeroCount(); ++i)
        {
            arena.Place(i, V(-10 + i, 10));
        }
        TestDisc* disc = ThrowDiscAt<TestDisc>(arena.Hero(0), at, V(1, 0));
        EXPECT_TRUE(disc->canHome);
        disc->velocity = V(10, 0);
        return disc;
    }
    // Gives the slot of a collider in possibleTargets, which reflects the order of finding, or -1
    // when it is in none of the 16 slots.
    static int IndexOf(const TestDisc& disc, ColliderHandle c)
    {
        for (int i = 0; i < 16; ++i)
        {
            if (disc.possibleTargets[static_cast<std::size_t>(i)] == c)
            {
                return i;
            }
        }
        return -1;
    }
};

// Both opponents are √10 ≈ 3.16 away. Which of them is found first is read from the slots instead
// of being assumed; the higher slot must win, so a later candidate at an equal distance replaces
// the earlier one.
TEST_F(HomingTest, OfTwoAtTheSameDistanceTheLaterFoundIsTakenAndTheDiscNeverSpeedsUp)
{
    HeroArena arena(Def());
    TestDisc* disc = Disc(arena);
    arena.Place(1, V(3, 1));
    arena.Place(3, V(3, -1));
    disc->ApplyHoming();
    const ColliderHandle a = arena.Hero(1).physicsCollider;
    const ColliderHandle b = arena.Hero(3).physicsCollider;
    ASSERT_GE(IndexOf(*disc, a), 0);
    ASSERT_GE(IndexOf(*disc, b), 0);
    EXPECT_EQ(disc->targetEnemy, IndexOf(*disc, a) > IndexOf(*disc, b) ? a : b);
    EXPECT_NE(disc->velocity.y, Fixed::Zero()) << "steered";
    EXPECT_LE(disc->velocity.Magnitude(), Fixed::FromInt(10));
}

// The opponent at (3, 1) is 18 degrees off the course, the one at (1, 2) is 63 degrees off. The
// dashing, the dead and the team-mate cases use the same spot as the first, so only the hero's
// condition or team can rule it out.
TEST_F(HomingTest, OnlyAVisibleLiveStandingOpponentAheadIsSteeredTo)
{
    struct Case
    {
        const char* name;
        std::function<void(HeroArena&)> arrange;
        bool target;
        bool steered;
    };
    const std::vector<Case> cases = {
        {"an opponent ahead", [](HeroArena& a) { a.Place(1, V(3, 1)); }, true, true},
        {"behind the course", [](HeroArena& a) { a.Place(1, V(-3, 0.5)); }, false, false},
        {"out of the cone", [](HeroArena& a) { a.Place(1, V(1, 2)); }, false, false},
        {"dashing",
         [](HeroArena& a)
         {
             a.Place(1, V(3, 1));
             a.Hero(1).IsDashing(true);
         },
         false, false},
        {"dead",
         [](HeroArena& a)
         {
             a.Place(1, V(3, 1));
             a.Hero(1).HP(Fixed::Zero());
         },
         false, false},
        {"a team-mate", [](HeroArena& a) { a.Place(2, V(3, 1)); }, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own arena, because a dash, a death or a moved hero would carry over
        // into the next one.
        HeroArena arena(Def());
        TestDisc* disc = Disc(arena);
        c.arrange(arena);
        disc->ApplyHoming();
        EXPECT_EQ(static_cast<bool>(disc->targetEnemy), c.target);
        EXPECT_EQ(disc->velocity != V(10, 0), c.steered);
    }
    // Behind the pillar at the centre the target is found but not steered to.
    HeroArena walled(Def("pillars"));
    TestDisc* disc = Disc(walled, V(-3, 0));
    // The line from (-3, 0) to (1.5, 0.2) is only 2.5 degrees off the course but crosses the
    // pillar between x = -0.5 and 0.5. Choosing a target and steering to it are thus separate
    // decisions.
    walled.Place(1, V(1.5, 0.2));
    disc->ApplyHoming();
    EXPECT_EQ(disc->targetEnemy, walled.Hero(1).physicsCollider);
    EXPECT_EQ(disc->velocity, V(10, 0));
}

// An actor of the monster kind with a body on the actor layer.
class TestMonster : public GamePlay::Actor
{
public:
    // Changes the answer of IsMonster() alone; Kind() stays Monster, so the kind by itself cannot
    // decide whether the disc homes.
    bool real = true;
    GamePlay::ActorKind Kind() const override { return GamePlay::ActorKind::Monster; }
    bool IsMonster() const override { return real; }
};

// A monster is steered to whatever its team; a monster-kind actor that is no monster (the local
// match's stand-ins) is not.
TEST_F(HomingTest, AMonsterIsATargetWhateverItsTeamAndAStandInIsNot)
{
    for (const bool real : {true, false})
    {
        SCOPED_TRACE(real ? "a monster" : "a stand-in");
        HeroArena arena(Def());
        TestDisc* disc = Disc(arena);
        TestMonster monster;
        monster.real = real;
        // On the disc owner's team, where a hero would be passed over.
        monster.Team = arena.Hero(0).Team;
        monster.position({3, 1, 0});
        auto& physics = arena.World().Physics();
        // The actor's position and the body's are set separately and have to agree on (3, 1).
        const auto body =
            physics.CreateBody({.type = dm::engine::physics::BodyType::Kinematic, .position = {3, 1}});
        monster.physicsCollider = physics.AddCollider(body, {.radius = 0.5f, .layer = Layers().actor});
        arena.World().BindBehaviour(monster.physicsCollider, &monster);
        physics.SyncTransforms();
        disc->ApplyHoming();
        EXPECT_EQ(disc->targetEnemy == monster.physicsCollider, real);
        // The binding was given the address of a monster that is local to this pass and is
        // destroyed before the arena, so it has to be undone here.
        arena.World().UnbindBehaviour(monster.physicsCollider);
        physics.DestroyBody(body);
    }
}

// A level's interactive obstacle that keeps the pushes it got.
class RecordingObstacle : public GamePlay::WobblyObstacle
{
public:
    // Interact() does not call the base class, so a push has no effect beyond its entry in this
    // list.
    std::vector<FixedVector2> pushes;
    void Interact(FixedVector2 force) override { pushes.push_back(force); }
};

// The factory ignores the definition it is handed and builds a RecordingObstacle, which is what
// lets a test cast the level's obstacle to that type.
HeroArenaDef LevelDef()
{
    return {.level = "discs", .interactiveObstacle = [](const GamePlay::InteractiveObstacleDef&) {
                return std::make_unique<RecordingObstacle>();
            }};
}

TEST_F(DiscTest, OnlyAFastDiscPushesAnInteractiveObstacleAndItSlowsOnTheWay)
{
    HeroArena arena(LevelDef());
    arena.Place(0, V(-8, -8));
    GamePlay::Level& level = *GamePlay::LevelManager::Instance()->currentLevel;
    ASSERT_EQ(level.allInteractiveObstacles.size(), 1u);
    // A cast to a reference throws when the obstacle is of another type, so a level that did not
    // use the factory fails here.
    auto& barrel = dynamic_cast<RecordingObstacle&>(*level.allInteractiveObstacles.front());
    const ColliderHandle c = barrel.collider->handle;
    TestDisc* disc = ThrowDiscAt<TestDisc>(arena.Hero(0), V(0, 5), V(0, 1), 30, 0.45, 40);
    struct Case
    {
        double speed;
        bool pushed;
    };
    // 15 and 16 lie on either side of the threshold. At 16 the obstacle receives the full 16 and
    // the disc goes on at 16 × 0.8 = 12.8; at 15 nothing is pushed and the disc keeps its speed.
    for (const Case k : {Case{15, false}, Case{16, true}})
    {
        barrel.pushes.clear();
        disc->velocity = V(0, k.speed);
        disc->OnCollision_InteractiveObstacle(V(0, 1), c);
        EXPECT_EQ(barrel.pushes.size(), k.pushed ? 1u : 0u) << k.speed;
        EXPECT_NEAR(Length(disc->velocity), k.pushed ? k.speed * 0.8 : k.speed, 1e-3);
        if (k.pushed)
        {
            EXPECT_NEAR(Length(barrel.pushes[0]), k.speed, 1e-3);
            EXPECT_GT(barrel.pushes[0].y, Fixed::Zero());
        }
    }
    // The whole obstacle handling: the push, then the bounce off it at 0.8.
    barrel.pushes.clear();
    // 20 falls to 16 by the push and to 12.8 by the bounce, which also reverses it. The vector
    // passed here is the normal facing the disc, while the direct calls pass the direction of
    // flight.
    disc->velocity = V(0, 20);
    disc->OnCollision_Obstacle(V(0, -1), c);
    EXPECT_EQ(barrel.pushes.size(), 1u);
    EXPECT_LT(Dist(disc->velocity, V(0, -12.8)), 1e-3);
    barrel.pushes.clear();
    disc->StartDropped();
    disc->velocity = V(0, 20);
    disc->OnCollision_InteractiveObstacle(V(0, 1), c);
    EXPECT_TRUE(barrel.pushes.empty()) << "a dropped disc pushes nothing";
}

TEST_F(DiscTest, OnlyADroppedDiscRidesAMovingFloorUntilItLeavesIt)
{
    HeroArena arena(LevelDef());
    arena.Place(0, V(-8, 8));
    GamePlay::Level& level = *GamePlay::LevelManager::Instance()->currentLevel;
    ASSERT_EQ(level.allMovingFloors.size(), 1u);
    GamePlay::MovingFloor& raft = *level.allMovingFloors.front();
    auto& physics = arena.World().Physics();
    // Shifts the raft's transform and its physics body by the same amount, since neither follows
    // from the other here, and then syncs the physics before the next step.
    const auto moveRaft = [&](float dx)
    {
        const auto p = raft.GetTransform().Position();
        raft.GetTransform().SetPosition({p.x + dx, p.y, p.z});
        physics.SetTransform(raft.collider->body, {p.x + dx, p.y}, 0.0f);
        physics.SyncTransforms();
    };
    TestDisc* disc = ThrowDiscAt<TestDisc>(arena.Hero(0), V(-6, -8), V(1, 0), 30, 0.45, 40);
    const ColliderHandle floor = raft.collider->handle;
    disc->velocity = V(12, 0);
    disc->StartFreeform(0.0f, false, 1.0f);
    disc->OnTriggerStay2D(floor);
    EXPECT_EQ(disc->movingFloor(), nullptr) << "a free disc is not carried";
    // Standing still makes the disc drop, and it also means that the later shift by 1.0 can come
    // from the raft alone.
    disc->velocity = {};
    arena.Step(1);
    ASSERT_EQ(disc->movement(), Movement::Dropped) << "slow: it drops in its first free step";
    arena.Step(1);
    ASSERT_EQ(disc->movingFloor(), &raft) << "the lasting contact takes the dropped disc on";
    const double x = disc->TS_Position().x.ToDouble();
    moveRaft(1.0f);
    arena.Step(1);
    EXPECT_NEAR(disc->TS_Position().x.ToDouble(), x + 1.0, 1e-3);
    // Taken off the floor, it is let go when the contact ends.
    disc->TS_Position(V(6, 0));
    // Hands the new position to the physics body, so that the next step sees the contact with the
    // raft end.
    disc->SyncBody();
    arena.Step(1);
    EXPECT_EQ(disc->movingFloor(), nullptr);
    moveRaft(1.0f);
    arena.Step(1);
    EXPECT_EQ(disc->TS_Position(), V(6, 0));
}

// The first throw leaves a target, a bounce, a halved damage rate and the dropped layer behind.
// Setup() for the second throw has to clear them all, or a new throw would inherit the old one's
// course and damage.
TEST_F(DiscTest, APooledDiscStartsEachThrowAfresh)
{
    HeroArena arena(HeroArenaDef{.propertys = {{PropertyType::discHoming, 1.0f}}});
    arena.Place(0, V(-10, -10));
    arena.Place(1, V(3, 1));
    TestDisc* disc = ThrowDiscAt<TestDisc>(arena.Hero(0), V(0, 0), V(1, 0));
    disc->velocity = V(10, 0);
    disc->ApplyHoming();
    disc->Bounce(V(10, 0), V(-1, 0), 0.8f);
    disc->damageRate(Fixed::Half());
    disc->StartDropped();
    disc->GameObjectRecycle(true);
    TestDisc* again = SpawnAt<TestDisc>(V(0, 0));
    // The pool must hand back the very same object; with a different one, the checks below would
    // say nothing about leftovers.
    ASSERT_EQ(again, disc);
    // The second throw belongs to the other hero, so the disc has to leave the projectile list of
    // hero 0 and appear once in that of hero 1.
    again->Setup(&arena.Hero(1), 0, V(0, 1), Fixed::FromInt(30), Fixed::FromDouble(0.45), Fixed::FromInt(40));
    EXPECT_FALSE(again->targetEnemy);
    EXPECT_EQ(again->bounceNum(), 0);
    EXPECT_EQ(again->damageRate(), Fixed::One());
    EXPECT_FALSE(again->projectileStartedDropped);
    EXPECT_FALSE(again->canCollideWithOwner);
    EXPECT_EQ(again->returnTimer, Fixed::Zero());
    EXPECT_EQ(GamePlay::PlayerWorld::LayerOf(again->projectileCollider), Layers().projectile);
    EXPECT_TRUE(GamePlay::PlayerWorld::IsEnabled(again->projectileCollider));
    EXPECT_TRUE(arena.Hero(0).projectiles.empty());
    EXPECT_EQ(arena.Hero(1).projectiles.size(), 1u);
}

}  // namespace
}  // namespace hero_test
