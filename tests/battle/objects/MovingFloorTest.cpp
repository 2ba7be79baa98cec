/*
 * Drives a floor that travels between listed stops inside a small battle arena, and compares its
 * position, angle, velocity and passengers with what a known number of fixed steps should give. A
 * test writes a level fragment with Floor, builds an ObjectsArena from it, fetches the floor
 * through Raft and then alternates arena.Step with reads of the floor's public fields. Step counts
 * rest on a step of 0.06666667 s, so a leg of 0.5 s is 7.5 steps long. Heroes are spawned away
 * from the floor unless the test is about riding it.
 */
#include "engine/physics/PhysicsWorld.h"

#include "battle/objects/Collectable.h"
#include "battle/objects/MapObjectLevel.h"
#include "battle/objects/MovingFloorLogic.h"
#include "battle/player/Player.h"

#include "tests/battle/objects/support/ObjectsArena.h"

#include "generated/tables/CfgMgr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace objects_test
{
namespace
{

using GamePlay::MovingFloorLogic;

// The text starts with a comma because it continues the members of a JSON object. `extra` lands
// inside the floor's own object right after its stops, so it has to start with a comma too.
std::string Floor(const std::string& stops, const std::string& extra = {})
{
    return R"(, "movingFloors": [{"collider": {"name": "Raft", "position": [0, 0], "size": [2, 2], "trigger": true},
              "stops": )" +
           stops + extra + "}]";
}

// The floor belongs to the arena's map, so the reference must not outlive the arena. A level
// without a floor makes at() throw.
MovingFloorLogic& Raft(ObjectsArena& arena)
{
    return *arena.Map().floors.at(0);
}

// The local position is read so that the result compares directly with the stop coordinates in the
// level text, such as 4 for the stop [4, 0, 0].
float X(const MovingFloorLogic& f)
{
    return f.GetTransform().LocalPosition().x;
}

// Half a second is 7.5 steps: seven steps fall short of the stop, the eighth would pass it and is
// held at 4, and the ninth only snaps and picks the next target.
TEST(MovingFloor, ALegOfHalfASecondTakesEightMovingStepsAndOneSnap)
{
    ObjectsArena arena(
        {.level = LevelText(Floor("[[0, 0, 0], [4, 0, 0]]")), .spawns = {V(-10, 0), V(10, 0)}});
    MovingFloorLogic& f = Raft(arena);
    ASSERT_TRUE(f.isMoving);
    // posIndex names the stop the floor is heading for, not the one it left, so it is 1 during the
    // first leg and 0 once the ninth step has turned the floor round.
    EXPECT_EQ(f.posIndex, 1);
    float last = X(f);
    for (int step = 1; step <= 7; ++step)
    {
        arena.Step();
        EXPECT_GT(X(f), last) << "step " << step;
        EXPECT_LT(X(f), 4.0f) << "step " << step;
        last = X(f);
    }
    arena.Step();
    EXPECT_FLOAT_EQ(X(f), 4.0f) << "the eighth step reaches the stop";
    arena.Step();
    EXPECT_FLOAT_EQ(X(f), 4.0f) << "the ninth snaps and starts back";
    EXPECT_EQ(f.posIndex, 0);
    // Velocity is measured displacement, and the floor stood at 4 both before and after this step.
    // The new leg shows up in it one step later.
    EXPECT_EQ(f.velocity.x, Fixed::Zero()) << "the snap step did not move";
    arena.Step();
    EXPECT_LT(X(f), 4.0f);
    EXPECT_LT(f.velocity.x, Fixed::Zero()) << "the new leg's first displacement";
}

// Riders and other readers of the velocity get what really happened in the step, so it has to hold
// under an eased movement type as well, where the distance differs from step to step.
TEST(MovingFloor, VelocityIsTheLastStepsDisplacementOverTheStep)
{
    ObjectsArena arena({.level = LevelText(Floor("[[0, 0, 0], [4, 0, 0]]", R"(, "movementType": 2)")),
                        .spawns = {V(-10, 0), V(10, 0)}});
    MovingFloorLogic& f = Raft(arena);
    for (int step = 0; step < 5; ++step)
    {
        // Both positions are turned into Fixed before subtracting, so the expected value goes
        // through fixed-point arithmetic and can be compared exactly instead of with a tolerance.
        const Fixed before = Fixed::FromFloat(f.GetTransform().Position().x);
        arena.Step();
        const Fixed after = Fixed::FromFloat(f.GetTransform().Position().x);
        EXPECT_EQ(f.velocity.x, (after - before) / Fixed::FromFloat(0.06666667f)) << "step " << step;
    }
}

// From 270 the angle 0 is 90 degrees away going up and 270 going down, so the target is stored as
// 360 and plain interpolation takes the short way.
TEST(MovingFloor, TurningFrom270ToAStopOfAngleZeroGoesThrough360)
{
    ObjectsArena arena({.level = LevelText(Floor("[[0, 0, 270], [4, 0, 0]]", R"(, "useRotations": true)")),
                        .spawns = {V(-10, 0), V(10, 0)}});
    MovingFloorLogic& f = Raft(arena);
    f.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 270.0f});
    // A toggle works out the leg's target angle from the angle the floor has now. With two stops,
    // two toggles come back to the same target, this time judged from 270.
    f.ToggleTargetPosition();
    f.ToggleTargetPosition();  // the first leg again, from the floor's start angle
    ASSERT_FLOAT_EQ(f.targetRot, 360.0f);
    arena.Step(4);
    // Adding 360 before the remainder brings a negative reading into 0 to 360. At an even pace
    // four of 7.5 steps give about 270 + 48 = 318, while the long way round would be near 126.
    const float angle = std::fmod(f.GetTransform().LocalEulerAngles().z + 360.0f, 360.0f);
    EXPECT_GT(angle, 300.0f) << "the short way round";
}

