/*
 * Breaks a one-plank crate in a small arena and checks what its debris does: the launch, the
 * landing, the timed shrink and reset, and the answers to a strike and to a moving obstacle.
 * Pieces builds the level and hands out the crate and its plank. A test calls Break first and then
 * steps the arena, usually through UntilLanded, because the later behaviour is tested on a piece
 * that has come to rest. Times are read from the battle clock after a step, so they are only as
 * fine as one step.
 */
#include "engine/scene/GameObject.h"

#include "battle/objects/DebrisPhysical.h"
#include "battle/objects/InteractiveObstacles.h"
#include "battle/objects/MapObjectLevel.h"
#include "battle/objects/MovingObstacleLogic.h"
#include "battle/player/Player.h"
#include "battle/world/TimeKeeper.h"

#include "tests/battle/objects/support/ObjectsArena.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace objects_test
{
namespace
{

using GamePlay::DebrisPhysical;

// Starts with a comma because LevelText splices it in after the level's earlier fields.
const std::string kCrate = R"(, "interactiveObstacles": [
    {"kind": "destructable", "collider": {"name": "Crate", "layer": "Obstacle", "tag": "InteractiveObstacle", "position": [0, 0], "size": [1, 1]},
     "debris": [{"name": "Plank", "position": [0.2, 0]}]}],
    "movingObstacles": [{"collider": {"name": "Slider", "position": [0, -6], "size": [1, 1]}, "positions": [[0, -6], [0, -3]]}])";

// The two pointers are borrowed from the arena's map, so they are of use only while this object
// lives.
struct Pieces
{
    Pieces() : arena({.level = LevelText(kCrate, {}, "[60, 60]"), .spawns = {V(-8, 6), V(8, 6)}})
    {
        // The cast gives null for any other kind of obstacle, so the destructable crate must stay
        // first in kCrate.
        crate = dynamic_cast<GamePlay::DestructableObstacleLogic*>(arena.Map().allInteractiveObstacles.at(0));
        piece = crate->debris.at(0);
    }
    void Break() { crate->TakeDamage(V(1, 0)); }
    // Steps until the piece lands; the battle time of the landing, or a negative number.
    float UntilLanded(int steps = 60)
    {
        // Sixty steps are about 4 s of battle at 15 steps a second. The negative result cannot be
        // mistaken for a time, so callers test for >= 0.
        for (int i = 0; i < steps; ++i)
        {
            arena.Step();
            if (piece->isLanded)
            {
                return ::TimeKeeper::instance()->CurrentTime();
            }
        }
        return -1.0f;
    }

    ObjectsArena arena;
    GamePlay::DestructableObstacleLogic* crate = nullptr;
    DebrisPhysical* piece = nullptr;
};

TEST(Debris, ALaunchedPieceArcsBouncesAndLands)
{
    Pieces p;
    p.Break();
    // Negative is up on this axis. The value is read before any step has changed it.
    EXPECT_FLOAT_EQ(p.piece->velocityZ, -10.0f) << "launched upwards";
    EXPECT_GE(p.UntilLanded(), 0.0f);
    EXPECT_GE(p.piece->numBounces, 1);
    EXPECT_TRUE(p.piece->GetGameObject().ActiveInHierarchy());
}

