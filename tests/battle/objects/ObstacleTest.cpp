/*
 * Pushes, breaks, toggles and steps the props and moving obstacles of small hand-written levels
 * and checks how they respond. A test puts a JSON fragment into LevelText, builds an ObjectsArena,
 * fetches the object from the arena's map and then calls Interact or ToggleTargetPosition on it
 * directly. Time passes only through Step, in steps of 1/15 s, so waits and slides are checked by
 * counting steps. Outcomes are read from the object's public state, from the path graph's queue
 * and from arena.view, a log of effect calls that is searched by text.
 */
#include "engine/nav/NavWorld.h"
#include "engine/scene/Transform.h"

#include "battle/level/CellManager.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelServices.h"
#include "battle/objects/DebrisPhysical.h"
#include "battle/objects/InteractiveObstacles.h"
#include "battle/objects/MapObjectLevel.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/objects/MovingObstacleLogic.h"
#include "battle/player/Player.h"

#include "tests/battle/objects/support/ObjectsArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace objects_test
{
namespace
{

using GamePlay::MovingObstacle;
using GamePlay::MovingObstacleLogic;
using State = MovingObstacle::MovementState;

// The cast to a reference throws std::bad_cast when the level text produced another kind of prop,
// and at() throws for a missing index, so a wrong level stops the test instead of giving it a bad
// object.
template <class T>
T& Obstacle(ObjectsArena& arena, int index = 0)
{
    return dynamic_cast<T&>(*arena.Map().allInteractiveObstacles.at(static_cast<std::size_t>(index)));
}

// Three hits are needed to break this crate. The effect number 7 is what the test later counts as
// "pfx 7", and the two planks give the throw more than one piece to act on.
const std::string kCrate = R"(, "interactiveObstacles": [
    {"kind": "destructable", "collider": {"name": "Crate", "layer": "Obstacle", "tag": "InteractiveObstacle", "position": [3, 0], "size": [1, 1]},
     "hitsLeft": 3, "particleEffect": 7,
     "debris": [{"name": "PlankCentre", "position": [0, 0]}, {"name": "PlankRight", "position": [0.3, 0]}]}])";

