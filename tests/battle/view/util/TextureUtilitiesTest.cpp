/*
 * Steps small scenes by hand and checks three view components: two through the tiling and offset
 * they write to a material, one through the points it hands to a callback. Bench owns the world
 * and one rendered object, and its Frame runs the starts before the updates, so a component added
 * by a test is started in the next frame. The marker test builds its own world and runs only the
 * starts.
 */
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "battle/view/util/TextureUtilities.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using dm::engine::render::Material;
using dm::engine::render::MeshRenderer;
using dm::engine::scene::GameObject;
using dm::engine::scene::Vector2;
using dm::engine::scene::Vector3;
using dm::engine::scene::World;
using GamePlay::MainTextureST;

// One object with a renderer of its own material, stepped a frame at a time.
struct Bench
{
    Bench()
    {
        object = &world.CreateGameObject({.name = "Floor"});
        renderer = &object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<Material>("Floor", "Unlit"));
    }
    void Frame(float dt)
    {
        // Must be set before the updates run, since they are what consume the step; 0 makes a
        // frame in which game time stands still.
        world.MutableTime().deltaTime = dt;
        world.RunStarts();
        world.RunUpdate();
    }
    Material& Own() { return *renderer->Materials().front(); }

    World world;
    GameObject* object = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST(TextureTiling, KeepsTheTexelSizeOfAStretchedObject)
{
    struct Case
    {
        int width;
        int height;
        Vector3 scale;
        Vector2 tiling;
    };
    // The expected values fit 5 repeats per unit of scale: x is 5 * scale.x * height / width and y
    // is 5 * scale.z. A 128 x 64 texture gives 5 * 64 / 128 = 2.5 across; scale {2, 1, 3} gives 10
    // and 15.
    const Case cases[] = {
        {64, 64, {1.0f, 1.0f, 1.0f}, {5.0f, 5.0f}},
        {128, 64, {1.0f, 1.0f, 1.0f}, {2.5f, 5.0f}},
        {64, 64, {2.0f, 1.0f, 3.0f}, {10.0f, 15.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        Bench b;
        auto& tiling = b.object->AddComponent<GamePlay::TextureTiling>();
        tiling.texture = std::make_shared<dm::engine::render::Texture>("T", c.width, c.height);
        b.object->GetTransform().SetLocalScale(c.scale);
        b.Frame(0.1f);
        EXPECT_FLOAT_EQ(MainTextureST::Scale(b.Own()).x, c.tiling.x);
        EXPECT_FLOAT_EQ(MainTextureST::Scale(b.Own()).y, c.tiling.y);
    }
}

TEST(TextureTiling, RetilesOnlyWhenTheScaleOrTheRepeatLengthChanges)
{
    Bench b;
    auto& tiling = b.object->AddComponent<GamePlay::TextureTiling>();
    tiling.texture = std::make_shared<dm::engine::render::Texture>("T", 64, 64);
    b.Frame(0.1f);
    // 99 stands for "not written since": it survives only while the component leaves the tiling
    // alone. 1.000001f is a different float from 1, so the change check has to tolerate tiny
    // differences.
    MainTextureST::SetScale(b.Own(), {99.0f, 99.0f});
    b.object->GetTransform().SetLocalScale({1.000001f, 1.0f, 1.0f});
    b.Frame(0.1f);
    EXPECT_EQ(MainTextureST::Scale(b.Own()).x, 99.0f);
    tiling.textureToMeshZ = 4.0f;
    b.Frame(0.1f);
    // The scale is still about 1, so the new repeat length alone brings y from 5 to 2.5.
    EXPECT_NEAR(MainTextureST::Scale(b.Own()).y, 2.5f, 1e-5f);
}

TEST(ScrollingUV, ScrollsWithGameTimeAndStandsWhenItStands)
{
    Bench b;
    auto& scroll = b.object->AddComponent<GamePlay::ScrollingUV>();
    scroll.scrollSpeed = {0.1f, 0.0f};
    for (int i = 0; i < 10; ++i)
    {
        b.Frame(0.1f);
    }
    EXPECT_NEAR(MainTextureST::Offset(b.Own()).x, 0.1f, 1e-5f);
    b.Frame(0.0f);
    EXPECT_NEAR(MainTextureST::Offset(b.Own()).x, 0.1f, 1e-5f);
    // The offset is never wrapped.
    for (int i = 0; i < 100; ++i)
    {
        b.Frame(0.1f);
    }
    // 100 more frames add 100 * 0.1 * 0.1 = 1.0 to the 0.1 reached before. The tolerance is wider
    // because float rounding adds up over the frames.
    EXPECT_NEAR(MainTextureST::Offset(b.Own()).x, 1.1f, 1e-4f);
}

TEST(TovrinVertex8, MarksTheBoundsCornersAboutTheObjectsPositionAlongTheWorldAxes)
{
    World world;
    GameObject& target = world.CreateGameObject({.name = "Crate"});
    target.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    target.GetTransform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    auto mesh = std::make_shared<dm::engine::render::Mesh>();
    // Bounds centred away from the origin: 2 x 4 x 6.
    mesh->vertices = {{5.0f, 5.0f, 5.0f}, {7.0f, 9.0f, 11.0f}};
    target.AddComponent<dm::engine::render::MeshFilter>().sharedMesh = mesh;
    GameObject& marker = world.CreateGameObject({.name = "Marker"});
    auto& mark = marker.AddComponent<GamePlay::TovrinVertex8>();
    // The second target has no mesh filter and must add no points, so 8 are expected, not 16.
    mark.TargetTransformList = {&target, &world.CreateGameObject({.name = "Empty"})};
    std::vector<Vector3> placed;
    mark.placeMarker = [&](Vector3 at) { placed.push_back(at); };
    world.RunStarts();
    ASSERT_EQ(placed.size(), 8u);
    // The half extents are 1, 2 and 3, so corner 0 is (10 + 1, 0 + 2, 0 + 3). Neither the bounds'
    // centre (6, 7, 8) nor the 30 degree turn shows in the result.
    EXPECT_FLOAT_EQ(placed[0].x, 11.0f);
    EXPECT_FLOAT_EQ(placed[0].y, 2.0f);
    EXPECT_FLOAT_EQ(placed[0].z, 3.0f);
    EXPECT_FLOAT_EQ(placed[1].y, -2.0f);
    EXPECT_FLOAT_EQ(placed[2].z, -3.0f);
    EXPECT_FLOAT_EQ(placed[7].x, 9.0f);
    EXPECT_FLOAT_EQ(placed[7].y, -2.0f);
    EXPECT_FLOAT_EQ(placed[7].z, -3.0f);
}

}  // namespace
