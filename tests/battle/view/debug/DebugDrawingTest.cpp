#include "engine/loop/FrameLoop.h"
#include "engine/platform/VirtualClock.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/pools/SceneWorld.h"

#include "battle/view/debug/DebugDrawing.h"
#include "battle/view/debug/Shapes.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

using dm::engine::scene::Color;
using dm::engine::scene::Vector2;
using dm::engine::scene::Vector3;

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

TEST(Shapes, TouchingCountsForRectanglesButNotForPointsAndCircles)
{
    const TRect a(0.0f, 0.0f, 2.0f, 2.0f, 0.0f);
    EXPECT_TRUE(a.IsOverLapWith(TRect(2.0f, 0.0f, 2.0f, 2.0f, 0.0f)));
    EXPECT_FALSE(a.IsOverLapWith(TRect(2.01f, 0.0f, 2.0f, 2.0f, 0.0f)));
    EXPECT_FALSE(a.IsOverLapWith(TRect(0.0f, 2.5f, 2.0f, 2.0f, 0.0f)));
    EXPECT_FALSE(a.IsOverLapWith(Vector2{1.0f, 0.0f}));
    EXPECT_TRUE(a.IsOverLapWith(Vector2{0.99f, 0.0f}));
    const TCircle c(0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(c.IsOverLapWith(Vector2{1.0f, 0.0f}));
    EXPECT_FALSE(c.IsOverLapWith(TCircle(2.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(c.IsOverLapWith(TCircle(1.9f, 0.0f, 1.0f)));
    // Near a corner the circle test measures to the corner itself.
    EXPECT_FALSE(c.IsOverLapWith(TRect(1.8f, 1.8f, 2.0f, 2.0f, 0.0f)));
    EXPECT_TRUE(c.IsOverLapWith(TRect(1.6f, 1.6f, 2.0f, 2.0f, 0.0f)));
}

TEST(Shapes, AVerticalLineIsKeptAsXEqualsAndHasNoSlope)
{
    const TLine v(Vector2{3.0f, 1.0f}, Vector2{3.0f, 9.0f});
    EXPECT_EQ(v.a, 1.0f);
    EXPECT_EQ(v.b, 0.0f);
    EXPECT_EQ(v.c, -3.0f);
    EXPECT_TRUE(std::isnan(v.k()));
    const TLine w(Vector2{5.0f, 0.0f}, Vector2{5.0f, 2.0f});
    EXPECT_TRUE(v.IsParallel(w));
    const Vector2 none = v.CrossWith(w);
    EXPECT_TRUE(std::isnan(none.x) && std::isnan(none.y));
    const TLine diagonal(Vector2{0.0f, 0.0f}, Vector2{2.0f, 2.0f});
    EXPECT_FALSE(v.IsParallel(diagonal));
    const Vector2 cross = v.CrossWith(diagonal);
    EXPECT_FLOAT_EQ(cross.x, 3.0f);
    EXPECT_FLOAT_EQ(cross.y, 3.0f);
    EXPECT_EQ(TLine(2.0f, 4.0f, 8.0f).ToString(), "EQ: 0.5x + 1y + 2 = 0");
}

TEST(Shapes, EllipsesOfEqualSidesAreVerticalAndCirclesBecomeEllipsesOfTheirRadius)
{
    const TEllipse round(0.0f, 0.0f, 4.0f, 4.0f);
    EXPECT_FALSE(round.IsHorizontal());
    const TEllipse wide(0.0f, 0.0f, 10.0f, 6.0f);
    EXPECT_TRUE(wide.IsHorizontal());
    EXPECT_FLOAT_EQ(wide.a(), 5.0f);
    EXPECT_FLOAT_EQ(wide.c(), 4.0f);
    EXPECT_FLOAT_EQ(wide.f1().x, -4.0f);
    const TEllipse fromCircle{TCircle(1.0f, 2.0f, 3.0f)};
    EXPECT_EQ(fromCircle.width, 3.0f);
    EXPECT_EQ(fromCircle.height, 3.0f);
    // The circle test grows the circle to its full width.
    EXPECT_TRUE(TEllipse(0.0f, 0.0f, 2.0f, 2.0f).IsOverLapWith(TCircle(2.9f, 0.0f, 2.0f)));
    EXPECT_FALSE(TEllipse(0.0f, 0.0f, 2.0f, 2.0f).IsOverLapWith(TCircle(3.1f, 0.0f, 2.0f)));
    EXPECT_TRUE(wide.IsOverLapWith(Vector2{4.0f, 0.0f}));
    EXPECT_FALSE(wide.IsOverLapWith(Vector2{0.0f, 3.5f}));
}

TEST(Shapes, CornersTurnAboutTheOriginAndLimitsStopAtTheEdge)
{
    const TRect r(10.0f, 0.0f, 2.0f, 4.0f, 90.0f);
    const Vector3 lb = r.leftBottom();
    // (9, -2) turned a quarter about the origin, not about (10, 0).
    EXPECT_NEAR(lb.x, 2.0f, 1e-5f);
    EXPECT_NEAR(lb.y, 9.0f, 1e-5f);
    const TRect box(0.0f, 0.0f, 4.0f, 2.0f, 0.0f);
    const Vector2 edge = box.LimitInside(Vector2{4.0f, 1.0f});
    EXPECT_FLOAT_EQ(edge.x, 2.0f);
    EXPECT_FLOAT_EQ(edge.y, 0.5f);
    const Vector2 top = box.LimitInside(Vector2{1.0f, 4.0f});
    EXPECT_FLOAT_EQ(top.x, 0.25f);
    EXPECT_FLOAT_EQ(top.y, 1.0f);
    EXPECT_EQ(box.LimitInside(Vector2{0.5f, 0.5f}), (Vector2{0.5f, 0.5f}));
    const Vector2 clamped = box.LimitInside2(Vector2{4.0f, 1.0f});
    EXPECT_EQ(clamped, (Vector2{2.0f, 1.0f}));
    const TCircle c(0.0f, 0.0f, 2.0f);
    const Vector2 on = c.LimitInside(Vector2{2.0f, 0.0f});
    EXPECT_FLOAT_EQ(on.x, 2.0f);
    const TCircle inner = c.LimitInside(TCircle(5.0f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(inner.x, 1.5f);
    EXPECT_EQ(box.ToString(), "Pos:(0.00, 0.00) Size:(4.00, 2.00)");
    EXPECT_EQ(c.ToString(), "Pos:(0.00, 0.00) Radius:2");
    const TRect sum = TRect(0.0f, 0.0f, 2.0f, 2.0f, 0.0f) + TRect(4.0f, 0.0f, 2.0f, 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(sum.x, 2.0f);
    EXPECT_FLOAT_EQ(sum.width, 6.0f);
    EXPECT_FLOAT_EQ(TRect::Lerp(box, TRect(10.0f, 0.0f, 4.0f, 2.0f, 0.0f), 2.0f).x, 10.0f);
}

// GizmosPro in a scene of its own, ticked by a frame loop.
class Gizmos : public ::testing::Test
{
protected:
    void SetUp() override { Quillmere::Core::SceneWorld::Bind(&world); }
    void TearDown() override { Quillmere::Core::SceneWorld::Bind(nullptr); }
    std::size_t Pass()
    {
        dm::engine::render::DrawList list;
        GuiPass gui{.screenWidth = 640, .screenHeight = 480, .draws = &list};
        GizmosPro::ins()->OnGUI(gui);
        drawn = list.Items();
        return list.Size();
    }

    dm::engine::scene::World world;
    dm::engine::platform::VirtualClock clock;
    dm::engine::loop::FrameLoop loop{world, clock};
    std::vector<dm::engine::render::DrawItem> drawn;
};

TEST_F(Gizmos, AKeyLimitsItsShapeToOneAFrameAndAShapeIsDrawnInOnePassOnly)
{
    GizmosPro::DrawCircle(TCircle(10.0f, 10.0f, 5.0f), kWhite, "hero");
    GizmosPro::DrawCircle(TCircle(20.0f, 10.0f, 5.0f), kWhite, "hero");
    GizmosPro::DrawLine({0.0f, 0.0f}, {5.0f, 5.0f}, kWhite);
    GizmosPro::DrawLine({0.0f, 0.0f}, {5.0f, 5.0f}, kWhite);
    EXPECT_EQ(GizmosPro::ins()->Waiting(), 3u);
    // 50 segments for the circle, one for each line.
    EXPECT_EQ(Pass(), 52u);
    EXPECT_EQ(Pass(), 0u);
    GizmosPro::DrawCircle(TCircle(10.0f, 10.0f, 5.0f), kWhite, "hero");
    EXPECT_EQ(GizmosPro::ins()->Waiting(), 0u);  // the key was used this frame
    loop.Frame();
    GizmosPro::DrawCircle(TCircle(10.0f, 10.0f, 5.0f), kWhite, "hero");
    EXPECT_EQ(GizmosPro::ins()->Waiting(), 1u);
}

TEST_F(Gizmos, AtMostOneHundredAndOneRecordsWaitUntilTheNextPass)
{
    for (int i = 0; i < 105; ++i)
    {
        GizmosPro::DrawLine({0.0f, 0.0f}, {1.0f, 1.0f}, kWhite);
    }
    EXPECT_EQ(GizmosPro::ins()->graphList.size(), 101u);
    EXPECT_EQ(Pass(), 101u);
    GizmosPro::DrawLine({0.0f, 0.0f}, {1.0f, 1.0f}, kWhite);
    EXPECT_EQ(GizmosPro::ins()->Waiting(), 1u);
    EXPECT_EQ(GizmosPro::ins()->graphList.size(), 101u);
}

TEST_F(Gizmos, ARotatedRectangleIsDrawnAxisAlignedAndEllipsesUseFiftySegments)
{
    GizmosPro::DrawRect(TRect(100.0f, 100.0f, 40.0f, 20.0f, 30.0f), kWhite);
    ASSERT_EQ(Pass(), 4u);
    for (const auto& item : drawn)
    {
        for (const auto& v : item.vertices)
        {
            // Every edge lies on x = 80 or 120, or y = 90 or 110 (within the half-pixel width).
            const bool onX =
                std::abs(v.position.x - 80.0f) <= 0.5f || std::abs(v.position.x - 120.0f) <= 0.5f;
            const bool onY =
                std::abs(v.position.y - 90.0f) <= 0.5f || std::abs(v.position.y - 110.0f) <= 0.5f;
            EXPECT_TRUE(onX || onY) << v.position.x << ", " << v.position.y;
        }
    }
    GizmosPro::DrawEllipse(TEllipse(50.0f, 50.0f, 40.0f, 20.0f), kWhite);
    EXPECT_EQ(Pass(), 50u);
    GizmosPro::ins()->graphList.front()->smooth = 8;
    GizmosPro::DrawCircle(TCircle(50.0f, 50.0f, 10.0f), kWhite);
    EXPECT_EQ(Pass(), 8u);
}

TEST(Drawing, TheLineTurnsByItsAngleFromPlusX)
{
    EXPECT_FLOAT_EQ(Drawing::LineAngle({0.0f, 0.0f}, {10.0f, 10.0f}), 45.0f);
    EXPECT_FLOAT_EQ(Drawing::LineAngle({0.0f, 10.0f}, {10.0f, 0.0f}), -45.0f);
    dm::engine::render::DrawList list;
    GuiPass gui{.screenWidth = 100, .screenHeight = 100, .draws = &list};
    gui.contentColor = Color{0.0f, 1.0f, 0.0f, 1.0f};
    Drawing::DrawLine(gui, Vector2{10.0f, 10.0f}, Vector2{30.0f, 10.0f});
    ASSERT_EQ(list.Size(), 1u);
    const auto& v = list.Items()[0].vertices;
    // A 20 × 1 strip from (10, 10) in GUI coordinates (y down), in the content colour, on screen y up.
    EXPECT_FLOAT_EQ(v[0].position.x, 10.0f);
    EXPECT_FLOAT_EQ(v[1].position.x, 30.0f);
    EXPECT_NEAR(v[2].position.y, 100.0f - 11.0f, 1e-4f);
    EXPECT_EQ(v[0].color.g, 1.0f);
    EXPECT_EQ(gui.matrix, GuiPass::kIdentity);
}

TEST(MeshNormals, AChangedLineLengthRecomputesTheLinesOnceAndSaysSo)
{
    dm::engine::scene::World world;
    dm::engine::platform::VirtualClock clock;
    dm::engine::loop::FrameLoop loop(world, clock);
    auto& go = world.CreateGameObject({.name = "Model"});
    auto mesh = std::make_shared<dm::engine::render::Mesh>();
    mesh->vertices = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    mesh->normals = {{0.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 0.0f}};
    mesh->colors = {{1.0f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.0f, 1.0f}};
    go.AddComponent<dm::engine::render::MeshFilter>().sharedMesh = mesh;
    auto& watcher = go.AddComponent<MeshNormalWatcherView>();
    loop.Frame();
    ASSERT_TRUE(watcher.normalLines());
    ASSERT_EQ(watcher.normalLines()->size(), 2u);
    EXPECT_FLOAT_EQ(watcher.normalLines()->at(0).posTo.z, 0.1f);
    dm::tests::LogCapture log;
    log.Expect(dm::engine::platform::LogType::Log, "CalculateNormalLine");
    const int before = watcher.recalculations();
    watcher.lineLength = 0.5f;
    loop.Frame();
    loop.Frame();
    EXPECT_EQ(watcher.recalculations(), before + 1);
    EXPECT_EQ(log.Count(dm::engine::platform::LogType::Log), 1u);
    EXPECT_FLOAT_EQ(watcher.normalLines()->at(1).posTo.y, 0.5f);
    watcher.isViewColorNormal = true;
    loop.Frame();
    // The colour (1, 0.5, 0.5) decodes to (1, 0, 0).
    EXPECT_FLOAT_EQ(watcher.normalLines()->at(0).posTo.x, 0.5f);
    std::vector<std::pair<MeshNormalWatcherView::NormalLine, Color>> gizmos;
    watcher.OnDrawGizmos(gizmos);
    ASSERT_EQ(gizmos.size(), 2u);
    EXPECT_EQ(gizmos[0].second.g, 0.0f);
}

}  // namespace
