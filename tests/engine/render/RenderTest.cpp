/*
 * Follows draws from the scene to the final list: cameras map points and choose layers, the scene
 * renderer collects items, the shader library alters their vertices or clip, and the list sorts
 * them for painting. Each stage is tested by itself with small hand-made inputs. The order of
 * calls matters for the list, which is filled, then sorted, then read or cleared for the next
 * frame.
 */
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::engine::render
{
namespace
{

// Sets just the fields used as sort keys, with the name as the source, so the sorted order can be
// read back as a list of names.
DrawItem Item(std::string name, DrawPass pass, float depth, int order, int queue, float distance)
{
    DrawItem d;
    d.source = std::move(name);
    d.pass = pass;
    d.cameraDepth = depth;
    d.sortingOrder = order;
    d.renderQueue = queue;
    d.distance = distance;
    return d;
}

TEST(DrawList, SortsInPaintersOrder)
{
    DrawList list;
    list.Add(Item("canvas-high", DrawPass::Canvas, 0, 5, 3000, 0));
    list.Add(Item("far", DrawPass::Transparent, 1, 0, 3000, 50));
    list.Add(Item("near", DrawPass::Transparent, 1, 0, 3000, 5));
    list.Add(Item("opaque-late", DrawPass::Opaque, 1, 9, 2450, 0));
    list.Add(Item("canvas-low", DrawPass::Canvas, 0, 1, 3000, 0));
    list.Add(Item("second-camera", DrawPass::Opaque, 2, 0, 2000, 0));
    list.Add(Item("opaque-early", DrawPass::Opaque, 1, 0, 2000, 0));
    list.Add(Item("on-top", DrawPass::Transparent, 1, 3, 3000, 100));
    list.Sort();
    std::vector<std::string> got;
    for (const auto& d : list.Items())
    {
        got.push_back(d.source);
    }
    // Canvas items come last although their camera depth of 0 is the lowest. Among the others,
    // depth outranks the pass, so the second camera's opaque item follows the first one's
    // transparent ones. Sorting order outranks distance: "on-top" is the furthest at 100 but has
    // order 3. At equal order, the further item is painted first.
    std::vector<std::string> want{"opaque-early", "opaque-late",   "far",        "near",
                                  "on-top",       "second-camera", "canvas-low", "canvas-high"};
    EXPECT_EQ(got, want);
}

TEST(DrawList, AfterASortEachSubmissionGetsBackTheStorageItHadTheFrameBefore)
{
    DrawList list;
    for (int order : {5, 1, 3})
    {
        DrawItem& item = list.NextEmpty();
        item.sortingOrder = order;
        // The capacities 50, 10 and 30 act as labels for the buffers. Sorting moves the items to
        // the order 1, 3, 5, and the list must still hand the buffers out in the order of
        // submission.
        item.vertices.reserve(static_cast<std::size_t>(order) * 10);
    }
    list.Sort();
    list.Clear();
    // The first submission of the next frame gets the first one's buffers, and so on.
    for (std::size_t capacity : {50u, 10u, 30u})
    {
        EXPECT_EQ(list.NextEmpty().vertices.capacity(), capacity);
    }
}

TEST(Camera, WorldScreenAndViewportPointsRoundTrip)
{
    scene::World world;
    auto& go = world.CreateGameObject({.name = "Camera"});
    go.GetTransform().SetLocalPosition({0, 0, -10});
    auto& cam = go.AddComponent<Camera>();
    cam.SetTargetSize(1000, 500);
    for (bool ortho : {false, true})
    {
        cam.orthographic = ortho;
        Vector3 centre = cam.WorldToScreenPoint({0, 0, 0});
        EXPECT_NEAR(centre.x, 500.0f, 1e-3f);
        EXPECT_NEAR(centre.y, 250.0f, 1e-3f);
        // The camera stands at z -10, so the origin is 10 in front of it. Screen points carry this
        // depth in z, which the way back needs to find one point on the ray.
        EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
        Vector3 p{1.5f, -2.0f, 3.0f};
        Vector3 back = cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        EXPECT_NEAR(back.z, p.z, 1e-3f);
    }
    cam.orthographic = true;
    cam.orthographicSize = 5;
    // The orthographic size is half the visible height, so y 5 is the top edge, 1.0 in the
    // viewport.
    EXPECT_NEAR(cam.WorldToViewportPoint({0, 5, 0}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(cam.WorldToViewportPoint({10, 0, 0}).x, 1.0f, 1e-5f);  // aspect 2
}

TEST(SceneRenderer, CamerasDrawByDepthWithTheirOverlaysAndMasks)
{
    scene::World world;
    auto camera = [&](const char* name, float depth, std::uint32_t mask)
    {
        auto& go = world.CreateGameObject({.name = name});
        go.GetTransform().SetLocalPosition({0, 0, -10});
        auto& c = go.AddComponent<Camera>();
        c.orthographic = true;
        c.depth = depth;
        c.cullingMask = mask;
        return &c;
    };
    // The overlay has the lowest depth, yet it must draw right after Main, whose stack holds it,
    // and before Late. Late is created before Main, so following creation order would fail as
    // well.
    Camera* ui = camera("CameraUI", 0, 1u << 5);
    ui->renderType = CameraRenderType::Overlay;
    Camera* late = camera("Late", 3, 1u << 0);
    Camera* main = camera("Main", 1, 1u << 0);
    main->overlayStack.emplace_back(ui);
    // Layer 0 matches the masks of Main and Late, so "hero" is drawn twice; layer 5 matches the
    // overlay's mask alone, so "badge" is drawn once.
    auto sprite = [&](const char* name, int layer)
    {
        auto& go = world.CreateGameObject({.name = name, .layer = layer});
        go.AddComponent<SpriteRenderer>();
    };
    sprite("hero", 0);
    sprite("badge", 5);
    DrawList list;
    SceneRenderer().Collect(world, 100, 100, RenderSettings{}, list);
    list.Sort();
    std::vector<std::string> got;
    for (const auto& d : list.Items())
    {
        got.push_back(d.camera + ":" + d.source);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"Main:hero", "CameraUI:badge", "Late:hero"}));
    (void)late;
}

TEST(ShaderLibrary, ContractsChangeVerticesAndClip)
{
    auto quad = [](const std::shared_ptr<Material>& m)
    {
        DrawItem d;
        d.material = m;
        d.properties = *m;
        // The corners go round the square, so vertices 0 and 2 are opposite; the area sum below
        // relies on the same layout.
        for (auto [x, y] : {std::pair{0.f, 0.f}, {0.f, 10.f}, {10.f, 10.f}, {10.f, 0.f}})
        {
            Vertex v;
            v.position = {x, y, 0};
            v.color = {0.5f, 0.0f, 0.0f, 0.8f};
            d.vertices.push_back(v);
        }
        d.indices = {0, 1, 2, 2, 3, 0};
        return d;
    };
    ShadeContext ctx{nullptr, 100, 100};
    const ShaderLibrary& lib = ShaderLibrary::Builtin();

    auto hit = std::make_shared<Material>("Hero", "Custom/Actor");
    hit->SetFloat("_isHit", 1.0f);
    auto d = quad(hit);
    lib.Apply(d, ctx);
    EXPECT_EQ(d.vertices[0].color, (Color{1, 1, 1, 0.8f}));  // flashed white, alpha kept

    auto clip = std::make_shared<Material>("Clip", "UI/Default");
    clip->EnableKeyword(ShaderLibrary::kClipKeyword);
    // The vector holds two corners, while the resulting clip is a position and a size: 8 - 2 = 6
    // and 9 - 3 = 6.
    clip->SetVector("_CClipRect", {2, 3, 8, 9});
    d = quad(clip);
    lib.Apply(d, ctx);
    ASSERT_TRUE(d.clip.has_value());
    EXPECT_EQ(*d.clip, (Rect{2, 3, 6, 6}));

    auto gray = std::make_shared<Material>("UI/UIGray", "UI/UIGray");
    d = quad(gray);
    lib.Apply(d, ctx);
    // The red of 0.5 is weighted by 0.299, the usual luminance share of red, giving 0.1495 in the
    // channels compared.
    EXPECT_NEAR(d.vertices[0].color.r, 0.1495f, 1e-4f);
    EXPECT_FLOAT_EQ(d.vertices[0].color.r, d.vertices[0].color.b);

    auto guide = std::make_shared<Material>("Guide", "Custom/Guide_Mask");
    guide->SetVector("_Center", {0, 0, 0, 0});  // the screen's centre
    // The sliders are half sizes: 10 and 20 cut a hole of 20 by 40 out of the 100 by 100 screen.
    guide->SetFloat("_SliderX", 10);
    guide->SetFloat("_SliderY", 20);
    d = quad(guide);
    for (auto& v : d.vertices)
    {
        v.position = {v.position.x * 10.0f, v.position.y * 10.0f, 0.0f};  // a full-screen image
    }
    lib.Apply(d, ctx);
    EXPECT_EQ(d.vertices.size(), 16u);  // four quads round the hole
    float area = 0;
    for (std::size_t i = 0; i < d.vertices.size(); i += 4)
    {
        area += (d.vertices[i + 2].position.x - d.vertices[i].position.x) *
                (d.vertices[i + 2].position.y - d.vertices[i].position.y);
    }
    // The sum is 10000 - 800 = 9200. Quads that overlapped or reached into the hole would make it
    // larger, and gaps would make it smaller.
    EXPECT_FLOAT_EQ(area, 100 * 100 - 20 * 40);

    auto clone = hit->Clone();
    EXPECT_EQ(clone->Name(), "Hero (Clone)");
    EXPECT_EQ(clone->GetFloat("_isHit"), 1.0f);
}

}  // namespace
}  // namespace dm::engine::render