// The first two hits must change nothing that others can see; the third hides the crate, shows its
// planks, queues a graph update and plays the effect in one call.
TEST(Breakable, BreaksOnItsLastHitThrowsItsDebrisAndRescansTheGraph)
{
    ObjectsArena arena({.level = LevelText(kCrate), .spawns = {V(-8, 0), V(-8, 3)}, .bots = 1});
    auto& crate = Obstacle<GamePlay::DestructableObstacleLogic>(arena);
    ASSERT_EQ(crate.debris.size(), 2u);
    EXPECT_FALSE(crate.debris[0]->GetGameObject().ActiveInHierarchy()) << "hidden until it breaks";
    // Work left over from loading is finished first. Without this the queue could already hold an
    // update, and neither check of IsAnyGraphUpdateQueued would say anything about the crate.
    arena.Level().pathfinder.FlushWork();
    crate.Interact(V(10, 0));
    crate.Interact(V(10, 0));
    EXPECT_TRUE(crate.GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(arena.Level().pathfinder.IsAnyGraphUpdateQueued());
    crate.Interact(V(10, 0));
    EXPECT_TRUE(crate.broken());
    EXPECT_FALSE(crate.GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(arena.Level().pathfinder.IsAnyGraphUpdateQueued()) << "the graph under it is rescanned";
    // Queueing the rescan does not help paths that were already computed, so the level is also
    // told to create them again.
    EXPECT_TRUE(arena.Level().recreatePathsNextOpportunity);
    EXPECT_EQ(arena.view.Count("pfx 7"), 1);
    for (GamePlay::DebrisPhysical* piece : crate.debris)
    {
        EXPECT_TRUE(piece->GetGameObject().ActiveInHierarchy());
        EXPECT_FALSE(piece->isLanded);
        EXPECT_GT(piece->PlanarVelocity().x, 0.0f) << "thrown along the hit";
    }
    // Pieces lie above the prop, so each takes a point of the unit circle beside the hit: a unit launch.
    const auto v = crate.debris[1]->PlanarVelocity();
    // The direction of a plank depends on where it lies, so the length of the velocity is compared
    // instead of its parts: a unit direction times the launch speed gives 18.
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 18.0f, 1e-3f);
    // A fourth hit on the broken crate must leave hitsLeft at 0 and not take it to -1.
    crate.Interact(V(10, 0));
    EXPECT_EQ(crate.hitsLeft, 0) << "a broken prop takes no more hits";
}

// A square crate accounts for four level corners. They go from the list only if a hero has the
// explosive disc; otherwise the list keeps its size although the crate is gone.
TEST(Breakable, RebuildsTheLevelsCornersOnlyWhenAHeroHoldsTheExplosiveDisc)
{
    for (const bool holder : {false, true})
    {
        // Breaking the crate cannot be undone, so both cases start from a fresh arena.
        ObjectsArena arena({.level = LevelText(kCrate), .spawns = {V(-8, 0), V(-8, 3)}, .bots = 1});
        if (holder)
        {
            arena.Skills(1).Give(PowerupType::ExplosiveDisc);
        }
        // The count is taken before the hits, because the exact number depends on the rest of the
        // level and only the difference of four is known here.
        const std::size_t corners = arena.Map().allCorners.size();
        auto& crate = Obstacle<GamePlay::DestructableObstacleLogic>(arena);
        for (int i = 0; i < 3; ++i)
        {
            crate.Interact(V(0, 10));
        }
        EXPECT_EQ(arena.Map().allCorners.size(), holder ? corners - 4 : corners)
            << (holder ? "holder" : "none");
    }
}

// The face reacts to the strength of the push: 44.99 is not enough, and exactly 45 is. The second
// push points along y, so it is the length that counts and not the x part.
TEST(Statue, APushOfFortyFiveHurtsItsFaceAndALastStandingOpponentHoldsTheReaction)
{
    const std::string statue = R"(, "interactiveObstacles": [
        {"kind": "expressive", "collider": {"name": "Statue", "position": [3, 0], "size": [1, 1]}}])";
    ObjectsArena arena({.level = LevelText(statue), .spawns = {V(-8, 0), V(-8, 3)}});
    auto& face = Obstacle<GamePlay::ExpressiveObstacleLogic>(arena);
    face.Interact(V(44.99f, 0));
    EXPECT_NE(face.currentFacialExpression, GamePlay::ExpressiveObstacleLogic::hurt);
    face.Interact(V(0, 45));
    EXPECT_EQ(face.currentFacialExpression, GamePlay::ExpressiveObstacleLogic::hurt);
    EXPECT_FLOAT_EQ(face.faceOffset.x, 0.75f) << "cell 3 of the sheet";
    EXPECT_FLOAT_EQ(face.faceOffset.y, 0.75f);
    for (const int standing : {1, 2})
    {
        // The count of standing opponents is replaced by a fixed answer, so both cases can be
        // tried without defeating anyone. The number is captured by value because the function is
        // stored beyond this statement.
        arena.Context().Slot<GamePlay::LevelServices>().opponentsLeftStanding = [standing]
        { return standing; };
        face.ReactToKill(GamePlay::ExpressiveObstacleLogic::happy);
        // Three steps are 0.2 s, and that time is added back to the timer below. One opponent
        // standing should therefore leave 1.8 to 2.1 s, and two should leave 0.5 to 0.8 s.
        arena.Step(3);
        EXPECT_EQ(face.currentFacialExpression, GamePlay::ExpressiveObstacleLogic::happy);
        const float hold = standing < 2 ? 2.0f : 0.7f;
        EXPECT_GE(face.facialExpressionTimer + 0.2f, hold) << standing << " standing";
        EXPECT_LE(face.facialExpressionTimer, hold + 0.1f) << standing << " standing";
    }
    // There is one trigger for each of the two kill reactions; the hurt face caused by the push
    // adds none.
    EXPECT_EQ(arena.view.Count("trigger React"), 2);
}