// The first prop broken in the process: its pieces enter play, with their bodies and colliders, without
// allocating (the collider tag's number was made when the prop was set up).
TEST(Debris, AFirstBreakAllocatesNothing)
{
    Pieces p;
    p.arena.Step(2);
    // Counted after two steps, so what the setup and those steps allocate stays out of the
    // difference.
    const std::int64_t before = dm::tests::AllocationCount();
    p.Break();
    EXPECT_EQ(dm::tests::AllocationCount() - before, 0);
    EXPECT_TRUE(p.piece->GetGameObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(p.piece->velocityZ, -10.0f);
}

TEST(Debris, ALandedPieceVanishesHalfToOneSecondLaterAndResetsAfterItsShrink)
{
    Pieces p;
    p.Break();
    const float landed = p.UntilLanded();
    ASSERT_GE(landed, 0.0f);
    float vanishing = -1.0f;
    float reset = -1.0f;
    // Records the first step that shows each change and stops at the reset. A change that never
    // comes leaves its -1, which makes the difference below negative and fails the check.
    for (int i = 0; i < 60 && reset < 0.0f; ++i)
    {
        p.arena.Step();
        const float now = ::TimeKeeper::instance()->CurrentTime();
        if (vanishing < 0.0f && p.piece->isVanishing)
        {
            vanishing = now;
        }
        if (!p.piece->GetGameObject().ActiveInHierarchy())
        {
            reset = now;
        }
    }
    // Slightly more than 1/15 s. A change is seen only at the end of its step, so each bound gets
    // one step of slack: 0.5 to 1 s becomes about 0.43 to 1.07 s.
    const float step = 0.0667f;
    EXPECT_GE(vanishing - landed, 0.5f - step);
    EXPECT_LE(vanishing - landed, 1.0f + step);
    EXPECT_NEAR(reset - vanishing, 0.75f, step);
}

TEST(Debris, WithALifetimeOfZeroAPieceNeverVanishes)
{
    Pieces p;
    p.piece->lifetimeDuration = 0.0f;
    p.Break();
    ASSERT_GE(p.UntilLanded(), 0.0f);
    // About 6.7 s, far beyond the 1.75 s that the longest wait and the shrink take together.
    p.arena.Step(100);
    EXPECT_FALSE(p.piece->isVanishing);
    EXPECT_TRUE(p.piece->GetGameObject().ActiveInHierarchy());
}

TEST(Debris, AStrikeKicksALandedPieceAwayFromTheStriker)
{
    Pieces p;
    p.piece->lifetimeDuration = 0.0f;
    p.Break();
    ASSERT_GE(p.UntilLanded(), 0.0f);
    GamePlay::Player& hero = p.arena.Hero(0);
    // One unit to the left at the same height makes the direction away from the hero exactly (1,
    // 0), so the whole kick shows up in x.
    p.arena.Place(0, V(p.piece->PlanarPosition().x - 1.0f, p.piece->PlanarPosition().y));
    // Calls the handler directly. No step runs before the velocity is read, so the full kick is
    // still there.
    p.piece->OnTriggerEnter2D(hero.meleeCollider);
    const auto v = p.piece->PlanarVelocity();
    EXPECT_NEAR(v.x, 31.5f, 1e-3f);
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
}

TEST(Debris, AMovingObstacleSquashesAPieceItComesAtOrCovers)
{
    struct Case
    {
        const char* name;
        FixedVector2 velocity;
        FixedVector2 contact;
        bool squashed;
    };
    // The contact lies one unit below the piece. Moving up at 5 closes on the piece, moving down
    // at 5 leaves it.
    const Case cases[] = {{"coming at it", V(0, 5), V(0, -1), true},
                          {"backing off", V(0, -5), V(0, -1), false}};
    for (const Case& c : cases)
    {
        Pieces p;
        p.piece->lifetimeDuration = 0.0f;
        p.Break();
        ASSERT_GE(p.UntilLanded(), 0.0f);
        GamePlay::MovingObstacleLogic& slider = *p.arena.Map().obstacles.at(0);
        // State and velocity are set by hand and no step follows, so the slider's own path cannot
        // change them before the contact.
        slider.movementState = GamePlay::MovingObstacle::MovementState::Moving;
        slider.velocity = c.velocity;
        const auto at = FixedVector2::FromFloat(p.piece->PlanarPosition());
        p.piece->CollisionEnter2D(at + c.contact, slider.collider->handle);
        EXPECT_EQ(!p.piece->GetGameObject().ActiveInHierarchy(), c.squashed) << c.name;
    }
}

}  // namespace
}  // namespace objects_test