TEST(MovingFloor, ItsBodyTakesItsTurnAtEachStepOfATurningLegAndAHandSetAngle)
{
    ObjectsArena arena({.level = LevelText(Floor("[[0, 0, 0], [3, 2, 45]]", R"(, "useRotations": true)")),
                        .spawns = {V(-10, 0), V(10, 0)}});
    MovingFloorLogic& f = Raft(arena);
    dm::engine::physics::PhysicsWorld& physics = *f.collider->Physics();
    // The physics body takes over a changed transform when SyncTransforms runs, so the lambda
    // syncs first; otherwise it could report the angle of an earlier step.
    const auto bodyTurn = [&]
    {
        physics.SyncTransforms();
        return physics.AngleDegrees(f.collider->body);
    };
    float last = bodyTurn();
    for (int step = 1; step <= 7; ++step)
    {
        arena.Step();
        const float turn = bodyTurn();
        EXPECT_NEAR(turn, f.collider->GetTransform().EulerAngles().z, 1e-3f) << "step " << step;
        EXPECT_GT(turn, last) << "step " << step;
        last = turn;
    }
    // Turned by hand between steps: the way back to angle zero is judged from that angle.
    f.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 270.0f});
    // The floor was heading for stop 1, so one toggle sends it back to stop 0, whose angle 0
    // becomes 360 as seen from 270.
    f.ToggleTargetPosition();
    EXPECT_FLOAT_EQ(f.targetRot, 360.0f);
}

TEST(MovingFloor, TwoStopsAtOnePlaceStartTheLegAtItsBeginningInsteadOfDividingByZero)
{
    // Same place, another angle: the leg has no length; the floor waits one leg and goes on.
    ObjectsArena arena(
        {.level = LevelText(Floor("[[0, 0, 0], [0, 0, 90], [4, 0, 0]]")), .spawns = {V(-10, 0), V(10, 0)}});
    MovingFloorLogic& f = Raft(arena);
    // Progress along a leg cannot be derived from a distance of zero, so it starts at zero and
    // time alone carries the floor through the leg.
    EXPECT_EQ(f.movePercent, Fixed::Zero());
    arena.Step(9);
    EXPECT_EQ(f.posIndex, 2) << "the zero-length leg took its eight steps and the snap";
    EXPECT_FLOAT_EQ(X(f), 0.0f);
    // Eight further steps are one full leg of 0.5 s, which shows that the leg after the empty one
    // has its normal length.
    arena.Step(8);
    EXPECT_FLOAT_EQ(X(f), 4.0f);
}