TEST(AnimatedProp, PlaysHitFromTheFrontHitBackOtherwiseAndRestsForItsCooldown)
{
    const std::string prop = R"(, "interactiveObstacles": [
        {"kind": "animated", "animationCooldown": 1, "collider": {"name": "Bamboo", "position": [3, 0], "size": [1, 1]}}])";
    ObjectsArena arena({.level = LevelText(prop), .spawns = {V(-8, 0), V(-8, 3)}});
    auto& bamboo = Obstacle<GamePlay::AnimatedObstacleLogic>(arena);
    // The push runs along the prop's up vector, which is +y for an unturned prop, and so counts as
    // coming from the front.
    bamboo.Interact(V(0, 5));
    EXPECT_EQ(arena.view.log.back(), "trigger Hit") << "pushed along its up vector";
    bamboo.Interact(V(0, -5));
    EXPECT_EQ(arena.view.Count("trigger"), 1) << "within its cooldown";
    // Sixteen steps are about 1.07 s, just past the cooldown of 1 s, so the next push is accepted.
    arena.Step(16);
    bamboo.Interact(V(0, -5));
    EXPECT_EQ(arena.view.log.back(), "trigger HitBack");
    arena.Step(16);
    bamboo.Interact(V(0, 0));
    EXPECT_EQ(arena.view.log.back(), "trigger HitBack") << "a zero push";
}

// Two separate limits are at work: a push has to be stronger than 1 to start the spring, and far
// stronger to play the particles. A push of 2 passes the first only, a push of 46 passes both.
TEST(WobblyProp, APushAboveOneSetsItSpringingAndAHardOneBurstsItsParticles)
{
    const std::string prop = R"(, "interactiveObstacles": [
        {"kind": "wobbly", "pfxType": 23, "collider": {"name": "Lantern", "position": [3, 0], "size": [1, 1]}}])";
    ObjectsArena arena({.level = LevelText(prop), .spawns = {V(-8, 0), V(-8, 3)}});
    auto& lantern = Obstacle<GamePlay::WobblyObstacleLogic>(arena);
    // A push of exactly 1 is not above the limit, so the lantern stays at rest.
    lantern.Interact(V(1, 0));
    EXPECT_TRUE(lantern.isAtRest);
    lantern.isAtRest = true;
    // Clearing the velocity makes the second push start from a known rest, whatever the weak push
    // may have left behind.
    lantern.springVelocity = {};
    lantern.Interact(V(2, 0));
    EXPECT_FALSE(lantern.isAtRest);
    EXPECT_EQ(arena.view.Count("pfx 23"), 0);
    // 120 steps are 8 s of damping, after which the spring must have come to rest instead of
    // swinging on with tiny movements.
    arena.Step(120);
    EXPECT_TRUE(lantern.isAtRest) << "the spring settles";
    lantern.Interact(V(46, 0));
    EXPECT_EQ(arena.view.Count("pfx 23"), 1);
}

TEST(WobblyProp, AHardPushBurstsAtThePropsOwnPointInItsColourAndTheSpringHoldsItsLongestReach)
{
    const std::string prop = R"(, "interactiveObstacles": [
        {"kind": "wobbly", "pfxType": 23, "pfxPositionOffset": [0.5, -0.25], "pfxColor": [1, 0.5, 0.25, 1],
         "maxSpringDistance": 0.2, "collider": {"name": "Lantern", "position": [3, 0], "size": [1, 1]}}])";
    ObjectsArena arena({.level = LevelText(prop), .spawns = {V(-8, 0), V(-8, 3)}});
    auto& lantern = Obstacle<GamePlay::WobblyObstacleLogic>(arena);
    struct Bursts : GamePlay::IMapObjectPresentation
    {
        std::vector<std::pair<dm::engine::fixmath::FloatVector3, dm::engine::scene::Color>> seen;
        void PlayTintedPFX(std::int32_t, dm::engine::fixmath::FloatVector3 at,
                           dm::engine::scene::Color colour) override
        {
            seen.emplace_back(at, colour);
        }
    } bursts;
    auto& services = GamePlay::MapObjectServices::Current();
    // The services are shared, and `bursts` is destroyed before the arena because it is declared
    // after it. The former presentation is therefore put back right after the push, so no pointer
    // to a dead local stays behind.
    GamePlay::IMapObjectPresentation* before = services.presentation;
    services.presentation = &bursts;
    lantern.Interact(V(46, 0));
    services.presentation = before;
    ASSERT_EQ(bursts.seen.size(), 1u);
    const dm::engine::scene::Vector3 centre = lantern.GetTransform().Position();
    // The offset is added to the prop's world position: a prop at (3, 0) bursts at (3.5, -0.25).
    EXPECT_NEAR(bursts.seen[0].first.x, centre.x + 0.5f, 1e-4f);
    EXPECT_NEAR(bursts.seen[0].first.y, centre.y - 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(bursts.seen[0].second.g, 0.5f);
    EXPECT_FLOAT_EQ(bursts.seen[0].second.b, 0.25f);
    // A push of 46 would throw the spring far; it never gets past its longest reach.
    float farthest = 0.0f;
    for (int i = 0; i < 30 && !lantern.isAtRest; ++i)
    {
        // The prop is stepped directly, without the arena, so the offset can be read after each of
        // its steps and no other object takes part.
        lantern.Step(1.0f / 15.0f);
        farthest = std::max(farthest, std::hypot(lantern.offset.x, lantern.offset.y));
    }
    // The lower bound shows that the spring really reached its limit of 0.2. Without it, a spring
    // that hardly moved would pass the upper bound as well.
    EXPECT_GT(farthest, 0.19f);
    EXPECT_LE(farthest, 0.2f + 1e-5f);
}

