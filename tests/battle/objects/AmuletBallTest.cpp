/*
 * Puts a ring of balls round a hero and checks where the balls sit, how the ring turns and which
 * contacts it reports. A test builds a Ring, may call a ball's trigger handler by hand instead of
 * waiting for the physics to find an overlap, and then reads the guids that the ring's callback
 * gathered. Stepping the arena carries the ring to its owner, turns it and opens a new step, in
 * which a collider already reported may count again.
 */
#include "battle/objects/AmuletBall.h"
#include "battle/player/Player.h"

#include "tests/battle/objects/support/ObjectsArena.h"

#include <gtest/gtest.h>

#include <cmath>

namespace objects_test
{
namespace
{

using GamePlay::AmuletBall;
using GamePlay::AmuletBallGroup;

struct Ring
{
    explicit Ring(bool teams = false, float speed = 0.0f, int count = 3)
        : arena({.heroes = 3, .teams = teams, .spawns = {V(0, 0), V(6, 0), V(-6, 0)}})
    {
        // The callback holds this Ring's address, so a Ring must not be copied or moved once
        // built; -1 in the list would mean a contact with no entity behind it.
        group = AmuletBallGroup::CreatBalls(arena.Hero(0), "AmuletBall", "Models/Amulet", count,
                                            Fixed::FromInt(2), F(speed),
                                            [this](FixedVector2, GamePlay::Entity* other)
                                            { touched.push_back(other != nullptr ? other->guid : -1); });
    }
    FixedVector2 Offset(int i) const
    {
        return group->balls.at(static_cast<std::size_t>(i))->TS_Position() - group->TS_Position();
    }

    ObjectsArena arena;
    AmuletBallGroup* group = nullptr;
    std::vector<std::int64_t> touched;
};

void ExpectNear(FixedVector2 got, float x, float y, const char* what)
{
    EXPECT_NEAR(got.x.ToFloat(), x, 1e-4f) << what;
    EXPECT_NEAR(got.y.ToFloat(), y, 1e-4f) << what;
}

TEST(AmuletBall, ThreeBallsSitOppositeTheUpVectorAndEvenlyRound)
{
    Ring r;
    ASSERT_NE(r.group, nullptr);
    ASSERT_EQ(r.group->balls.size(), 3u);
    // On a radius of 2, a ball 60 degrees from the up vector sits at x = 2 · sin 60° = 1.732 and y
    // = 2 · cos 60° = 1.
    const float s = 2.0f * std::sqrt(3.0f) / 2.0f;
    ExpectNear(r.Offset(0), 0.0f, -2.0f, "-180 degrees");
    ExpectNear(r.Offset(1), s, 1.0f, "-60 degrees");
    ExpectNear(r.Offset(2), -s, 1.0f, "+60 degrees");
}

TEST(AmuletBall, ARingFollowsItsOwnerAndTurnsSixDegreesAStepAtNinety)
{
    Ring r(false, 90.0f);
    r.arena.Place(0, V(1, 1));
    r.arena.Step();
    EXPECT_EQ(r.group->TS_Position(), V(1, 1));
    EXPECT_NEAR(r.group->turned, 6.0f, 1e-4f);
    // A step is 1/15 s, so 90 degrees a second is 6 a step: the first ball goes from (0, -2) to
    // about (0.209, -1.989) from the centre.
    const float a = 6.0f * 3.14159265f / 180.0f;
    ExpectNear(r.Offset(0), 2.0f * std::sin(a), -2.0f * std::cos(a), "the first ball turned with the ring");
}

TEST(AmuletBall, EachColliderCountsOncePerBallPerStep)
{
    Ring r;
    AmuletBall& ball = *r.group->balls[0];
    const auto enemy = r.arena.Hero(1).damageCollider;
    ball.OnTriggerEnter2D(enemy);
    ball.OnTriggerEnter2D(enemy);
    EXPECT_EQ(r.touched.size(), 1u);
    r.arena.Step();
    r.touched.clear();
    ball.OnTriggerEnter2D(enemy);
    EXPECT_EQ(r.touched, std::vector<std::int64_t>{ObjectsArena::kFirstGuid + 1}) << "again in the next step";
}

TEST(AmuletBall, TheOwnerADashingEnemyAndAnAllyAreNotReported)
{
    Ring r(true);  // heroes 0 and 2 on one team, hero 1 on the other
    AmuletBall& ball = *r.group->balls[0];
    ball.OnTriggerEnter2D(r.arena.Hero(0).damageCollider);
    ball.OnTriggerEnter2D(r.arena.Hero(2).damageCollider);
    r.arena.Hero(1).IsDashing(true);
    ball.OnTriggerEnter2D(r.arena.Hero(1).damageCollider);
    EXPECT_TRUE(r.touched.empty());
    r.arena.Hero(1).IsDashing(false);
    // A new step starts before the same collider is tried again, so the once-per-step rule can't
    // swallow the report.
    r.arena.Step();
    ball.OnTriggerEnter2D(r.arena.Hero(1).damageCollider);
    EXPECT_EQ(r.touched.size(), 1u);
}

TEST(AmuletBall, AFallenOwnersRingStrikesNothingUntilItStandsAgain)
{
    Ring r;
    AmuletBall& ball = *r.group->balls[0];
    r.arena.Hero(0).HP(Fixed::Zero());
    ball.OnTriggerEnter2D(r.arena.Hero(1).damageCollider);
    EXPECT_TRUE(r.touched.empty());
    r.arena.Hero(0).HP(Fixed::FromInt(50));
    r.arena.Step();
    ball.OnTriggerEnter2D(r.arena.Hero(1).damageCollider);
    EXPECT_EQ(r.touched.size(), 1u);
}

TEST(AmuletBall, ADisposedRingIgnoresContactsAndTakesItsBallsWithIt)
{
    Ring r;
    // Dispose empties the group's list, so the ball's address is taken beforehand.
    AmuletBall* ball = r.group->balls[0];
    r.group->Dispose();
    EXPECT_TRUE(r.group->balls.empty());
    EXPECT_FALSE(ball->enable);
    ball->OnTriggerEnter2D(r.arena.Hero(1).damageCollider);
    EXPECT_TRUE(r.touched.empty());
}

}  // namespace
}  // namespace objects_test
