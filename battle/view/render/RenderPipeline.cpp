/*
 * Runs the render passes of a camera, tints lit sprites by the ambient light, and applies scene
 * settings to one battle's RenderState. PipelineRendererConfig::Start has to run first: it stores
 * the cloud feature and outline materials that the static setters act on. SceneEnvironment::Apply
 * writes the RenderSettings that AmbientTint later reads while sprites are shaded. Apply can also
 * flip the cloud feature's isActive, which RenderCamera checks before letting a feature enqueue
 * its pass.
 */
#include "battle/view/render/RenderPipeline.h"

#include "core/log/BDebug.h"

#include <algorithm>

namespace Quillmere::Tool
{

// Works in two phases: all active features enqueue first, then the passes run in that same order.
// The returned renderer holds plain pointers to passes the features own, so it must not be used
// after those features are gone.
ScriptableRenderer RendererData::RenderCamera(std::string cameraName) const
{
    ScriptableRenderer renderer;
    renderer.cameraName = std::move(cameraName);
    for (const auto& feature : rendererFeatures)
    {
        if (feature != nullptr && feature->isActive)
        {
            feature->AddRenderPasses(renderer);
        }
    }
    for (RenderPass* pass : renderer.passes)
    {
        pass->Execute(renderer.cameraName, renderer.sceneView);
    }
    return renderer;
}

void CloudShadowPass::Setup(std::string source, std::shared_ptr<dm::engine::render::Material> blitMaterial,
                            bool IsRervertYZ)
{
    _blitMaterial = std::move(blitMaterial);
    _source = std::move(source);
    if (_blitMaterial != nullptr)
    {
        // The material is shared and keeps its keywords between calls, so the false case must
        // disable the keyword explicitly or an earlier enable would stay in force.
        IsRervertYZ ? _blitMaterial->EnableKeyword(SCENE_YZ_INVERT)
                    : _blitMaterial->DisableKeyword(SCENE_YZ_INVERT);
    }
}

void CloudShadowPass::Execute(const std::string&, bool sceneView)
{
    if (sceneView)
    {
        return;
    }
    // The copy through the cloud material and back has nothing to draw into without a GPU target.
    ++executed;
}

void CloudShadowVolumeFeature::Create()
{
    // Replaces any earlier pass, which leaves pointers already enqueued in a renderer dangling;
    // AddRenderPasses therefore calls this only while no pass exists.
    _cloudPass = std::make_unique<CloudShadowPass>();
}

void CloudShadowVolumeFeature::AddRenderPasses(ScriptableRenderer& renderer)
{
    if (_cloudMaterial == nullptr || renderer.cameraName != "Camera3D")
    {
        return;
    }
    if (_cloudPass == nullptr)
    {
        Create();
    }
    // Repeated for each enqueue, so a changed material or IsRervertYZ takes effect on the next
    // rendered camera.
    _cloudPass->Setup("_CameraColorTexture", _cloudMaterial, IsRervertYZ);
    renderer.EnqueuePass(*_cloudPass);
}

dm::engine::render::Color AmbientTint(const dm::engine::render::RenderSettings& settings)
{
    using dm::engine::render::Color;
    // The number has to be tested before the enum: for these two modes Apply stores the number but
    // leaves ambientMode at its previous value.
    if (settings.ambientModeNumber == SceneEnvironment::kSkybox ||
        settings.ambientModeNumber == SceneEnvironment::kCustom)
    {
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
    Color ambient = settings.ambientLight;
    if (settings.ambientMode == dm::engine::render::AmbientMode::Trilight)
    {
        const Color& a = settings.ambientSkyColor;
        const Color& b = settings.ambientEquatorColor;
        const Color& c = settings.ambientGroundColor;
        // With a sky of 1, an equator of 0.5 and a ground of 0 the mean is 0.5, which the doubling
        // below turns into a neutral 1.
        ambient = {(a.r + b.r + c.r) / 3.0f, (a.g + b.g + c.g) / 3.0f, (a.b + b.b + c.b) / 3.0f, 1.0f};
    }
    // Doubling maps the default grey to 1: 0.25 gives 0.5, 0.5 gives 1, and 0.8 gives 1.6, clamped
    // to 1.
    const auto k = [](float v) { return std::clamp(v * 2.0f, 0.0f, 1.0f); };
    return {k(ambient.r), k(ambient.g), k(ambient.b), 1.0f};
}

const dm::engine::render::ShaderLibrary& BattleShaders()
{
    // Built once on first use; C++ makes this initialisation thread-safe, and callers share the
    // one const library.
    static const dm::engine::render::ShaderLibrary library = []
    {
        dm::engine::render::ShaderLibrary shaders;
        shaders.Register(
            std::string(kLitSpriteShader),
            [](dm::engine::render::DrawItem& item, const dm::engine::render::ShadeContext& context)
            {
                if (context.settings == nullptr)
                {
                    return;
                }
                const dm::engine::render::Color tint = AmbientTint(*context.settings);
                for (auto& v : item.vertices)
                {
                    // Alpha is kept, so the ambient light never changes a sprite's transparency.
                    v.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a};
                }
            });
        return shaders;
    }();
    return library;
}

void SceneEnvironment::Apply(RenderState& state, Volume* volume) const
{
    using dm::engine::render::AmbientMode;
    if (state.settings == nullptr)
    {
        return;
    }
    dm::engine::render::RenderSettings& s = *state.settings;
    s.customReflection = reflectCubeMap;
    s.reflectionIntensity = reflectionIntensity;
    // Stored before the switch so that AmbientTint sees the mode even when the switch returns
    // early.
    s.ambientModeNumber = ambientMode;
    switch (ambientMode)
    {
        case kSkybox:
        case kCustom:
            BDebug::LogError("不支持的 AmbientMode.Skybox");
            return;
        case kTrilight:
            s.ambientMode = AmbientMode::Trilight;
            s.ambientSkyColor = ambientSkyColor;
            s.ambientEquatorColor = equatorColor;
            s.ambientGroundColor = groundColor;
            break;
        case kFlat:
            s.ambientMode = AmbientMode::Flat;
            s.ambientLight = ambientLight;
            break;
        // An unknown number, such as 2, keeps the previous ambient mode and colours, but fog and
        // the steps after it still apply.
        default:
            break;
    }
    s.fog = isFog;
    s.fogColor = fogColor;
    s.fogStartDistance = fogStartDistance;
    s.fogEndDistance = fogEndDistance;
    state.globals.SetColor("_bakeGIColor", bakeGIColor);
    // An empty callback counts as an unknown quality, and then the volume and cloud feature stay
    // as they are.
    const auto level = state.quality ? state.quality() : std::nullopt;
    if (volume != nullptr && level.has_value())
    {
        const bool high = *level == Role::GraphicsQualityType::Hight;
        volume->SetEnabled(high);
        Quillmere::Config::PipelineRendererConfig::SetCloudFeatureEnabled(state, high);
    }
}

}  // namespace Quillmere::Tool