// Moving obstacles.

const std::string kSpring = R"(, "movingObstacles": [
    {"collider": {"name": "Spring", "position": [0, 0], "size": [1, 1]}, "positions": [[0, 0], [0, 2]], "isSpring": true}])";

// The test follows one whole cycle: wait, shoot out, pause, wind back, rest. A single toggle
// starts it, and the return needs no second one.
TEST(MovingObstacle, ASpringShootsOutAndWindsBackByItself)
{
    ObjectsArena arena({.level = LevelText(kSpring), .spawns = {V(-8, 0), V(8, 0)}});
    MovingObstacleLogic& spring = *arena.Map().obstacles.at(0);
    ASSERT_TRUE(spring.isSpring);
    spring.ToggleTargetPosition(nullptr, false);
    EXPECT_EQ(spring.movementState, State::PreMoving);
    // 0.35 s is 5.25 steps, so the wait runs out during the sixth step, and the seventh is the
    // first that moves the spring.
    arena.Step(6);
    EXPECT_EQ(spring.movementState, State::PreMoving) << "0.35 s of waiting";
    EXPECT_EQ(spring.velocity, FixedVector2{});
    arena.Step();
    EXPECT_EQ(spring.movementState, State::Moving);
    // Together with the step before, these make eight moving steps, and 0.5 s needs 7.5, so the
    // spring stands at its far point.
    arena.Step(7);  // out in 0.5 s
    EXPECT_NEAR(spring.GetTransform().LocalPosition().y, 2.0f, 1e-4f);
    arena.Step();  // arrival: static, and wound back at once
    EXPECT_EQ(spring.movementState, State::SpringPausing);
    EXPECT_TRUE(spring.isSpringingBack);
    EXPECT_EQ(arena.view.Count("shake"), 1);
    // The pause of 0.25 s is 3.75 steps: three steps are still inside it, and the fourth ends it
    // and starts the way back.
    arena.Step(3);
    EXPECT_EQ(spring.movementState, State::SpringPausing);
    arena.Step();
    EXPECT_EQ(spring.movementState, State::Moving) << "after its 0.25 s pause";
    // The step that ended the pause already moved the spring, so 29 more make the 30 steps of 2 s.
    // The state changes one step later, on arrival.
    arena.Step(29);  // back in 2 s
    EXPECT_NEAR(spring.GetTransform().LocalPosition().y, 0.0f, 1e-4f);
    arena.Step();
    EXPECT_EQ(spring.movementState, State::Static);
    EXPECT_EQ(spring.posIndex, 0);
}

