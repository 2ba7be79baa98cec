/*
 * Checks how outline style, cloud switch, scene environment and graphics quality reach the
 * renderer's materials and settings. The fixture wires one renderer asset and one RenderState
 * together. The tests act on them through PipelineRendererConfig's static setters and
 * SceneEnvironment::Apply, then read the outcome from the materials, the RenderSettings or the
 * frame that RenderCamera returns. The setters have no effect until a config component has
 * started, so StartConfig has to come before any expected change. The AmbientTint tests need no
 * fixture: they hand plain RenderSettings to the tint function and to the battle shaders.
 */
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "battle/view/render/RenderPipeline.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace battle_view_test
{
namespace
{

using dm::engine::platform::LogType;
using dm::engine::render::Material;
using Quillmere::Config::PipelineRendererConfig;
using Quillmere::Tool::CloudShadowPass;
using Quillmere::Tool::CloudShadowVolumeFeature;
using Quillmere::Tool::RendererData;
using Quillmere::Tool::RendererFeature;
using Quillmere::Tool::RenderState;
using Quillmere::Tool::SceneEnvironment;

// A feature the renderer only names (an outline's override material rides on it): it adds no pass.
struct NamedFeature : RendererFeature
{
    void Create() override {}
    void AddRenderPasses(Quillmere::Tool::ScriptableRenderer&) override {}
};

// A renderer asset with two outline features, a cloud feature and one the client does not know.
struct Pipeline : ::testing::Test
{
    dm::engine::scene::World world;
    std::shared_ptr<RendererData> data = std::make_shared<RendererData>();
    std::shared_ptr<Material> outline = std::make_shared<Material>("Outline", "Tank/VertexOutline");
    std::shared_ptr<Material> outlineTransparent =
        std::make_shared<Material>("OutlineT", "Tank/VertexOutline");
    std::shared_ptr<Material> cloud = std::make_shared<Material>("Cloud", "Hidden/Cloud");
    std::shared_ptr<CloudShadowVolumeFeature> clouds = std::make_shared<CloudShadowVolumeFeature>();
    // The state keeps a raw pointer to this object. It is declared before the state, so it is
    // destroyed after it.
    dm::engine::render::RenderSettings settings;
    RenderState state;

    // Builds the asset but starts no config, which lets a test look at the behaviour before and
    // after StartConfig.
    Pipeline()
    {
        const auto feature = [](const char* name, std::shared_ptr<Material> m)
        {
            auto f = std::make_shared<NamedFeature>();
            f->name = name;
            f->overrideMaterial = std::move(m);
            return f;
        };
        clouds->name = "CloudShadow";
        clouds->_cloudMaterial = cloud;
        clouds->Create();
        // The outline features stand first and last, and "Other" between them has an override
        // material too. A lookup that took features by position, or took every override material,
        // would not end with the two outlines the width test expects.
        data->rendererFeatures = {feature("OutLine", outline),
                                  feature("Other", std::make_shared<Material>("X", "Y")), clouds,
                                  feature("OutLineTransparent", outlineTransparent)};
        state.settings = &settings;
    }
    // Puts a config component into the world and starts it. The fields are filled in before
    // RunStarts, so the component already has its asset, width and state when it starts.
    void StartConfig(float width = 6.0f)
    {
        auto& config = world.CreateGameObject({.name = "Pipeline"}).AddComponent<PipelineRendererConfig>();
        config.rendererData = data;
        config.outlineWidth = width;
        config.state = &state;
        world.RunStarts();
    }
};

// The width written is the config's width times the style's scale: 6.0 × 0.6 = 3.6 for the battle,
// 6.0 × 1.0 = 6.0 for the hall. The scale applies to the configured width and not to the last
// result, otherwise the hall would stay at 3.6.
TEST_F(Pipeline, TheOutlineWidthFollowsTheStyleOnlyOnceAConfigHasStarted)
{
    PipelineRendererConfig::SetOutlineSizeScale(state, 0.6f);  // before any config: no effect
    // No value at all, rather than a default one, shows that the early call never wrote to the
    // material.
    EXPECT_FALSE(outline->GetFloat("_outlinew").has_value());
    StartConfig();
    PipelineRendererConfig::SetOutlineSizeScale(state, 0.6f);  // the battle
    EXPECT_FLOAT_EQ(*outline->GetFloat("_outlinew"), 3.6f);
    EXPECT_FLOAT_EQ(*outlineTransparent->GetFloat("_outlinew"), 3.6f);
    PipelineRendererConfig::SetOutlineSizeScale(state, 1.0f);  // the hall
    EXPECT_FLOAT_EQ(*outline->GetFloat("_outlinew"), 6.0f);
    // Still two after repeated style changes: the list does not grow with each call.
    EXPECT_EQ(state._outlineMats.size(), 2u);
    EXPECT_FLOAT_EQ(state.OutlineWidth(), 6.0f);
    // Another battle's state is untouched by this one's style.
    RenderState other;
    EXPECT_TRUE(other._outlineMats.empty());
    EXPECT_FLOAT_EQ(other.OUTLINE_W, 6.0f);
}

TEST_F(Pipeline, OnlyTheCamera3DGetsTheCloudPassAndTheKeywordFollowsTheSwitch)
{
    auto frame = data->RenderCamera("UICamera");
    EXPECT_TRUE(frame.passes.empty());
    frame = data->RenderCamera("Camera3D");
    ASSERT_EQ(frame.passes.size(), 1u);
    EXPECT_EQ(frame.passes[0]->renderPassEvent, 550);
    EXPECT_EQ(frame.passes[0]->executed, 1);
    EXPECT_TRUE(cloud->IsKeywordEnabled(CloudShadowPass::SCENE_YZ_INVERT));
    // The keyword is brought up to date while a camera renders, so the changed switch shows only
    // after another RenderCamera call.
    clouds->IsRervertYZ = false;
    (void)data->RenderCamera("Camera3D");
    EXPECT_FALSE(cloud->IsKeywordEnabled(CloudShadowPass::SCENE_YZ_INVERT));

    PipelineRendererConfig::SetCloudFeatureEnabled(state, false);  // before any config: nothing
    EXPECT_TRUE(clouds->isActive);
    StartConfig();
    PipelineRendererConfig::SetCloudFeatureEnabled(state, false);
    EXPECT_TRUE(data->RenderCamera("Camera3D").passes.empty());
    // Switched back on so that the missing material alone accounts for the empty frame.
    clouds->isActive = true;
    clouds->_cloudMaterial = nullptr;
    EXPECT_TRUE(data->RenderCamera("Camera3D").passes.empty());
}

struct EnvironmentCase
{
    // The raw mode number, kept as an int so that a row can hold a value that is no known mode.
    int mode;
    bool ambientFlat, ambientTrilight, fogApplied, logs;
};

// Flat and trilight each copy their own colour and go on to the fog. Skybox and custom log an
// error and leave the fog unset. An unknown number such as 2 copies no colour and logs nothing,
// but still gets its fog.
TEST_F(Pipeline, TheEnvironmentAppliesItsAmbientModeAndFogOrLogsAnUnsupportedMode)
{
    const EnvironmentCase cases[] = {
        {SceneEnvironment::kFlat, true, false, true, false},
        {SceneEnvironment::kTrilight, false, true, true, false},
        {SceneEnvironment::kSkybox, false, false, false, true},
        {SceneEnvironment::kCustom, false, false, false, true},
        {2, false, false, true, false},  // no such mode: no ambient colour, the rest goes on
    };
    for (const EnvironmentCase& c : cases)
    {
        // Resets the object in place, so the state's pointer stays valid. Without it the flat
        // row's ambient light of 0.1 would still be there when the trilight row checks that it was
        // not applied.
        settings = {};
        dm::tests::LogCapture log;
        // Registered for every row, including those that log nothing; the count at the end of the
        // loop tells them apart.
        log.Expect(LogType::Error, "AmbientMode");
        SceneEnvironment env;
        env.ambientMode = c.mode;
        env.ambientLight = {0.1f, 0.2f, 0.3f, 1.0f};
        env.ambientSkyColor = {0.9f, 0.8f, 0.7f, 1.0f};
        env.isFog = true;
        env.fogStartDistance = 12.0f;
        env.fogEndDistance = 40.0f;
        env.reflectionIntensity = 0.4f;
        env.Apply(state);
        // Reflection intensity and mode number are written for unsupported modes too, so rejecting
        // a mode does not undo the whole call.
        EXPECT_FLOAT_EQ(settings.reflectionIntensity, 0.4f) << c.mode;
        EXPECT_EQ(settings.ambientModeNumber, c.mode);
        // Exact comparison works here because the colour is either copied unchanged from the same
        // literal or left at its default.
        EXPECT_EQ(settings.ambientLight.r == 0.1f, c.ambientFlat) << c.mode;
        EXPECT_EQ(settings.ambientSkyColor.r == 0.9f, c.ambientTrilight) << c.mode;
        EXPECT_EQ(settings.fog, c.fogApplied) << c.mode;
        EXPECT_EQ(settings.fogEndDistance == 40.0f, c.fogApplied) << c.mode;
        EXPECT_EQ(log.Count(LogType::Error), c.logs ? 1u : 0u) << c.mode;
    }
}

TEST_F(Pipeline, TheQualityTurnsTheVolumeAndTheCloudShadowsOnOnlyForHight)
{
    // The cloud switch does nothing before a config has started, so the cloud checks below depend
    // on this call.
    StartConfig();
    std::optional<Role::GraphicsQualityType> level = Role::GraphicsQualityType::Medium;
    // Captures the level by reference: assigning to it later changes what the state reports
    // without setting the callback again. The callback is valid only while this test body runs.
    state.quality = [&level] { return level; };
    auto& volume = world.CreateGameObject({.name = "Level"}).AddComponent<Quillmere::Tool::Volume>();
    const SceneEnvironment env;
    env.Apply(state, &volume);
    EXPECT_FALSE(volume.Enabled());
    EXPECT_FALSE(clouds->isActive);
    level = Role::GraphicsQualityType::Hight;
    env.Apply(state, &volume);
    EXPECT_TRUE(volume.Enabled());
    EXPECT_TRUE(clouds->isActive);
    EXPECT_TRUE(state.globals.GetColor("_bakeGIColor").has_value());
    // Without a volume nothing is switched.
    level = Role::GraphicsQualityType::Low;
    // The level is Low now, yet the clouds stay on from the Hight step, because this call passes
    // no volume.
    env.Apply(state);
    EXPECT_TRUE(clouds->isActive);
}

// Each channel is the ambient colour over the default grey 0.5, capped at 1: dim blue gives 0.25 /
// 0.5 = 0.5, 0.3 / 0.5 = 0.6 and 1, while white would give 2 and stays at 1. The dark trilight row
// fits the mean of its three colours: red (0.3 + 0.2 + 0.1) / 3 = 0.2, over 0.5 is 0.4.
TEST(AmbientTint, TheAmbientColourTintsAgainstTheDefaultGreyAndNeverBrightens)
{
    using dm::engine::render::AmbientMode;
    using dm::engine::render::Color;
    struct Case
    {
        const char* name;
        // Decides whether a mode is supported: the skybox and custom rows carry AmbientMode::Flat
        // beside it, and their grey of 0.1 would tint to 0.2 if the enum were believed.
        int modeNumber;
        AmbientMode mode;
        // The trilight rows set this to a colour that would give a different tint, so reading it
        // by mistake fails the row.
        Color flat;
        Color sky, equator, ground;
        Color tint;
    } const cases[] = {
        {"flat default grey", 3, AmbientMode::Flat, {0.5f, 0.5f, 0.5f, 1}, {}, {}, {}, {1, 1, 1, 1}},
        {"flat dim blue", 3, AmbientMode::Flat, {0.25f, 0.3f, 0.5f, 1}, {}, {}, {}, {0.5f, 0.6f, 1, 1}},
        {"flat white", 3, AmbientMode::Flat, {1, 1, 1, 1}, {}, {}, {}, {1, 1, 1, 1}},
        {"trilight defaults",
         1,
         AmbientMode::Trilight,
         {0.1f, 0.1f, 0.1f, 1},
         {1, 1, 1, 1},
         {0.5f, 0.5f, 0.5f, 1},
         {0, 0, 0, 1},
         {1, 1, 1, 1}},
        {"trilight dark",
         1,
         AmbientMode::Trilight,
         {1, 1, 1, 1},
         {0.3f, 0.3f, 0.6f, 1},
         {0.2f, 0.2f, 0.3f, 1},
         {0.1f, 0.1f, 0, 1},
         {0.4f, 0.4f, 0.6f, 1}},
        {"skybox is unsupported", 0, AmbientMode::Flat, {0.1f, 0.1f, 0.1f, 1}, {}, {}, {}, {1, 1, 1, 1}},
        {"custom is unsupported", 4, AmbientMode::Flat, {0.1f, 0.1f, 0.1f, 1}, {}, {}, {}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dm::engine::render::RenderSettings s;
        s.ambientModeNumber = c.modeNumber;
        s.ambientMode = c.mode;
        s.ambientLight = c.flat;
        s.ambientSkyColor = c.sky;
        s.ambientEquatorColor = c.equator;
        s.ambientGroundColor = c.ground;
        const Color t = Quillmere::Tool::AmbientTint(s);
        EXPECT_NEAR(t.r, c.tint.r, 1e-5f);
        EXPECT_NEAR(t.g, c.tint.g, 1e-5f);
        EXPECT_NEAR(t.b, c.tint.b, 1e-5f);
        EXPECT_FLOAT_EQ(t.a, 1.0f);
    }
}

TEST(AmbientTint, TheBattleShadersTintOnlyTheLitSpritesAndKeepTheirOpacity)
{
    dm::engine::render::RenderSettings s;
    // Half the default grey, so the tint is 0.5 and a lit vertex goes from 0.8 to 0.4; the
    // particle shader keeps 0.8.
    s.ambientLight = {0.25f, 0.25f, 0.25f, 1.0f};
    const dm::engine::render::ShadeContext context{&s, 100, 100};
    // Both pairs must have the same type for the braced list to deduce, hence the explicit
    // string_view around the literal.
    for (const auto& [shader, expected] : {std::pair{Quillmere::Tool::kLitSpriteShader, 0.4f},
                                           std::pair{std::string_view("Particles/Additive"), 0.8f}})
    {
        dm::engine::render::DrawItem item;
        item.material = std::make_shared<Material>("m", std::string(shader));
        dm::engine::render::Vertex v;
        v.color = {0.8f, 0.8f, 0.8f, 0.6f};
        item.vertices.push_back(v);
        Quillmere::Tool::BattleShaders().Apply(item, context);
        EXPECT_NEAR(item.vertices[0].color.r, expected, 1e-5f) << shader;
        EXPECT_FLOAT_EQ(item.vertices[0].color.a, 0.6f) << shader;
    }
}

}  // namespace
}  // namespace battle_view_test
