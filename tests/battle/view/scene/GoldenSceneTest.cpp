/*
 * Builds a small scene by hand, draws one frame on the CPU and compares the saved picture with a
 * stored one. The wall exists twice: as a physics body that cuts the blast fan, and as a filled
 * rectangle that makes it visible. The camera pose is fixed first, the objects are placed next,
 * and one bench frame runs before the drawing. When the golden picture is being updated, the test
 * ends as skipped instead of comparing.
 */
#include "engine/render/Camera.h"
#include "engine/render/CpuRasterBackend.h"
#include "engine/scene/GameObject.h"

#include "battle/view/camera/Camera3D.h"
#include "battle/view/explosion/ExplosionApprarance.h"
#include "battle/view/hud/UIGameplayManager.h"
#include "battle/view/indicator/AreaIndicator.h"
#include "battle/view/scene/BattleView.h"

#include "tests/battle/view/support/ViewFixture.h"
#include "tests/engine/physics/PhysicsTestWorld.h"
#include "tests/support/GoldenPicture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace battle_view_test
{
namespace
{

namespace fs = std::filesystem;
using dm::engine::fixmath::Fixed;
using dm::engine::scene::GameObject;
using dm::engine::scene::Vector3;

const fs::path kGolden =
    fs::path(DM_SOURCE_DIR) / "tests" / "battle" / "view" / "scene" / "golden" / "HudsBlastRing.png";
constexpr int kWidth = 480;
constexpr int kHeight = 360;

using Picture = dm::engine::physics::testing::PhysicsTestWorld;

// Three heroes' head bars, a blast cut by a wall beside it and a ring filling up, seen from a still
// camera straight above the floor.
TEST_F(Picture, HeadBarsABlastByAWallAndARingLookAsTheyDid)
{
    ViewBench bench;
    auto& services = bench.Services();
    // With the camera component disabled, the pose set below stays as it is during the frame and
    // the picture is repeatable.
    services.camera->SetEnabled(false);
    services.gameCamera->GetTransform().SetPosition({0.0f, 0.0f, -75.0f});
    services.gameCamera->SetTargetSize(kWidth, kHeight);
    services.gameCamera->GetTransform().SetRotation({});

    TestActor heroes[3];
    const float fills[3] = {1.0f, 0.6f, 0.25f};
    for (int i = 0; i < 3; ++i)
    {
        heroes[i].appearPath = "Player";
        heroes[i].Init();
        GameObject& spot = services.Scene().CreateGameObject({.name = "Spot"});
        // For i of 0, 1 and 2 this gives x of -6, 0 and 6.
        spot.GetTransform().SetPosition({-6.0f + 6.0f * static_cast<float>(i), 4.0f, 0.0f});
        auto* hud = services.huds->CreatHud(heroes[i], i == 0);
        ASSERT_NE(hud, nullptr);
        // The qualified name runs UIHud's own Init, even if the hud's class overrides or hides it.
        hud->UIHud::Init(&spot.GetTransform());
        hud->ShowHeadBar(true);
        hud->head_bar->hpFill = fills[i];
        hud->head_bar->RefreshSP(Fixed::FromInt(3), Fixed::FromDouble(0.7 * (i + 1)));
    }

    // A wall just right of the blast's centre: the fan stops on it.
    using dm::engine::physics::BodyType;
    Place(BodyType::Static, {-3.0f, -3.0f}, dm::engine::physics::testing::Box(1, 6));
    world.Step(1.0f / 15);
    GameObject& wall = services.Scene().CreateGameObject({.name = "Wall"});
    // The mark is placed at the wall's lower edge, y -6, with length 6 and width 1, while the body
    // above is placed by its centre.
    wall.GetTransform().SetPosition({-3.0f, -6.0f, 0.0f});
    auto& wallMark = wall.AddComponent<GamePlay::AreaIndicator>();
    wallMark.fillColor = {0.55f, 0.55f, 0.6f, 1.0f};
    wallMark.outlineColor = {0.3f, 0.3f, 0.35f, 1.0f};
    wallMark.StartRectangle(6.0f, 1.0f);
    wallMark.Fill(1.0f);
    GameObject& blast = services.Scene().CreateGameObject({.name = "Blast"});
    blast.GetTransform().SetPosition({-5.0f, -3.0f, 0.0f});
    auto& fan = blast.AddComponent<GamePlay::ExplosionFan>();
    // World positions of the wall's corners: a box 1 wide and 6 high centred on (-3, -3) spans x
    // -3.5 to -2.5 and y -6 to 0. Evenly spaced rays alone could miss these edges.
    const dm::engine::fixmath::FloatVector2 corners[] = {
        {-3.5f, 0.0f}, {-3.5f, -6.0f}, {-2.5f, 0.0f}, {-2.5f, -6.0f}};
    fan.Build(world, dm::engine::physics::testing::kObstacleMask, {-5.0f, -3.0f}, 4.0f, corners, 48);
    EXPECT_EQ(fan.Rim().size(), 52u);  // 48 even rays and one per corner
    EXPECT_EQ(fan.Triangles().size(), 52u * 3);
    for (const auto& r : fan.Rim())
    {
        // Rim points are relative to the blast's centre, so the near face at x -3.5 lies 1.5 to
        // the right of -5. The wall reaches 3 above and below the centre; points beyond that
        // height may pass it.
        if (std::abs(r.point.y) < 3.0f)
        {
            EXPECT_LE(r.point.x, 1.5f + 1e-3f) << r.angle;  // nothing passes through the wall's near face
        }
    }

    GameObject& ring = services.Scene().CreateGameObject({.name = "Ring"});
    ring.GetTransform().SetPosition({5.0f, -3.0f, 0.0f});
    auto& area = ring.AddComponent<GamePlay::AreaIndicator>();
    area.StartCircle(3.0f, 360.0f);
    area.Fill(0.6f);

    bench.Frame(1.0f / 60.0f);
    dm::engine::render::DrawList list;
    bench.view->Draw(list, kWidth, kHeight, "");
    dm::engine::render::CpuRasterBackend backend;
    backend.Render(list, kWidth, kHeight, {0.12f, 0.13f, 0.15f, 1.0f});
    dm::tests::TempFolder folder("dm-battle-view-picture");
    const fs::path made = folder / "picture.png";
    std::string error;
    // Without a saved picture there is nothing to store or compare, so the test stops here.
    ASSERT_TRUE(backend.SavePng(made, error)) << error;
    if (dm::tests::UpdateGolden(made, kGolden))
    {
        GTEST_SKIP() << "golden picture written to " << kGolden;
    }
    // Rounding may move an edge by a pixel; a missing bar, fan or ring moves far more.
    EXPECT_TRUE(dm::tests::LooksLikeGolden(
        made, kGolden, {.channels = 4, .pixelDelta = 16, .meanDelta = 1.0, .changedShare = 0.005}));
}

}  // namespace
}  // namespace battle_view_test