// The second toggle comes after the first moving step, with the obstacle between its points. It
// must wait again from exactly there, since a jump to either end would push or trap whoever stands
// beside it.
TEST(MovingObstacle, AToggleWhileWaitingReversesWithoutAJumpAndWaitsAgain)
{
    ObjectsArena arena({.level = LevelText(kSpring), .spawns = {V(-8, 0), V(8, 0)}});
    MovingObstacleLogic& slider = *arena.Map().obstacles.at(0);
    slider.ToggleTargetPosition(nullptr, false);
    // Six of these steps are waiting and one moves, which puts the obstacle just off its start.
    arena.Step(7);
    const float y = slider.GetTransform().LocalPosition().y;
    ASSERT_GT(y, 0.0f);
    slider.ToggleTargetPosition(nullptr, false);
    EXPECT_TRUE(slider.reverse);
    EXPECT_EQ(slider.movementState, State::PreMoving);
    arena.Step();
    EXPECT_FLOAT_EQ(slider.GetTransform().LocalPosition().y, y) << "waiting where it stood";
    EXPECT_EQ(slider.velocity, FixedVector2{}) << "no velocity while waiting";
}

// A spring needs exactly two points, so the flag in the level text is dropped for three. With a
// single point the next target is the same point again, and the leg of no length must leave
// progress at 0.
TEST(MovingObstacle, ThreePointsMakeNoSpringAndOnePointIsAlwaysTheTarget)
{
    const std::string obstacles = R"(, "movingObstacles": [
        {"collider": {"name": "Three", "position": [0, 0], "size": [1, 1]}, "positions": [[0, 0], [0, 2], [2, 2]], "isSpring": true},
        {"collider": {"name": "One", "position": [5, 0], "size": [1, 1]}, "positions": [[5, 0]]}])";
    ObjectsArena arena({.level = LevelText(obstacles), .spawns = {V(-8, 0), V(8, 5)}});
    EXPECT_FALSE(arena.Map().obstacles.at(0)->isSpring);
    MovingObstacleLogic& one = *arena.Map().obstacles.at(1);
    one.ToggleTargetPosition(nullptr, false);
    EXPECT_EQ(one.posIndex, 0);
    EXPECT_EQ(one.movePercent, 0.0f);
}

// The value is the time for one turn, so a smaller number means a faster blade. Going from 6 to 4
// applies within one step, while going back to 6 takes several and lies strictly between the two
// after the first.
TEST(MovingObstacle, ARotatingObstacleSlowsDownSmoothlyAndSpeedsUpAtOnce)
{
    const std::string blade = R"(, "movingObstacles": [
        {"collider": {"name": "Blade", "position": [0, 0], "size": [3, 0.3]}, "isRotatingObstacle": true, "rotatingDurations": [6, 4]}])";
    ObjectsArena arena({.level = LevelText(blade), .spawns = {V(-8, 0), V(8, 5)}});
    MovingObstacleLogic& b = *arena.Map().obstacles.at(0);
    EXPECT_EQ(b.rotatingDur, 6.0f);
    // posIndex selects the entry of rotatingDurations. Setting it by hand switches the target
    // period without going through a toggle and its wait.
    b.posIndex = 1;
    arena.Step();
    EXPECT_EQ(b.rotatingDur, 4.0f) << "a shorter period at once";
    b.posIndex = 0;
    arena.Step();
    EXPECT_GT(b.rotatingDur, 4.0f);
    EXPECT_LT(b.rotatingDur, 6.0f) << "a longer one smoothly";
    EXPECT_EQ(b.movementState, State::Moving);
    // A rotating obstacle counts as moving even though its position never changes, so the level
    // must report movement for it.
    EXPECT_TRUE(arena.Level().AreAnyObstaclesMoving());
}

