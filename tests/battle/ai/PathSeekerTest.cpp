#include "battle/ai/BotStreams.h"
#include "battle/ai/PathFollower.h"
#include "battle/ai/SeekerBase.h"
#include "battle/entity/Actor.h"
#include "battle/level/CellManager.h"
#include "battle/level/LevelManager.h"

#include "tests/battle/ai/scenario/BotArena.h"
#include "tests/battle/ai/scenario/BotLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FixedVector3;
using GamePlay::SeekerBase;
using Vec3 = GamePlay::PathFollower::Vec3;

// The monster a seeker steers: an actor that walks half a unit along the steering each update.
class Walker : public GamePlay::Actor
{
public:
    void At(float x, float y) { TS_Position({Fixed::FromFloat(x), Fixed::FromFloat(y)}); }
    void Walk(GamePlay::PathFollower::Vec2f dir)
    {
        const auto p = position();
        position({p.x + dir.x * 0.5f, p.y + dir.y * 0.5f, 0.0f});
        if (dir.x != 0.0f || dir.y != 0.0f)
        {
            RotateSnapTo({Fixed::FromFloat(dir.x), Fixed::FromFloat(dir.y)});
        }
    }
};

class PathSeeker : public ::testing::Test
{
protected:
    PathSeeker() { seeker.InitPathSettings(walker); }
    ~PathSeeker() override { seeker.Clearup(); }

    // The answer comes with the level's next graph update.
    void Answer() { arena.Level().pathfinder.Update(); }

    // Follows for at most `updates`, walking as steered; the updates it took to finish, or -1.
    int Follow(int updates, int& ends)
    {
        for (int i = 0; i < updates; ++i)
        {
            seeker.MoveOnPath(
                [&ends]
                {
                    ++ends;
                    return true;
                });
            if (seeker.reachedEndOfPath)
            {
                return i;
            }
            walker.Walk(seeker.moveDir);
        }
        return -1;
    }

    bot_scenario::BotArena arena{{.heroes = 1, .levelText = bot_test::LaneLevel()}};
    Walker walker;
    SeekerBase seeker;
};

TEST_F(PathSeeker, SettingATargetAsksNothingAndANearTargetOnlyEndsTheMove)
{
    walker.At(-5.0f, 0.0f);
    seeker.SetTraget(Vec3{-1.0f, -4.0f, 0.0f});
    EXPECT_FALSE(seeker.recalculatingPath);
    EXPECT_FALSE(seeker.hasPath);

    seeker.SetTraget(Vec3{-4.0f, 0.5f, 0.0f});
    seeker.CreatePath();
    EXPECT_TRUE(seeker.reachedEndOfPath);
    EXPECT_FALSE(seeker.recalculatingPath);
}

