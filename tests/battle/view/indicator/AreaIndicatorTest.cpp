#include "engine/scene/GameObject.h"

#include "battle/view/indicator/AimIndicator.h"
#include "battle/view/indicator/AreaIndicator.h"

#include "tests/battle/view/support/ViewFixture.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace battle_view_test
{
namespace
{

using GamePlay::AreaIndicator;

TEST(AreaIndicator, TheOpeningSetsTheSegmentsOfTheRing)
{
    struct Case
    {
        float angle;
        std::int32_t segments;
        float half;
    };
    ViewBench bench;
    auto& mark = bench.Services().Scene().CreateGameObject({.name = "Area"}).AddComponent<AreaIndicator>();
    for (const Case& c : {Case{360.0f, 90, 180.0f}, Case{60.0f, 15, 30.0f}, Case{3.0f, 0, 1.5f}})
    {
        mark.StartCircle(4.0f, c.angle);
        EXPECT_EQ(mark.quality, c.segments) << c.angle;
        EXPECT_FLOAT_EQ(mark.anglefov, c.half) << c.angle;
        mark.Fill(1.0f);
        dm::engine::render::BatchList batches;
        mark.Collect(batches);
        if (c.segments == 0)
        {
            EXPECT_TRUE(batches.Empty());  // a sector under 4 degrees draws nothing
            continue;
        }
        ASSERT_EQ(batches.Size(), 2u) << c.angle;  // the fill and the outline
        EXPECT_EQ(batches[0].vertices.size(), static_cast<std::size_t>(c.segments) * 2 + 2);
        EXPECT_EQ(batches[0].indices.size(), static_cast<std::size_t>(c.segments) * 6);
    }
    // A sector's sweep spans its half opening either side of the facing (the local up).
    std::vector<dm::engine::scene::Vector3> vertices;
    std::vector<std::uint32_t> triangles;
    AreaIndicator::RingMesh(30.0f, 15, 0.0f, 2.0f, vertices, triangles);
    EXPECT_NEAR(vertices[1].x, 2.0f * std::sin(30.0f * 3.14159265f / 180.0f), 1e-5f);
    EXPECT_NEAR(vertices.back().x, -2.0f * std::sin(30.0f * 3.14159265f / 180.0f), 1e-5f);
    AreaIndicator::RingMesh(30.0f, 2, 0.0f, 2.0f, vertices, triangles);
    EXPECT_NEAR(vertices[3].x, 0.0f, 1e-5f);  // the middle of the sweep lies on the facing
    EXPECT_NEAR(vertices[3].y, 2.0f, 1e-5f);
}

TEST(AreaIndicator, TheFillGrowsToTheFullSizeUnderAFixedOutline)
{
    ViewBench bench;
    auto& mark = bench.Services().Scene().CreateGameObject({.name = "Area"}).AddComponent<AreaIndicator>();
    mark.StartCircle(4.0f, 360.0f);
    EXPECT_FLOAT_EQ(mark.cur_value, 0.0f);
    mark.Fill(0.5f);
    EXPECT_FLOAT_EQ(mark.cur_value, 2.0f);
    mark.Fill(1.5f);
    EXPECT_FLOAT_EQ(mark.cur_value, 4.0f);
    mark.StartRectangle(10.0f, 1.0f);
    mark.Fill(0.25f);
    dm::engine::render::BatchList batches;
    mark.Collect(batches);
    EXPECT_EQ(batches.Size(), 4u);  // the fill and three sides of the outline
}

using Cut = dm::engine::physics::testing::PhysicsTestWorld;

TEST_F(Cut, ARectangleStopsAtTheFirstObstacleAlongItsLength)
{
    using dm::engine::physics::BodyType;
    using dm::engine::physics::testing::Box;
    // A wall whose near face stands 6 units ahead, and one behind the start.
    Place(BodyType::Static, {0.0f, 6.5f}, Box(4, 1));
    Place(BodyType::Static, {0.0f, -3.0f}, Box(4, 1));
    world.Step(1.0f / 15);
    const auto mask = dm::engine::physics::testing::kObstacleMask;
    EXPECT_NEAR(AreaIndicator::CutAtObstacle(world, mask, {0, 0, 0}, {0, 1}, 10.0f), 6.0f, 1e-3f);
    EXPECT_FLOAT_EQ(AreaIndicator::CutAtObstacle(world, mask, {0, 0, 0}, {1, 0}, 10.0f), 10.0f);
    EXPECT_FLOAT_EQ(AreaIndicator::CutAtObstacle(world, 0, {0, 0, 0}, {0, 1}, 10.0f), 10.0f);
}

TEST_F(Cut, TheThrowAimPointsAlongTheAimThroughAnObstacleAndHidesOnAZeroAim)
{
    using dm::engine::physics::BodyType;
    using dm::engine::physics::testing::Box;
    Place(BodyType::Static, {3.5f, 0.0f}, Box(1, 4));  // near face 3 units to the right
    world.Step(1.0f / 15);
    ViewBench bench;
    auto& aim = bench.Services()
                    .Scene()
                    .CreateGameObject({.name = "Aim"})
                    .AddComponent<GamePlay::ThrowAimIndicator>();
    aim.OnAim({4.0f, 0.0f});
    EXPECT_TRUE(aim.isShow);
    EXPECT_FLOAT_EQ(aim.direction.x, 1.0f);
    // The disc bounces off walls: the aim keeps its length beside one, and starts at the hero.
    aim.Follow({0.0f, 0.0f, 0.0f}, 0.1f);
    EXPECT_FLOAT_EQ(aim.length, aim.maxLength);
    aim.OnAim({0.0f, -2.0f});
    aim.Follow({0.0f, 0.0f, 0.0f}, 0.1f);
    EXPECT_FLOAT_EQ(aim.length, aim.maxLength);
    dm::engine::render::BatchList batches;
    aim.Collect(batches);
    ASSERT_GE(batches.Size(), 1u);
    float nearest = 1e9f;
    for (const auto& v : batches[0].vertices)
    {
        nearest = std::min(nearest, std::abs(v.position.y));
    }
    EXPECT_FLOAT_EQ(nearest, 0.0f);
    aim.OnAim({0.0f, 0.0f});
    EXPECT_FALSE(aim.isShow);
    batches.Clear();
    aim.Collect(batches);
    EXPECT_TRUE(batches.Empty());
    // The ultimate's rectangle is the one that stops at the wall.
    auto& ultimate = bench.Services()
                         .Scene()
                         .CreateGameObject({.name = "UltimateAim"})
                         .AddComponent<GamePlay::UltimateAimIndicator>();
    ultimate.StartAim(GamePlay::UltimateAimIndicator::Shape::Rectangle, 10.0f, 0.0f, 1.0f);
    ultimate.Aiming({1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    ultimate.Sync({0.0f, 0.0f, 0.0f}, &world, dm::engine::physics::testing::kObstacleMask, 0.1f);
    EXPECT_NEAR(ultimate.length, 3.0f, 1e-3f);
}

TEST(AimWidth, FollowsTheDiscRadiusAndScale)
{
    using dm::engine::fixmath::Fixed;
    struct Case
    {
        Fixed radius;
        Fixed scale;
        float width;
    };
    const Case cases[] = {
        {Fixed::Half(), Fixed::One(), 0.5f / 0.75f},
        {Fixed::FromRatio(3, 4), Fixed::One(), 1.0f},
        {Fixed::FromRatio(3, 4), Fixed::FromInt(2), 2.0f},
        {Fixed::Half(), Fixed::FromRatio(3, 2), 1.0f},
        {Fixed::Zero(), Fixed::One(), 0.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(GamePlay::ThrowAimIndicator::DiscWidth(c.radius, c.scale), c.width, 1e-3f)
            << c.radius.ToFloat() << " x " << c.scale.ToFloat();
    }
}

TEST_F(Cut, TheUltimateCircleGlidesToItsAimByThirtyTimesTheFrameTime)
{
    using Shape = GamePlay::UltimateAimIndicator::Shape;
    ViewBench bench;
    auto& aim = bench.Services()
                    .Scene()
                    .CreateGameObject({.name = "UltimateAim"})
                    .AddComponent<GamePlay::UltimateAimIndicator>();
    aim.StartAim(Shape::Circle, 10.0f, 2.0f, 1.0f);
    aim.Aiming({1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});  // aimed 10 to the right, starting at the hero
    // (frames of 1/60 s, expected x): each frame closes half the gap; a long frame lands at once.
    struct Case
    {
        int frames;
        float dt;
        float x;
    };
    const Case cases[] = {{1, 1.0f / 60, 5.0f}, {2, 1.0f / 60, 8.75f}, {1, 0.1f, 10.0f}};
    for (const Case& c : cases)
    {
        for (int i = 0; i < c.frames; ++i)
        {
            aim.Sync({0.0f, 0.0f, 0.0f}, nullptr, 0, c.dt);
        }
        EXPECT_NEAR(aim.circlePos.x, c.x, 1e-3f) << c.frames << " frames of " << c.dt;
        EXPECT_FLOAT_EQ(aim.circlePos.z, 0.0f);
    }
    // A new aim after a reset glides again from the hero.
    aim.Reset();
    aim.StartAim(Shape::Circle, 10.0f, 2.0f, 1.0f);
    aim.Aiming({0.0f, 1.0f}, {0.0f, 0.0f, 0.0f});
    aim.Sync({0.0f, 0.0f, 0.0f}, nullptr, 0, 1.0f / 60);
    EXPECT_NEAR(aim.circlePos.y, 5.0f, 1e-3f);
    EXPECT_NEAR(aim.circlePos.x, 0.0f, 1e-3f);
}

}  // namespace
TEST_F(Cut, TheUltimateCircleAimsShortForAPartPushAndStopsShortOfAnObstacle)
{
    using dm::engine::physics::BodyType;
    using dm::engine::physics::testing::Box;
    using Shape = GamePlay::UltimateAimIndicator::Shape;
    Place(BodyType::Static, {0.0f, 8.5f}, Box(4, 1));  // near face 8 units up
    world.Step(1.0f / 15);
    ViewBench bench;
    auto& aim = bench.Services()
                    .Scene()
                    .CreateGameObject({.name = "UltimateAim"})
                    .AddComponent<GamePlay::UltimateAimIndicator>();
    const auto mask = dm::engine::physics::testing::kObstacleMask;
    aim.StartAim(Shape::Circle, 10.0f, 2.0f, 1.0f);
    aim.Aiming({0.5f, 0.0f}, {0.0f, 0.0f, 0.0f});  // half a push to the right: half the range
    aim.Sync({0.0f, 0.0f, 0.0f}, &world, mask, 0.1f);
    EXPECT_FLOAT_EQ(aim.endPos.x, 5.0f);
    // Up into the wall: a cast circle of 0.5 touches it at 8, the circle stops 0.7 before.
    aim.Aiming({0.0f, 1.0f}, {0.0f, 0.0f, 0.0f});
    aim.Sync({0.0f, 0.0f, 0.0f}, &world, mask, 0.1f);
    EXPECT_NEAR(aim.endPos.y, 7.3f, 1e-3f);
    dm::engine::render::BatchList batches;
    aim.Collect(batches);
    EXPECT_EQ(batches.Size(), 1u);  // the circle alone
    // A jump-smash reach, and a sector that shows neither mark.
    aim.StartAim(Shape::Circle, 10.0f, 2.0f, 1.45f);
    aim.Aiming({-1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(aim.endPos.x, -14.5f);
    aim.StartAim(Shape::Sector, 10.0f, 2.0f, 1.0f);
    batches.Clear();
    aim.Collect(batches);
    EXPECT_TRUE(batches.Empty());
    EXPECT_TRUE(aim.isShow);
}

}  // namespace battle_view_test
