/*
 * Follows a thrown disc through its flight, contacts, return, drop and recycling, and checks how
 * the thrower's powerups change that course. A test places the heroes, gives the powerups, usually
 * before the throw so that the disc starts with them, and then either steps the world or calls a
 * contact handler directly. The disc's movement value links the stages: Throwing gives way to
 * None, Returning, Free or Dropped. Configuration values and the cell grid are reached outside the
 * arena, so the fixture restores the first and tests that lay cells begin with a new arena.
 */
#include "battle/level/CellManager.h"
#include "battle/player/AttackState.h"
#include "battle/player/PlayerActionType.h"
#include "battle/player/PlayerColliders.h"
#include "battle/world/GameWorld.h"
#include "battle/world/TussockyControl.h"

#include "tests/battle/player/scenario/ProjectileScenario.h"
#include "tests/support/LogCapture.h"
#include "tests/tables/support/TablePeers.h"

#include <algorithm>
#include <set>
#include <utility>

namespace hero_test
{
namespace
{

using dm::engine::physics::ColliderHandle;
using GamePlay::DiscType;
using GamePlay::Player;
using GamePlay::PlayerWorld::Layers;

// Keeps a copy of the configuration values around each test, because they live outside the arena
// and a change would otherwise reach the tests that follow.
class PlayerDiscTest : public HeroSuite
{
protected:
    void SetUp() override { saved_ = ConstCfgTestPeer::Values(); }
    void TearDown() override { ConstCfgTestPeer::Values() = saved_; }

private:
    ConstCfgValues saved_{};
};

// The hero throws as its release does: from its launch point, facing the direction.
::PlayerDisc* Throw(HeroArena& arena, int index, FixedVector2 dir)
{
    Player& hero = arena.Hero(index);
    // The turn comes before the launch point is read, so the disc starts from the hero as it faces
    // the throw. The direction is normalised for the turn alone; the launch receives it as given.
    hero.RotateSnapTo(dir.Normalized());
    hero.LaunchDisc(hero.DiscLaunchPoint(), dir);
    // Null when nothing was thrown, as with unusable statistics, and null again once the disc has
    // been recycled.
    return hero.lastDisc();
}

// A wall of the arena's physics for direct contacts.
ColliderHandle Wall(HeroArena& arena, FixedVector2 at)
{
    // The wall needs no particular size here: the handle goes straight to the disc's obstacle
    // handler and no disc has to fly into it.
    auto& physics = arena.World().Physics();
    const auto body = physics.CreateBody({.position = {at.x.ToFloat(), at.y.ToFloat()}});
    return physics.AddCollider(body, {.shape = dm::engine::physics::ShapeKind::Box, .layer = Layers().wall});
}

void Far(HeroArena& arena)
{
    // Lines the heroes up along y -8, four units apart from x -8: three heroes stand at -8, -4 and
    // 0. Shots along y 0 then pass clear of them, and tests move the heroes they need.
    for (int i = 0; i < arena.HeroCount(); ++i)
    {
        arena.Place(i, V(-8 + 4 * i, -8));
    }
}

TEST_F(PlayerDiscTest, TheEndOfTheThrowRecyclesTheDiscUnlessAPowerupBringsItBack)
{
    struct Case
    {
        const char* name;
        std::vector<PowerupType> powerups;
        int throwingSteps;
        bool returns;
    };
    // Steps last a fifteenth of a second. A model flight of 0.6 s is 9 steps, so the disc is still
    // throwing after 9 and turns on the tenth; the other two flights end on the eighth.
    const std::vector<Case> cases = {
        {"no powerup", {}, 7, false},
        {"DiscReturn", {PowerupType::DiscReturn}, 7, true},
        // The disc model flies the owner's model duration, 0.6 s.
        {"the disc model", {PowerupType::Disc}, 9, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Twice({},
              [&c](HeroArena& arena)
              {
                  Far(arena);
                  arena.Place(0, V(-8, 0));
                  // Set in all three cases, though the table shows it lengthening the flight only
                  // when the disc model is carried.
                  arena.Hero(0).skill_discModelThrowDruationTime = Fixed::FromDouble(0.6);
                  for (const PowerupType p : c.powerups)
                  {
                      arena.Skills(0).Give(p);
                  }
                  ::PlayerDisc* disc = Throw(arena, 0, V(1, 0));
                  // A failed ASSERT leaves this lambda alone, not the whole test, but it does keep
                  // the lines below from using a null disc.
                  ASSERT_NE(disc, nullptr);
                  arena.Step(c.throwingSteps);
                  EXPECT_EQ(disc->movement(), Movement::Throwing);
                  arena.Step(1);
                  if (c.returns)
                  {
                      EXPECT_EQ(disc->movement(), Movement::Returning);
                      EXPECT_TRUE(disc->enable);
                  }
                  else
                  {
                      EXPECT_EQ(disc->movement(), Movement::None) << "stopped";
                      EXPECT_TRUE(disc->enable) << "still there for a frame";
                      // Stopping and recycling are one step apart. Code that holds a disc must
                      // therefore check both its movement and whether it is enabled, and must
                      // expect lastDisc to turn null.
                      arena.Step(1);
                      EXPECT_FALSE(disc->enable);
                      EXPECT_EQ(arena.Hero(0).lastDisc(), nullptr);
                  }
              });
    }
}

TEST_F(PlayerDiscTest, WallsEndTheFlightOnceTheBounceAllowanceIsSpent)
{
    for (const bool model : {false, true})
    {
        SCOPED_TRACE(model ? "the disc model" : "an allowance of one bounce");
        HeroArena arena;
        Far(arena);
        // The same allowance of one applies to both runs, so the model's three bounces show that
        // it ignores the limit.
        arena.Hero(0).skill_discBounceLimte = Fixed::One();
        if (model)
        {
            arena.Skills(0).Give(PowerupType::Disc);
        }
        ::PlayerDisc* disc = Throw(arena, 0, V(0, 1));
        const ColliderHandle wall = Wall(arena, V(0, 20));
        for (int bounce = 1; bounce <= 3; ++bounce)
        {
            // The bounce before turned the disc downwards. Its velocity is set upwards again so
            // that it meets the wall, whose normal points down, as it did the first time.
            disc->velocity = V(0, 20);
            disc->OnCollision_Obstacle(V(0, -1), wall);
            // With an allowance of one, the first contact leaves a count of 1 and the disc flies
            // on, while the second ends the flight. The loop stops there because the checks below
            // describe a disc still in the air.
            if (!model && bounce == 2)
            {
                EXPECT_EQ(disc->movement(), Movement::None) << "the second wall ends it";
                break;
            }
            EXPECT_EQ(disc->bounceNum(), bounce);
            EXPECT_LT(disc->velocity.y, Fixed::Zero());
            EXPECT_EQ(disc->movement(), Movement::Throwing);
        }
    }
}

TEST_F(PlayerDiscTest, AnActorHitEndsTheFlightUnlessTheDiscPassesThroughOrIsTheModel)
{
    struct Case
    {
        const char* name;
        std::vector<PowerupType> powerups;
        bool parrier;
        bool flying;
        std::int32_t through;
        bool parried;
    };
    // The through count rises only when the disc really passes an actor. A parry turns it back and
    // leaves 0, and the model flies on without being counted.
    const std::vector<Case> cases = {
        {"plain", {}, false, false, 0, false},
        {"through actors", {PowerupType::DiscThroughActor}, false, true, 1, false},
        {"through a parrying hero", {PowerupType::DiscThroughActor}, true, true, 0, true},
        {"the model", {PowerupType::Disc}, false, true, 0, false},
        {"the model against a parrying hero", {PowerupType::Disc}, true, true, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Homing is switched on by the hero's property so that the disc starts able to home; the
        // contact must then take that ability away whatever the case.
        HeroArena arena({.propertys = {{PropertyType::discHoming, 1.0f}}});
        Far(arena);
        arena.Place(1, V(0, 2));
        for (const PowerupType p : c.powerups)
        {
            arena.Skills(0).Give(p);
        }
        if (c.parrier)
        {
            arena.Skills(1).Give(PowerupType::ParryDisc);
        }
        ::PlayerDisc* disc = Throw(arena, 0, V(0, 1));
        // Put one unit short of the target and moving towards it. The contact is then reported by
        // hand, so no step moves the disc or changes its velocity in between.
        disc->TS_Position(V(0, 1));
        disc->velocity = V(0, 10);
        EXPECT_TRUE(disc->canHome);
        disc->OnCollision_Damage(&arena.Hero(1));
        EXPECT_FALSE(disc->canHome);
        EXPECT_EQ(disc->movement() != Movement::None, c.flying);
        EXPECT_EQ(disc->throughActorCount(), c.through);
        // Upward speed remains only if the disc carries on past the hero. A parry reverses it, and
        // a disc that has ended has none left.
        EXPECT_EQ(disc->velocity.y > Fixed::Zero(), !c.parried && c.flying);
    }
}

TEST_F(PlayerDiscTest, AHitRollsTheExplosionFirstThenBurstsAndStartsAChainOnce)
{
    struct Case
    {
        const char* name;
        std::vector<PowerupType> powerups;
        int chance;
        std::vector<std::string> log;
        bool explosive;
    };
    // The log is compared as a whole, so missing lines and their order count too. With both
    // powerups a passed roll logs the explosion and no burst, and a failed roll logs the burst and
    // no explosion.
    const std::vector<Case> cases = {
        {"explosive and multi, the roll passes",
         {PowerupType::ExplosiveDisc, PowerupType::MultiDisc},
         100,
         {"volley 2", "explosion"},
         false},
        {"explosive and multi, the roll fails",
         {PowerupType::ExplosiveDisc, PowerupType::MultiDisc},
         0,
         {"volley 2", "burst on 102"},
         false},
        {"explosive alone, the roll fails", {PowerupType::ExplosiveDisc}, 0, {"volley 1"}, true},
        {"a chain, through actors",
         {PowerupType::HitMultiMarbles, PowerupType::DiscThroughActor},
         0,
         {"volley 2", "chain 0 from 102 by 101 look 1001"},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HeroArena arena;
        Far(arena);
        // Declared after the arena and so destroyed before it. The slot holds a bare pointer to
        // it, which is why it is cleared at the end of the pass, while both still exist.
        RecordingDiscEffects effects;
        arena.Context().Slot<GamePlay::DiscEffectsSlot>().effects = &effects;
        for (const PowerupType p : c.powerups)
        {
            arena.Skills(0).Give(p);
        }
        // The chance is on a scale of 100, and using its two ends takes the luck out of the roll.
        arena.Skills(0).explosionChance = Fixed::FromInt(c.chance);
        ::PlayerDisc* disc = Throw(arena, 0, V(0, 1));
        // Checked before the first contact: the powerup marks the disc as explosive when carried
        // alone, but not when it comes with the multi-disc.
        EXPECT_EQ(disc->IsAnExplosive(), c.explosive);
        const std::int32_t model = disc->equipmentID();
        // A recognisable model number for the chain entry, which reports it as look 1001. The real
        // one is put back before the arena is torn down.
        disc->equipmentID(1001);
        disc->OnCollision_Damage(&arena.Hero(1));
        // A disc that is still flying is made to hit again. In the chain case the log must
        // nevertheless hold a single chain line.
        if (disc->enable && disc->movement() != Movement::None)
        {
            disc->OnCollision_Damage(&arena.Hero(1));
        }
        EXPECT_EQ(effects.log, c.log);
        disc->equipmentID(model);
        arena.Context().Slot<GamePlay::DiscEffectsSlot>().effects = nullptr;
    }
}

TEST_F(PlayerDiscTest, AHerosOwnThrowCarriesItsRunAndItsHomingReachDependsOnWhoThrows)
{
    // Changed before any disc is set up; the fixture puts the old value back afterwards.
    ConstCfgTestPeer::Values().multiDiscThrowDuration = 0.5f;
    HeroArena arena;
    Far(arena);
    // Moves along the throw, so the carried speed adds directly: 18 from the kick and 3 from the
    // hero make 21.
    arena.Hero(0).velocity = V(3, 0);
    ::PlayerDisc* own = Throw(arena, 0, V(1, 0));
    // The kick (30 × 0.6 / mass 1) and the hero's own velocity.
    EXPECT_NEAR(own->velocity.x.ToDouble(), 21.0, 1e-3);
    EXPECT_EQ(own->homingRadius, Fixed::FromInt(11)) << "a human thrower";

    // Sets a disc up directly with a chosen type and powerups, without the hero's launch, so that
    // types a normal throw does not give can be compared.
    const auto extra = [&](DiscType type, std::set<std::int32_t> powerups)
    {
        ::PlayerDisc* disc = SpawnAt<::PlayerDisc>(V(0, 0));
        disc->Setup(V(1, 0), &arena.Hero(0), 0, std::move(powerups), type);
        return disc;
    };
    // The hero still moves at 3, yet the speed stays at the 18 of the kick: its own motion is left
    // out for this type.
    EXPECT_NEAR(extra(DiscType::Multi, {})->velocity.x.ToDouble(), 18.0, 1e-3) << "volley discs do not";
    EXPECT_NEAR(extra(DiscType::Mini, {})->throwDuration.ToDouble(), 0.5, 1e-4);
    // Carrying the explosive powerup replaces the configured 0.5 s of a mini disc with 0.1 s.
    EXPECT_NEAR(extra(DiscType::Mini, {static_cast<std::int32_t>(PowerupType::ExplosiveDisc)})
                    ->throwDuration.ToDouble(),
                0.1, 1e-4);

    arena.Hero(1).velocity = {};
    ::PlayerDisc* bots = Throw(arena, 1, V(0, 1));
    EXPECT_EQ(bots->homingRadius, Fixed::FromInt(7)) << "a bot thrower";
}

TEST_F(PlayerDiscTest, FireOutranksSlimeAndAnExplosiveLaysNoFire)
{
    struct Case
    {
        const char* name;
        std::vector<PowerupType> powerups;
        bool burning;
        bool sliming;
    };
    const std::vector<Case> cases = {
        {"fire", {PowerupType::FireDisc}, true, false},
        {"slime", {PowerupType::SlimeDisc}, false, true},
        {"both", {PowerupType::FireDisc, PowerupType::SlimeDisc}, true, true},
        {"both and explosive",
         {PowerupType::FireDisc, PowerupType::SlimeDisc, PowerupType::ExplosiveDisc},
         false,
         true},
        {"a volley's own disc", {PowerupType::FireDisc, PowerupType::MultiDisc}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cell manager is reached through a shared instance. Each case needs its new arena, or
        // the slime case would find the fire laid by the case before it.
        HeroArena arena({.level = "discs"});
        Far(arena);
        for (const PowerupType p : c.powerups)
        {
            arena.Skills(0).Give(p);
        }
        ::PlayerDisc* disc = Throw(arena, 0, V(0, 1));
        // Far from its still owner and fast.
        disc->TS_Position(arena.Hero(0).TS_Position() + V(0, 6));
        disc->velocity = V(0, 20);
        // This call decides whether the trails are on; the cells themselves are laid by the move
        // further down. Flags and cells are therefore checked separately.
        disc->BurnGround();
        EXPECT_EQ(disc->isBurning, c.burning);
        EXPECT_EQ(disc->isSliming, c.sliming);
        // What the trails lay in one step of the disc's flight.
        GamePlay::CellManager& cells = GamePlay::CellManager::Instance();
        disc->MoveProjectile();
        EXPECT_EQ(cells.numFireCells > 0, c.burning);
        // Asks whether fire is carried, not whether it burns. With both powerups and an explosive
        // the disc lays no fire, yet the slime still goes uncounted, so c.burning could not be
        // used in its place.
        const bool fire =
            std::find(c.powerups.begin(), c.powerups.end(), PowerupType::FireDisc) != c.powerups.end();
        EXPECT_EQ(cells.numIceCells > 0, c.sliming && !fire)
            << "with fire carried only fire's path is counted";
        // Back near the owner the trails stop.
        disc->TS_Position(arena.Hero(0).TS_Position() + V(0, 2));
        // The flags change when this is called again, not when the disc is moved. Six units from
        // the owner was far enough; two is not.
        disc->BurnGround();
        EXPECT_FALSE(disc->isBurning);
        EXPECT_FALSE(disc->isSliming);
    }
}

TEST_F(PlayerDiscTest, AFireTrailFillsInBehindALongStep)
{
    using Cells = GamePlay::CellManager;
    struct Case
    {
        const char* name;
        double step;
        // Where cells are laid (the disc ends at 3.2, y 0), and the first point back that lays none.
        std::vector<double> laid;
        double unlaid;
    };
    // Cells are 1.2 wide and centred on multiples of 1.2.
    const std::vector<Case> cases = {
        {"a step of 1.0: three more 0.4, 0.8 and 1.2 back", 1.0, {3.2, 2.8, 2.4, 2.0}, 1.6},
        {"a step of 0.5: the disc's own", 0.5, {3.2}, 2.8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HeroArena arena({.level = "discs"});
        Far(arena);
        arena.Skills(0).Give(PowerupType::FireDisc);
        ::PlayerDisc* disc = Throw(arena, 0, V(1, 0));
        // The start speed worked out below reaches about 18.4, so the limit is lifted well clear
        // of it and cannot shorten the step.
        disc->speedLimit = Fixed::FromInt(1000);
        disc->TS_Position(V(3.2 - c.step, 0));
        // The position was written by hand, so the body is brought to the same place before the
        // move starts from it.
        disc->SyncBody();
        // The drag of the move leaves exactly the step's speed.
        disc->velocity = V(c.step * 15.0 / (1.0 - 2.8 / 15.0), 0);
        disc->isBurning = true;
        // Starts the running distance just high enough that either step lays fire. Laying it
        // resets the distance, which the last check of the case confirms.
        disc->fireDistance = Fixed::FromDouble(0.39);
        disc->MoveProjectile();
        // The expected cells are worked out from 3.2, so the comparison makes sense only if the
        // disc really ended there.
        ASSERT_NEAR(disc->TS_Position().x.ToDouble(), 3.2, 2e-3);
        Cells& cells = Cells::Instance();
        const auto& grid = cells.cellGridStatic;
        const auto cellOf = [&](double x)
        {
            const auto at = Cells::GetCoordinatesOnGrid({static_cast<float>(x), 0.0f}, grid, false);
            return std::pair{at.x, at.y};
        };
        // A set, because several points can share a cell. Of the points 3.2, 2.8, 2.4 and 2.0 the
        // first falls in the cell centred on 3.6 and the rest in the one on 2.4, so two cells are
        // expected. The point 1.6 belongs to the cell on 1.2.
        std::set<std::pair<int, int>> expected;
        for (const double x : c.laid)
        {
            expected.insert(cellOf(x));
        }
        ASSERT_FALSE(expected.contains(cellOf(c.unlaid))) << "the case tells the back-fill's end";
        std::set<std::pair<int, int>> burning;
        // The whole grid is searched, so fire laid anywhere else fails the comparison too. Rows
        // come first in the grid, while the pairs hold x before y.
        for (std::size_t y = 0; y < grid.size(); ++y)
        {
            for (std::size_t x = 0; x < grid[y].size(); ++x)
            {
                if (grid[y][x].cellType == Cells::CellType::Fire)
                {
                    burning.insert({static_cast<int>(x), static_cast<int>(y)});
                }
            }
        }
        EXPECT_EQ(burning, expected);
        EXPECT_EQ(disc->fireDistance, Fixed::Zero());
    }
}

TEST_F(PlayerDiscTest, TheOwnerMayTouchItsDiscOnceItIsFarEnoughUnlessItWillExplode)
{
    for (const bool explosive : {false, true})
    {
        SCOPED_TRACE(explosive ? "explosive" : "plain");
        HeroArena arena;
        Far(arena);
        arena.Place(0, V(-8, 0));
        if (explosive)
        {
            arena.Skills(0).Give(PowerupType::ExplosiveDisc);
        }
        ::PlayerDisc* disc = Throw(arena, 0, V(1, 0));
        EXPECT_FALSE(disc->canCollideWithOwner);
        bool touchable = false;
        double at = 0;
        // Stops at the first step that allows the touch, so the distance measured is the one at
        // which the rule took effect. An explosive disc must refuse through all six steps.
        for (int i = 0; i < 6 && !touchable; ++i)
        {
            arena.Step(1);
            touchable = disc->canCollideWithOwner;
            at = Dist(disc->TS_Position(), arena.Hero(0).TS_Position());
        }
        EXPECT_EQ(touchable, !explosive);
        if (touchable)
        {
            EXPECT_GT(at, 4.5 * 0.5) << "4.5 radii";
            // A speed of 18 covers at most 1.2 in a step, so the first step past 2.25 cannot end
            // beyond about 3.45; 1.3 leaves a little room.
            EXPECT_LT(at, 4.5 * 0.5 + 1.3) << "in the first step past it";
        }
    }
}

TEST_F(PlayerDiscTest, AnOwnerWhoDiesWhileTheDiscReturnsSendsItIntoFreeFlight)
{
    Twice({.heroes = 3},
          [](HeroArena& arena)
          {
              Far(arena);
              arena.Place(0, V(-8, 0));
              arena.Skills(0).Give(PowerupType::DiscReturn);
              ::PlayerDisc* disc = Throw(arena, 0, V(1, 0));
              arena.Step(2);
              // Downed without the death road (as outside play): the disc is left to itself.
              arena.Hero(0).HP(Fixed::Zero());
              // Together with the two steps before, this makes seven, the last step of the outward
              // flight. The eighth is where the returning disc would turn for home.
              arena.Step(5);
              EXPECT_EQ(disc->movement(), Movement::Throwing) << "outbound nothing changes";
              // Taken just before the turn, so that a boost given for the return would show as a
              // higher speed afterwards.
              const double speed = disc->velocity.Magnitude().ToDouble();
              arena.Step(1);
              EXPECT_EQ(disc->movement(), Movement::Free) << "the step that turns it home";
              EXPECT_LT(disc->velocity.Magnitude().ToDouble(), speed) << "at its own speed, no boost";
              EXPECT_EQ(arena.effects.count("track disc_drop"), 0);
              // Time enough for the free disc to slow down and drop. The drop is tracked at that
              // point and not when the owner was found to be down.
              arena.Step(30);
              EXPECT_EQ(disc->movement(), Movement::Dropped);
              EXPECT_EQ(arena.effects.count("track disc_drop drop_type=THROW_DROP drop_pos="), 1);
              EXPECT_EQ(arena.effects.count("camera 0.75"), 1) << "two sides still stand";
              EXPECT_TRUE(disc->canBePickedUp);
          });
}

TEST_F(PlayerDiscTest, TheOwnersPickupCatchesItsReturningDiscAndNoOneElsesDoes)
{
    Twice({},
          [](HeroArena& arena)
          {
              Far(arena);
              arena.Place(0, V(-8, 0));
              // Close to the flight line but off it, so the disc does not hit this hero on its way
              // out or back.
              arena.Place(1, V(-4, -3));
              arena.Skills(0).Give(PowerupType::DiscReturn);
              // The second hero has the same powerup, so its failure to take the disc comes from
              // not being the owner and not from lacking the powerup.
              arena.Skills(1).Give(PowerupType::DiscReturn);
              int catches = 0;
              arena.Hero(0).Register(GamePlay::PlayerActionType::OnPickupDisc,
                                     GamePlay::EventMgr::Handler::From(
                                         &catches, [&catches](GamePlay::EEventData*) { ++catches; }));
              ::PlayerDisc* disc = Throw(arena, 0, V(1, 0));
              auto& tussock = *arena.World().tussockyControl;
              // A disc in flight is listed here once. The matching check at the end shows that the
              // catch takes it off the list again.
              EXPECT_EQ(std::count(tussock.throwDiscs.begin(), tussock.throwDiscs.end(), disc), 1);
              // Someone else's pickup never takes it.
              arena.Hero(1).pickupBehaviour->OnPickupColliderTriggered(disc->projectileCollider);
              EXPECT_TRUE(disc->enable);
              int steps = 0;
              // The limit of 60 steps, four seconds of play, turns a catch that does not happen
              // into a failed check instead of an endless loop.
              while (disc->enable && steps < 60)
              {
                  arena.Step(1);
                  ++steps;
              }
              EXPECT_FALSE(disc->enable) << "caught";
              // Eight steps bring the disc to its turn, so a catch by then would have taken it on
              // the way out.
              EXPECT_GT(steps, 8) << "after its return";
              EXPECT_EQ(catches, 1);
              // A catch in flight carries no keys of its own (the picker's id is the resting pick-up's).
              EXPECT_EQ(
                  std::count(arena.effects.log.begin(), arena.effects.log.end(), "track throw_disc_back"), 1);
              EXPECT_EQ(arena.effects.count("track pick_disc"), 0);
              EXPECT_EQ(std::count(tussock.throwDiscs.begin(), tussock.throwDiscs.end(), disc), 0);
              EXPECT_TRUE(arena.Hero(0).projectiles.empty());
          });
}

TEST_F(PlayerDiscTest, ADiscHurtsAnOpponentInTheOpenAndFeedsItsThrowersUltimate)
{
    Twice({},
          [](HeroArena& arena)
          {
              Far(arena);
              arena.Place(0, V(-4, 0));
              // Four units ahead of the thrower on the line of the throw, near enough for the disc
              // to arrive within the four steps below.
              arena.Place(1, V(0, 0));
              const Fixed hp = arena.Hero(1).HP();
              ::PlayerDisc* disc = Throw(arena, 0, V(1, 0));
              arena.Step(4);
              EXPECT_EQ(arena.Hero(1).HP(), hp - Fixed::FromInt(30)) << "the owner's throw damage";
              EXPECT_EQ(arena.Hero(0).ultimateSP(), Fixed::FromInt(10));
              EXPECT_EQ(arena.effects.count("damage THROW 30"), 1);
              EXPECT_EQ(arena.effects.sounds(29), 1);
              EXPECT_EQ(disc->movement(), Movement::None) << "a plain disc ends on its first actor";
          });
}

TEST_F(PlayerDiscTest, ASwingFacingTheDiscOrAFriendlyThrowerMeansNoDamage)
{
    // With teams on, heroes 0 and 2 are on the same side and hero 1 is their opponent, so one
    // arena covers both the enemy and the friend.
    HeroArena arena({.heroes = 3, .teams = true});
    Far(arena);
    arena.Place(0, V(-4, 0));
    arena.Place(1, V(0, 0));
    arena.Place(2, V(4, 0));
    Player& victim = arena.Hero(1);
    ::PlayerDisc* disc = Throw(arena, 0, V(1, 0));
    // Between the thrower and the victim, so that facing left means facing the disc. The contacts
    // are reported by hand and no step runs in between.
    disc->TS_Position(V(-1, 0));
    const Fixed hp = victim.HP();

    // Hero 1 swings at the disc: it is struck away and its thrower leaves that swing alone.
    victim.fsm()->EnterState<GamePlay::AttackState>();
    victim.RotateSnapTo(V(-1, 0));
    victim.damageBehaviour->OnProjectileTrigger(disc->projectileCollider, V(-1, 0));
    EXPECT_EQ(victim.HP(), hp);
    // The swing's collider is remembered by the thrower, not by the disc or the hero that struck
    // it away.
    EXPECT_TRUE(arena.Hero(0).deflectedColliders.contains(victim.meleeCollider));
    // The attack state is not left; the turn is what changes between the two contacts, so the
    // facing decides whether the swing protects.
    victim.RotateSnapTo(V(1, 0));
    victim.damageBehaviour->OnProjectileTrigger(disc->projectileCollider, V(-1, 0));
    EXPECT_LT(victim.HP(), hp) << "facing away it is hit";

    // Hero 2 is the thrower's team-mate: no harm, and OverExcited heals instead.
    Player& mate = arena.Hero(2);
    const Fixed mateHp = mate.HP();
    // Given after the throw, so the healing does not depend on what the disc carried when it was
    // launched.
    arena.Skills(0).Give(PowerupType::OverExcited);
    mate.damageBehaviour->OnProjectileTrigger(disc->projectileCollider, V(-1, 0));
    EXPECT_EQ(mate.HP(), mateHp);
    EXPECT_EQ(arena.Skills(0).friendsHealed, std::vector<GamePlay::Actor*>{&mate});
}

TEST_F(PlayerDiscTest, UnusableDiscStatisticsThrowNothingAndAreReportedOnce)
{
    // The launch kick is divided by the mass, so a mass of zero has no usable result and the throw
    // must be refused beforehand.
    HeroArena arena({.propertys = {{PropertyType::discMass, 0.0f}}});
    Far(arena);
    dm::tests::LogCapture logs;
    logs.Expect(dm::engine::platform::LogType::Error, "PlayerDisc");
    EXPECT_EQ(Throw(arena, 0, V(1, 0)), nullptr);
    // A second try is refused in the same way but adds no second error, which keeps a hero that
    // goes on throwing from flooding the log.
    EXPECT_EQ(Throw(arena, 0, V(1, 0)), nullptr);
    EXPECT_EQ(logs.Count(dm::engine::platform::LogType::Error), 1u);
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, "hero 101: discMass is 0"));
    // The refusal comes before a disc is taken from the pool, so none is left behind to be
    // recycled.
    EXPECT_EQ(Pool().CountSpawned("PlayerDisc"), 0);
    // The world must still step normally after a throw that produced nothing.
    arena.Step(2);
}

TEST_F(PlayerDiscTest, ADroppedDiscKnowsWhetherFloorIsUnderItAndWhetherItIsFarOut)
{
    HeroArena arena({.level = "discs"});
    Far(arena);
    ::PlayerDisc* disc = Throw(arena, 0, V(0, 1));
    // Moves the disc and its body together, so that later questions about the floor or the bounds
    // do not see an old place.
    const auto at = [&](FixedVector2 p)
    {
        disc->TS_Position(p);
        disc->SyncBody();
    };
    at(V(-2, 0));
    EXPECT_FALSE(disc->IsDroppedInHazard()) << "flying";
    disc->StartDropped();
    EXPECT_FALSE(disc->IsDroppedInHazard());
    at(V(10, 0));
    EXPECT_TRUE(disc->IsDroppedInHazard()) << "east of the floor";
    // A free disc counts as dropped only once it has slowed down. At a speed of 20 it is still on
    // its way, although no floor lies beneath it.
    disc->movement(Movement::Free);
    disc->velocity = V(0, 20);
    EXPECT_FALSE(disc->IsDroppedInHazard()) << "still coasting fast";
    // The box is 24 × 24: out beyond half its diagonal, 16.97.
    EXPECT_FALSE(disc->IsWayOutOfBounds());
    // The distance from the centre is 16.62 here, just inside the limit, although x is already on
    // the edge of the box.
    at(V(12, 11.5));
    EXPECT_FALSE(disc->IsWayOutOfBounds());
    // Half a unit more on both axes makes 17.33, just past 16.97.
    at(V(12.5, 12));
    EXPECT_TRUE(disc->IsWayOutOfBounds());
}

}  // namespace
}  // namespace hero_test