// A leg of 1 s is 15 steps plus the snap, so 80 steps cover about five legs and pass both ends
// more than once. The turning points matter most, since the floor's velocity drops to zero there
// and then changes sign.
TEST(MovingFloor, ARiderStaysOnTheFloorThroughBothStops)
{
    ObjectsArena arena(
        {.level = LevelText(Floor("[[0, 0, 0], [4, 0, 0]]", R"(, "moveDurMin": 1, "moveDurMax": 1)")),
         .spawns = {V(0.2f, 0.1f), V(10, 5)}});
    MovingFloorLogic& f = Raft(arena);
    GamePlay::Player& rider = arena.Hero(0);
    GamePlay::Player& other = arena.Hero(1);
    // The hero gets two steps to be picked up as a rider before the offset is measured; the other
    // hero stands well clear and must not be attached.
    arena.Step(2);
    ASSERT_EQ(rider.movingFloor(), &f);
    EXPECT_EQ(other.movingFloor(), nullptr);
    const auto offset = [&] { return rider.position().x - f.GetTransform().Position().x; };
    const float start = offset();
    for (int step = 0; step < 80; ++step)
    {
        arena.Step();
        ASSERT_EQ(rider.movingFloor(), &f) << "step " << step;
        ASSERT_NEAR(offset(), start, 1e-3f) << "step " << step;
    }
    // The floor moves along x only, so a carried hero must keep the height of 0.1 at which it was
    // spawned.
    EXPECT_NEAR(rider.position().y, 0.1f, 1e-4f);
}

// This floor moves along y and is 2 wide, so it reaches no further than x = 1; a hero placed at x
// = 6 is off it wherever the leg has got to.
TEST(MovingFloor, AHeroWhoWalksOffIsLetGo)
{
    ObjectsArena arena(
        {.level = LevelText(Floor("[[0, 0, 0], [0, 4, 0]]", R"(, "moveDurMin": 2, "moveDurMax": 2)")),
         .spawns = {V(0, 0), V(10, 5)}});
    MovingFloorLogic& f = Raft(arena);
    GamePlay::Player& rider = arena.Hero(0);
    arena.Step(2);
    ASSERT_EQ(rider.movingFloor(), &f);
    arena.Place(0, V(6, 0));
    arena.Step(2);
    EXPECT_EQ(rider.movingFloor(), nullptr);
}

// With 3 s, or 45 steps, to a leg, the 18 steps taken here stay inside the first one, so no stop
// disturbs the comparison of offsets.
TEST(MovingFloor, APickupOnTheFloorTravelsWithIt)
{
    ObjectsArena arena(
        {.level = LevelText(Floor("[[0, 0, 0], [4, 0, 0]]", R"(, "moveDurMin": 3, "moveDurMax": 3)")),
         .spawns = {V(-10, 5), V(10, 5)}});
    MovingFloorLogic& f = Raft(arena);
    GamePlay::CollectableCollsiion* orb =
        GamePlay::CollectableCollsiion::Drop(*CfgMgr::GetDropCfg(14), {0.3f, 0.2f, 0.0f});
    ASSERT_NE(orb, nullptr);
    arena.Step(8);  // armed after 0.33 s, then its first contact with the floor
    ASSERT_TRUE(f.IsRiding(*orb));
    const float offset = orb->position().x - f.GetTransform().Position().x;
    arena.Step(10);
    EXPECT_NEAR(orb->position().x - f.GetTransform().Position().x, offset, 1e-3f);
    orb->Dispose();
    EXPECT_FALSE(f.IsRiding(*orb)) << "a pickup that goes leaves the floor";
}

// The mapping is tested in the middle of a leg, where the floor has both moved and turned. A
// direction that left out the rotation, or applied the two parts in the wrong order, would not
// return the point.
TEST(MovingFloor, MappingToTheStartFrameAndBackReturnsThePoint)
{
    ObjectsArena arena({.level = LevelText(Floor("[[0, 0, 0], [3, 2, 45]]", R"(, "useRotations": true)")),
                        .spawns = {V(-10, 0), V(10, 0)}});
    MovingFloorLogic& f = Raft(arena);
    arena.Step(5);
    const dm::engine::scene::Vector3 p{1.5f, -0.5f, 0.0f};
    const dm::engine::scene::Vector3 back = f.GetTransformPoint(f.GetInverseTransformPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
}

TEST(MovingFloor, LegDurationsComeFromTheBattlesRandomSource)
{
    const std::string level =
        LevelText(Floor("[[0, 0, 0], [4, 0, 0]]", R"(, "moveDurMin": 0.5, "moveDurMax": 1.5)"));
    // Each run builds its own arena, so the seed is the only thing that differs between runs. The
    // longest leg of 1.5 s takes about 23 steps, so 40 steps always include the start of a second
    // leg.
    const auto run = [&](std::uint32_t seed)
    {
        ObjectsArena arena({.seed = seed, .level = level, .spawns = {V(-10, 0), V(10, 0)}});
        std::vector<float> xs;
        for (int i = 0; i < 40; ++i)
        {
            arena.Step();
            xs.push_back(X(Raft(arena)));
        }
        return xs;
    };
    // Equal seeds must match to the last bit, which is why the float vectors are compared without
    // a tolerance.
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

}  // namespace
}  // namespace objects_test