namespace Quillmere::Config
{

void PipelineRendererConfig::Start()
{
    if (state == nullptr)
    {
        return;
    }
    // Set before the asset check, so the base width applies even without renderer data.
    state->OUTLINE_W = outlineWidth;
    if (rendererData == nullptr)
    {
        return;
    }
    for (const auto& feature : rendererData->rendererFeatures)
    {
        if (feature == nullptr)
        {
            continue;
        }
        if (feature->name == "CloudShadow")
        {
            // A non-owning pointer: the renderer data must keep the feature alive for as long as
            // the state may use it. If several features match, the last one wins.
            state->_cloudFeature = feature.get();
        }
        else if ((feature->name == "OutLine" || feature->name == "OutLineTransparent") &&
                 feature->overrideMaterial != nullptr)
        {
            state->_outlineMats.push_back(feature->overrideMaterial);
        }
    }
}

void PipelineRendererConfig::SetOutlineSizeScale(Quillmere::Tool::RenderState& state, float scale)
{
    state.outlineScale = scale;
    for (const auto& material : state._outlineMats)
    {
        material->SetFloat("_outlinew", state.OUTLINE_W * scale);
    }
}

void PipelineRendererConfig::SetCloudFeatureEnabled(Quillmere::Tool::RenderState& state, bool enabled)
{
    if (state._cloudFeature != nullptr)
    {
        state._cloudFeature->isActive = enabled;
    }
}

}  // namespace Quillmere::Config
