/*
 * Checks the fan of triangles an explosion builds against a physics world, first in the open and
 * then beside a wall. The open case compares vertex counts, the closing triangle and the order of
 * the rim. The wall case works out the expected length of every ray separately with RayToBox and
 * compares it with the distance of the rim point. Both blasts sit at the origin, so a rim point's
 * coordinates are also its offset from the centre.
 */
#include "engine/scene/World.h"

#include "battle/view/explosion/ExplosionApprarance.h"

#include "tests/engine/physics/PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace battle_view_test
{
namespace
{

using dm::engine::fixmath::FloatVector2;
using dm::engine::physics::BodyType;
using Fan = dm::engine::physics::testing::PhysicsTestWorld;

struct CountCase
{
    int segments;
    std::size_t vertices;  // centre and rim
};

TEST_F(Fan, AnOpenBlastHasOneRimPointPerRayAndClosesItsFanOnTheFirst)
{
    dm::engine::scene::World scene;
    auto& fan = scene.CreateGameObject({.name = "Blast"}).AddComponent<GamePlay::ExplosionFan>();
    for (const CountCase c : {CountCase{48, 49}, CountCase{32, 33}})
    {
        SCOPED_TRACE(c.segments);
        fan.Build(world, dm::engine::physics::testing::kObstacleMask, {0.0f, 0.0f}, 2.0f, {}, c.segments);
        ASSERT_EQ(fan.Rim().size() + 1, c.vertices);
        ASSERT_EQ(fan.Triangles().size(), static_cast<std::size_t>(c.segments) * 3);
        const auto& t = fan.Triangles();
        const auto last = static_cast<std::uint32_t>(c.segments);
        // Index 0 is the centre and the rim starts at 1, so with 48 segments the last triangle is
        // {0, 48, 1}.
        EXPECT_EQ((std::array<std::uint32_t, 3>{t[t.size() - 3], t[t.size() - 2], t[t.size() - 1]}),
                  (std::array<std::uint32_t, 3>{0, last, 1}));
        for (const auto& r : fan.Rim())
        {
            EXPECT_NEAR(std::hypot(r.point.x, r.point.y), 2.0f, 1e-4f);
        }
    }
    // With 48 rays, ray 12 points along +y and ray 24 along -x: both stand on the rim.
    fan.Build(world, dm::engine::physics::testing::kObstacleMask, {0.0f, 0.0f}, 2.0f, {}, 48);
    const auto has = [&](float x, float y)
    {
        return std::any_of(fan.Rim().begin(), fan.Rim().end(),
                           [&](const auto& r)
                           { return std::abs(r.point.x - x) < 1e-4f && std::abs(r.point.y - y) < 1e-4f; });
    };
    EXPECT_TRUE(has(0.0f, 2.0f));
    EXPECT_TRUE(has(-2.0f, 0.0f));
    // Largest angle first.
    EXPECT_TRUE(std::is_sorted(fan.Rim().begin(), fan.Rim().end(),
                               [](const auto& a, const auto& b) { return a.angle > b.angle; }));
}

// The distance along a ray from the origin to an axis-aligned box, or infinity (slab method).
float RayToBox(FloatVector2 d, FloatVector2 lo, FloatVector2 hi)
{
    // Starting at 0 rules out boxes behind the ray. For direction (-1, 0) and a box from x 1 to 2,
    // the slab gives -2 to -1, so far becomes -1, below near, and the result is infinity.
    float near = 0.0f;
    float far = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 2; ++axis)
    {
        const float o = 0.0f;
        const float dir = axis == 0 ? d.x : d.y;
        const float a = axis == 0 ? lo.x : lo.y;
        const float b = axis == 0 ? hi.x : hi.y;
        // A ray parallel to this pair of sides never crosses them, and dividing by its near-zero
        // direction would be meaningless. It misses if the origin lies outside the pair; otherwise
        // the other axis decides.
        if (std::abs(dir) < 1e-9f)
        {
            if (o < a || o > b)
            {
                return std::numeric_limits<float>::infinity();
            }
            continue;
        }
        float t0 = (a - o) / dir;
        float t1 = (b - o) / dir;
        if (t0 > t1)
        {
            std::swap(t0, t1);
        }
        near = std::max(near, t0);
        far = std::min(far, t1);
    }
    return near <= far ? near : std::numeric_limits<float>::infinity();
}

TEST_F(Fan, BesideAWallEveryRimPointIsWhereItsRayFirstMeetsTheWallOrTheRadius)
{
    // A wall from x 1 to 2, y -1 to 1, next to a blast of radius 3 at the origin.
    Place(BodyType::Static, {1.5f, 0.0f}, dm::engine::physics::testing::Box(1, 2));
    world.Step(1.0f / 15);
    const FloatVector2 corners[] = {{1.0f, -1.0f}, {1.0f, 1.0f}, {2.0f, -1.0f}, {2.0f, 1.0f}};
    dm::engine::scene::World scene;
    auto& fan = scene.CreateGameObject({.name = "Blast"}).AddComponent<GamePlay::ExplosionFan>();
    fan.Build(world, dm::engine::physics::testing::kObstacleMask, {0.0f, 0.0f}, 3.0f, corners, 48);
    // 48 rays plus one point for each of the four corners. Rays are 7.5 degrees apart, so the
    // corners at 45 degrees up and down share their angles with rays 6 and 42, yet both are still
    // counted.
    EXPECT_EQ(fan.Rim().size(), 52u);
    int cut = 0;
    for (const auto& r : fan.Rim())
    {
        const float length = std::hypot(r.point.x, r.point.y);
        const FloatVector2 d{r.point.x / length, r.point.y / length};
        // Along +x the wall is met at 1, so the expected length is min(3, 1) = 1; a ray that
        // misses gets infinity and falls back to the radius.
        const float expected = std::min(3.0f, RayToBox(d, {1.0f, -1.0f}, {2.0f, 1.0f}));
        EXPECT_NEAR(length, expected, 2e-3f) << r.angle;
        // The near face spans 45 degrees to either side of +x, so 11 of the evenly spaced rays lie
        // strictly inside it.
        cut += expected < 3.0f ? 1 : 0;
    }
    EXPECT_GT(cut, 5);  // the wall really stops some rays
}

}  // namespace
}  // namespace battle_view_test
