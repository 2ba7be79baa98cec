/*
 * Checks how shaders are found by name and how standard materials are switched between blend
 * modes. ShaderTool looks through registered lists in a fixed priority, then the built-in shaders,
 * and ends at a fallback; its registries and property block belong to the instance.
 * SetStandardRenderingMode records materials with their colour first and rewrites the recorded
 * ones when the mode changes, so materials have to be added before a mode is set.
 */
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "battle/view/render/ShaderTool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace battle_view_test
{
namespace
{

using dm::engine::render::Color;
using dm::engine::render::Material;
using Mode = SetStandardRenderingMode::RenderingMode;

// Makes a new object on each call, so shaders that share a name can still be told apart by
// pointer.
std::shared_ptr<const Shader> Named(const char* name)
{
    return std::make_shared<const Shader>(Shader{name});
}

class ShaderLookup : public ::testing::Test
{
protected:
    ShaderTool tool;
};

// The kinds are 0 for the common list, 1 for scene UI and 2 for battle, and the lower number wins.
// All three entries share one name, so only the pointer shows which list answered.
TEST_F(ShaderLookup, TheCommonListWinsOverSceneUiWhichWinsOverBattleAndClearingKeepsTheCommonOne)
{
    auto battle = Named("X/Lookup");
    auto scene = Named("X/Lookup");
    auto common = Named("X/Lookup");
    tool.addShader(2, {battle});
    tool.addShader(1, {scene});
    EXPECT_EQ(tool.GetShader("X/Lookup"), scene);
    tool.addShader(0, {common});
    EXPECT_EQ(tool.GetShader("X/Lookup"), common);
    tool.addShader(7, {Named("X/Ignored")});  // no such kind
    tool.clearShader(0);                      // the common list is never emptied
    EXPECT_EQ(tool.GetShader("X/Lookup"), common);
    // The shader added under kind 7 was dropped, so its name ends at the fallback like any unknown
    // one.
    EXPECT_EQ(tool.GetShader("X/Ignored")->name, ShaderTool::kFallback);
    EXPECT_EQ(tool.GetShader("x/lookup")->name, ShaderTool::kFallback);  // exact, case and all
}

TEST_F(ShaderLookup, ABuiltInShaderComesFromTheRendererAndAnUnknownNameFallsBackToTheLitOne)
{
    const auto mask = tool.GetShader("Custom/Guide_Mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->name, "Custom/Guide_Mask");
    EXPECT_EQ(tool.GetShader("Custom/Guide_Mask"), mask);  // one object per name
    EXPECT_EQ(tool.GetShader("No/Such/Shader")->name, "Mobile/Diffuse");
    EXPECT_EQ(tool.GetShader(""), tool.GetShader("Mobile/Diffuse"));
}

TEST_F(ShaderLookup, CloneMaterialsAreNamedSoExactlyAndPropertyIdsAreStable)
{
    // The suffix is matched with its case: "(Clone)" counts, "(clone)" in the next check does not.
    EXPECT_TRUE(ShaderTool::IsCloneMaterial(Material("Grass (Clone)", "Standard")));
    EXPECT_FALSE(ShaderTool::IsCloneMaterial(Material("Grass (clone)", "Standard")));
    EXPECT_FALSE(ShaderTool::isGPUInstance());
    EXPECT_EQ(tool.PropertyToID("_Color"), tool.PropertyToID("_Color"));
    // The leading underscore is part of the name, so these are two separate properties.
    EXPECT_NE(tool.PropertyToID("_Fill"), tool.PropertyToID("Fill"));
    EXPECT_EQ(ShaderTool::kPropertyNames[28], "_Value");  // the slider's value property
    // The same block comes back on each call, so values set through one call are there on the
    // next.
    EXPECT_EQ(&tool.block(), &tool.block());
}

TEST_F(ShaderLookup, TwoBattlesKeepTheirOwnRegistriesIdsAndBlocks)
{
    ShaderTool other;
    tool.addShader(2, {Named("X/Battle")});
    EXPECT_EQ(tool.GetShader("X/Battle")->name, "X/Battle");
    EXPECT_EQ(other.GetShader("X/Battle")->name, ShaderTool::kFallback);
    tool.block().SetFloat("_Fill", 0.5f);
    EXPECT_FALSE(other.block().GetFloat("_Fill").has_value());
    // Even built-in shaders are separate objects per tool, so comparing shader pointers makes
    // sense only within one tool.
    EXPECT_NE(tool.GetShader("Mobile/Diffuse"), other.GetShader("Mobile/Diffuse"));
}

// The blend set-up each mode writes on the standard lit material.
struct ModeRow
{
    Mode mode;
    // Blend factors as numbers: 5 with 10 is source alpha over one minus source alpha, the fade
    // set-up.
    int src, dst, zwrite;
    bool test, blend, premultiply;
    // -1 hands the queue back to the shader, replacing even the 2000 the material was created
    // with.
    int queue;
};

TEST(StandardRenderingMode, EachModeWritesItsBlendRowAndKeepsTheRecordedColour)
{
    // Opaque comes last because a new component already counts as opaque and setting the current
    // mode again writes nothing. As the first row it would leave the blend values unset.
    const ModeRow rows[] = {
        {Mode::Cutout, 1, 0, 1, true, false, false, 2450},
        {Mode::Fade, 5, 10, 0, false, true, false, 3000},
        {Mode::Transparent, 1, 10, 0, false, false, true, 3000},
        {Mode::Opaque, 1, 0, 1, false, false, false, -1},
    };
    auto material = std::make_shared<Material>("Grass", "Standard", 2000);
    // Set before AddMaterial, which records the colour at that moment and leaves out materials
    // without one.
    material->SetColor("_Color", {0.2f, 0.8f, 0.3f, 0.9f});
    SetStandardRenderingMode modes;
    modes.AddMaterial(material);
    for (const ModeRow& r : rows)
    {
        material->SetColor("_Color", {1.0f, 0.0f, 0.0f, 0.1f});  // a colour changed behind its back
        modes.SetRenderingMode(r.mode);
        EXPECT_EQ(material->GetInt("_SrcBlend"), r.src) << static_cast<int>(r.mode);
        EXPECT_EQ(material->GetInt("_DstBlend"), r.dst) << static_cast<int>(r.mode);
        EXPECT_EQ(material->GetInt("_ZWrite"), r.zwrite) << static_cast<int>(r.mode);
        EXPECT_EQ(material->IsKeywordEnabled("_ALPHATEST_ON"), r.test);
        EXPECT_EQ(material->IsKeywordEnabled("_ALPHABLEND_ON"), r.blend);
        EXPECT_EQ(material->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), r.premultiply);
        EXPECT_EQ(material->RenderQueue(), r.queue);
        // Fade and opaque put the recorded colour back, so alpha returns to 0.9. Cutout and
        // transparent leave the 0.1 written at the top of the loop.
        const bool restores = r.mode == Mode::Fade || r.mode == Mode::Opaque;
        EXPECT_EQ(material->GetColor("_Color")->a, restores ? 0.9f : 0.1f) << static_cast<int>(r.mode);
        EXPECT_EQ(modes.currentMode, r.mode);
    }
}

TEST(StandardRenderingMode, TheCurrentModeAgainChangesNothingAndResetKeepsTheMode)
{
    auto material = std::make_shared<Material>("Grass", "Standard", 2000);
    material->SetColor("_Color", {1.0f, 1.0f, 1.0f, 1.0f});
    auto plain = std::make_shared<Material>("NoColour", "Standard", 2000);
    SetStandardRenderingMode modes;
    modes.AddMaterial(material);
    modes.AddMaterial(plain);  // without "_Color": left out
    EXPECT_EQ(modes.materials.size(), 1u);

    modes.SetRenderingMode(true);  // opaque on a new component: the authored states stay
    EXPECT_FALSE(material->GetInt("_SrcBlend").has_value());
    EXPECT_EQ(material->RenderQueue(), 2000);

    modes.SetRenderingMode(false);  // fade
    EXPECT_EQ(material->RenderQueue(), 3000);
    // A marker value: if setting fade again rewrote the material, the queue would be back at 3000.
    material->SetRenderQueue(1234);
    modes.SetRenderingMode(Mode::Fade);
    EXPECT_EQ(material->RenderQueue(), 1234);

    // Drops the materials and their recorded colours together but leaves the mode at fade, so
    // asking for fade next would still count as no change.
    modes.Reset();
    EXPECT_TRUE(modes.materials.empty());
    EXPECT_TRUE(modes._color.empty());
    EXPECT_EQ(modes.currentMode, Mode::Fade);
    modes.SetRenderingMode(static_cast<Mode>(9));  // no row: nothing written, but the mode is taken
    EXPECT_EQ(static_cast<int>(modes.currentMode), 9);
}

TEST(StandardRenderingMode, ARendererIsRecordedThroughItsOwnCopiesSoSharersKeepTheirState)
{
    dm::engine::scene::World world;
    auto& object = world.CreateGameObject({.name = "Grass"});
    auto& renderer = object.AddComponent<dm::engine::render::SpriteRenderer>();
    auto shared = std::make_shared<Material>("Leaves", "Standard", 2000);
    // Without a "_Color" the copy would be left out and the materials list would stay empty.
    shared->SetColor("_Color", {1.0f, 1.0f, 1.0f, 1.0f});
    renderer.SetSharedMaterial(shared);
    auto& modes = object.AddComponent<SetStandardRenderingMode>();
    // Records the renderer's own clone instead of the shared material. Fade therefore moves the
    // clone's queue to 3000, while other users of the shared one keep 2000.
    modes.AddMeshRenderer(renderer);
    modes.SetRenderingMode(Mode::Fade);
    ASSERT_EQ(modes.materials.size(), 1u);
    EXPECT_TRUE(ShaderTool::IsCloneMaterial(*modes.materials[0]));
    EXPECT_EQ(modes.materials[0]->RenderQueue(), 3000);
    EXPECT_EQ(shared->RenderQueue(), 2000);
}

}  // namespace
}  // namespace battle_view_test