TEST_F(PathSeeker, FollowsThePathRoundTheWallAndCallsTheEndOnce)
{
    walker.At(-5.0f, 2.0f);
    seeker.SetTraget(Vec3{5.0f, 2.0f, 0.0f});
    seeker.CreatePath();
    ASSERT_TRUE(seeker.recalculatingPath);
    ASSERT_FALSE(seeker.reachedEndOfPath);

    // With the request out and no path the monster stands, flags untouched.
    seeker.MoveOnPath();
    EXPECT_EQ(seeker.moveDir.x, 0.0f);
    EXPECT_EQ(seeker.moveDir.y, 0.0f);
    EXPECT_TRUE(seeker.recalculatingPath);
    EXPECT_FALSE(seeker.reachedEndOfPath);

    Answer();
    ASSERT_TRUE(seeker.hasPath);
    EXPECT_FALSE(seeker.recalculatingPath);
    // The way leads south past the wall's end (y < -3) before it comes back up.
    float lowest = 10.0f;
    for (int i = 0; i < seeker.WaypointCount(); ++i)
    {
        lowest = std::min(lowest, seeker.LocalWaypoint(i).y);
    }
    EXPECT_LT(lowest, -3.0f);

    int ends = 0;
    const int took = Follow(200, ends);
    ASSERT_GE(took, 0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(seeker.hasPath);
    EXPECT_LT(Vec3::Distance(GamePlay::BotGeometry::PositionOf(walker), {5.0f, 2.0f, 0.0f}), 2.0f);
    // A finished path does not call again.
    seeker.MoveOnPath(
        [&ends]
        {
            ++ends;
            return true;
        });
    EXPECT_EQ(ends, 1);
}

TEST_F(PathSeeker, APathWhoseLastWaypointIsOnAHazardEndsBeforeIt)
{
    walker.At(4.0f, -1.0f);
    seeker.SetTraget(Vec3{9.5f, -1.0f, 0.0f});
    seeker.CreatePath();
    Answer();
    ASSERT_TRUE(seeker.hasPath);
    ASSERT_GT(seeker.LocalWaypoint(seeker.WaypointCount() - 1).x, 8.0f);
    int ends = 0;
    ASSERT_GE(Follow(100, ends), 0);
    EXPECT_EQ(ends, 1);
    // It stopped on the floor, short of the scorched strip.
    EXPECT_LT(walker.position().x, 8.0f);
}

TEST_F(PathSeeker, AFailedSearchKeepsThePathItHadAndDivertingMovesOnlyTheTarget)
{
    walker.At(-5.0f, 2.0f);
    seeker.SetTraget(Vec3{-5.0f, -3.0f, 0.0f});
    seeker.CreatePath();
    Answer();
    ASSERT_TRUE(seeker.hasPath);
    const auto kept = seeker.path.waypoints;

    // Far off every graph the level offers no graph: the search fails, the path stays.
    walker.At(-60.0f, 40.0f);
    seeker.CreatePath();
    Answer();
    EXPECT_FALSE(seeker.recalculatingPath);
    EXPECT_TRUE(seeker.hasPath);
    EXPECT_EQ(seeker.path.waypoints, kept);

    walker.At(-5.0f, 2.0f);
    walker.RotateSnapTo({Fixed::One(), Fixed::Zero()});
    const Vec3 avoid{-3.0f, 2.5f, 0.0f};
    seeker.DivertPath(avoid);
    EXPECT_EQ(seeker.path.waypoints, kept);
    // The point to avoid, turned 40 to 70 degrees about the monster towards its side, then 3 to 6 out.
    const Vec3 me{-5.0f, 2.0f, 0.0f};
    const Vec3 t = seeker.targetPosition;
    const float angle = std::atan2(t.y - me.y, t.x - me.x) - std::atan2(avoid.y - me.y, avoid.x - me.x);
    EXPECT_GE(angle * 57.29578f, 39.9f);
    EXPECT_LE(angle * 57.29578f, 70.1f);
    const float out = Vec3::Distance(t, me) - Vec3::Distance(avoid, me);
    EXPECT_GE(out, 2.99f);
    EXPECT_LE(out, 6.01f);
}

// Only burning cells ahead turn a following monster's target aside: none anywhere, or cells of another
// kind all round it, leave the target where it was.
TEST_F(PathSeeker, OnlyABurningCellAheadTurnsTheTargetAside)
{
    using Cells = GamePlay::CellManager;
    walker.At(-5.0f, 2.0f);
    const Vec3 target{-5.0f, -3.0f, 0.0f};
    seeker.SetTraget(target);
    seeker.CreatePath();
    Answer();
    ASSERT_TRUE(seeker.hasPath);
    for (const auto& [type, diverts] :
         {std::pair{Cells::CellType::None, false}, std::pair{Cells::CellType::Ice, false},
          std::pair{Cells::CellType::Toxi, false}, std::pair{Cells::CellType::Fire, true}})
    {
        Cells::Instance().CleanUp();
        if (type != Cells::CellType::None)
        {
            Cells::Instance().RegisterCellsWithinRadius(type, {-5.0f, 2.0f}, 100.0f, nullptr, 4, false,
                                                        false);
        }
        seeker.targetPosition = target;
        seeker.MoveOnPath([] { return true; });
        EXPECT_EQ(seeker.targetPosition != target, diverts) << static_cast<int>(type);
    }
}

// The rootless comparison answers exactly as the fixed-point distance does, on the edge too: a reach of
// the distance itself, one raw step either side, zero, negative and huge reaches, long vectors; the
// plane's reach, squared once, answers the same for the same points.
TEST(BotGeometryTest, CloserThanAgreesWithTheFixedPointDistanceAtEveryEdge)
{
    const auto raw = [](std::int64_t r) { return Fixed::FromRaw(r); };
    const auto at = [](double x, double y) {
        return FixedVector3::FromVector2({Fixed::FromDouble(x), Fixed::FromDouble(y)});
    };
    std::vector<std::pair<FixedVector3, FixedVector3>> pairs = {
        {at(0, 0), at(0, 0)},
        {at(0, 0), at(3, 4)},
        {at(1.5, -2.25), at(-0.75, 0.5)},
        {at(0, 0), at(1e-9, 0)},
        {at(-30000, 20000), at(30000, -20000)},
        {at(0.1, 0.2), at(0.3, 0.7)},
    };
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(-40.0, 40.0);
    for (int i = 0; i < 200; ++i)
    {
        pairs.push_back(
            {at(coordinate(random), coordinate(random)), at(coordinate(random), coordinate(random))});
    }
    for (const auto& [a, b] : pairs)
    {
        const Fixed d = FixedVector3::Distance(a, b);
        for (const Fixed reach :
             {d, raw(d.Raw() - 1), raw(d.Raw() + 1), Fixed::Zero(), raw(-1), Fixed::One(), Fixed::MaxValue()})
        {
            EXPECT_EQ(GamePlay::BotGeometry::CloserThan(a, b, reach), d < reach)
                << "distance raw " << d.Raw() << ", reach raw " << reach.Raw();
            EXPECT_EQ(GamePlay::BotGeometry::PlaneReach(reach).Holds(a.XY(), b.XY()), d < reach)
                << "distance raw " << d.Raw() << ", reach raw " << reach.Raw();
        }
    }
}

}  // namespace