TEST(MovingObstacle, ARotatingObstacleTurnsOnFromItsAngleAndItsBodyFollowsEachStep)
{
    const std::string blade = R"(, "movingObstacles": [
        {"collider": {"name": "Blade", "position": [0, 0], "size": [3, 0.3]}, "isRotatingObstacle": true, "rotatingDur": 4}])";
    ObjectsArena arena({.level = LevelText(blade), .spawns = {V(-8, 0), V(8, 5)}});
    MovingObstacleLogic& b = *arena.Map().obstacles.at(0);
    dm::engine::physics::PhysicsWorld& physics = *b.collider->Physics();
    // Transforms are pushed into the physics world before the body's angle is read, so the
    // comparison does not depend on when the last sync took place.
    const auto bodyTurn = [&]
    {
        physics.SyncTransforms();
        return physics.AngleDegrees(b.collider->body);
    };
    // A step turns by 360 / 4 degrees a second, clockwise, from the angle the obstacle has.
    const float perStep = -0.06666667f * 90.0f;
    for (int step = 1; step <= 6; ++step)
    {
        // Turned by hand before the fourth step: that step goes on from the hand-set angle.
        if (step == 4)
        {
            b.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 200.0f});
        }
        const float before = b.GetTransform().LocalEulerAngles().z;
        arena.Step();
        const float after = b.GetTransform().LocalEulerAngles().z;
        // Adding 360 keeps the sum positive before the remainder: from 0 the blade goes to 354,
        // not -6. After the hand-set 200 the next reading is 194, so the angle comes from the
        // transform and not from a private counter.
        EXPECT_NEAR(after, std::fmod(before + perStep + 360.0f, 360.0f), 1e-3f) << "step " << step;
        EXPECT_NEAR(bodyTurn(), b.collider->GetTransform().EulerAngles().z, 1e-3f) << "step " << step;
    }
}

TEST(MapObjectLevel, TheCurrentLevelIsTheMapObjectsOnlyWhenTheyBuiltIt)
{
    ObjectsArena arena({.spawns = {V(-8, 0), V(8, 0)}});
    GamePlay::MapObjectLevel* map = &arena.Map();
    EXPECT_EQ(GamePlay::MapObjectLevel::Current(), map);
    // A plain level in its place is not the map objects'.
    auto& plain = map->GetWorld().CreateGameObject({.name = "Plain"}).AddComponent<GamePlay::Level>();
    // Current() has to look at what kind of level is set, not just whether one is set. A plain
    // Level gives null, and putting the map back gives the map again.
    arena.Level().currentLevel = &plain;
    EXPECT_EQ(GamePlay::MapObjectLevel::Current(), nullptr);
    arena.Level().currentLevel = map;
    EXPECT_EQ(GamePlay::MapObjectLevel::Current(), map);
}

TEST(MovingObstacle, QuarterRescansWaitInAQueueOfAtMostTwenty)
{
    const std::string blade = R"(, "movingObstacles": [
        {"collider": {"name": "Blade", "position": [0, 0], "size": [3, 0.3]}, "isRotatingObstacle": true, "rescanInQuadrants": true}])";
    ObjectsArena arena({.level = LevelText(blade), .spawns = {V(-8, 0), V(8, 5)}, .bots = 1});
    MovingObstacleLogic& b = *arena.Map().obstacles.at(0);
    // No step runs between the calls, so nothing is taken from the queue. Four quarters a call
    // would make 40 entries; the limit of 20 is reached after five calls.
    for (int i = 0; i < 10; ++i)
    {
        b.UpdatePaths();
    }
    EXPECT_EQ(b.boundsQueue.size(), 20u);
}

// The fire lies at the far end of the slide, so the obstacle has to travel to put it out.
TEST(MovingObstacle, PutsOutTheFireUnderItAsItSlides)
{
    const std::string slider = R"(, "movingObstacles": [
        {"collider": {"name": "Slider", "position": [0, 0], "size": [1, 1]}, "positions": [[0, 0], [3, 0]]}])";
    ObjectsArena arena({.level = LevelText(slider), .spawns = {V(-8, 0), V(8, 5)}});
    GamePlay::CellManager& cells = GamePlay::CellManager::Instance();
    cells.RegisterCell(GamePlay::HazardCell::CellType::Fire, {3.0f, 0.0f}, 30.0f, nullptr, false);
    // Checking that the fire is there first gives the later count of zero a meaning.
    ASSERT_EQ(cells.numFireCells, 1);
    arena.Map().obstacles.at(0)->ToggleTargetPosition(&arena.Hero(0), false);
    // Sixteen steps, about 1.07 s, leave time for both the wait and the slide.
    arena.Step(16);
    EXPECT_EQ(cells.numFireCells, 0);
    // The hero handed to the toggle is kept as the owner of the move.
    EXPECT_EQ(arena.Map().obstacles.at(0)->moveOwner, &arena.Hero(0));
}

}  // namespace
}  // namespace objects_test
