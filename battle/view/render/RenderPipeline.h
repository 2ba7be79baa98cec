#pragma once

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/scene/Component.h"

#include "core/util/GameOptions.h"

#include "battle/view/render/ShaderTool.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Tool
{

/// One pass a feature enqueues for a camera, at its point in the pipeline.
class RenderPass
{
public:
    virtual ~RenderPass() = default;
    int renderPassEvent = 0;
    /// How many times the pass ran (the software back end has no GPU command buffers to record).
    int executed = 0;
    virtual void Execute(const std::string& cameraName, bool sceneView) = 0;
};

/// The pipeline's renderer of one camera: the passes the active features enqueued for it.
struct ScriptableRenderer
{
    std::string cameraName;
    bool sceneView = false;  ///< the editor's scene view (never here, but the passes ask)
    std::vector<RenderPass*> passes;
    void EnqueuePass(RenderPass& pass) { passes.push_back(&pass); }
};

/// A named feature of the renderer asset; its settings may carry an override material.
class RendererFeature
{
public:
    virtual ~RendererFeature() = default;
    std::string name;
    bool isActive = true;
    std::shared_ptr<dm::engine::render::Material> overrideMaterial;
    virtual void Create() = 0;
    virtual void AddRenderPasses(ScriptableRenderer& renderer) = 0;
};

/// The renderer asset: its features in list order.
struct RendererData
{
    std::vector<std::shared_ptr<RendererFeature>> rendererFeatures;
    /// The passes of one camera this frame: each active feature adds its own.
    ScriptableRenderer RenderCamera(std::string cameraName) const;
};

class CloudShadowPass : public RenderPass
{
public:
    static constexpr std::string_view COMMAND_BUFF_TAG = "CloudShadowPass";
    static constexpr std::string_view SCENE_YZ_INVERT = "SCENE_YZ_INVERT";
    static constexpr int kBeforePostProcessing = 550;

    std::shared_ptr<dm::engine::render::Material> _blitMaterial;
    std::string _source;

    CloudShadowPass() { renderPassEvent = kBeforePostProcessing; }
    void Setup(std::string source, std::shared_ptr<dm::engine::render::Material> blitMaterial,
               bool IsRervertYZ);
    void Execute(const std::string& cameraName, bool sceneView) override;
};

class CloudShadowVolumeFeature : public RendererFeature
{
public:
    bool IsRervertYZ = true;
    std::shared_ptr<dm::engine::render::Material> _cloudMaterial;
    std::unique_ptr<CloudShadowPass> _cloudPass;

    void Create() override;
    /// Only the camera "Camera3D" gets the pass, and only with a cloud material.
    void AddRenderPasses(ScriptableRenderer& renderer) override;
};

/// The volume component the cloud shadows sit in; it has no parameters.
class CloudShadowVolume
{
public:
    bool active = true;
    bool IsActive() const { return active; }
    bool IsTileCompatible() const { return false; }
};

/// A post-processing volume: on or off.
class Volume : public dm::engine::scene::Component
{
};

/// One drawn battle's rendering state: its shader registry, the values every shader sees, the outline
/// width in force with the outline materials it goes to, the cloud shadow feature, and where the scene
/// environment is applied. Its view services hold it, so battles on different threads share none.
struct RenderState
{
    ShaderTool shaders;
    /// The pipeline's values every shader sees.
    dm::engine::render::ShaderProperties globals;
    /// The settings the scene environment is applied to (the battle camera's); none: nothing is applied.
    dm::engine::render::RenderSettings* settings = nullptr;
    /// The player's graphics quality, when the options record is available.
    std::function<std::optional<Role::GraphicsQualityType>()> quality;
    /// The base outline width in force; the last started pipeline config sets it.
    float OUTLINE_W = 6.0f;
    /// The feature named "CloudShadow".
    RendererFeature* _cloudFeature = nullptr;
    /// The override materials of the outline features; never emptied.
    std::vector<std::shared_ptr<dm::engine::render::Material>> _outlineMats;
    /// The style's scale last set (hall 1.0, battle 0.6).
    float outlineScale = 1.0f;
    /// The width outlines are drawn at: the base width times the style's scale.
    float OutlineWidth() const { return OUTLINE_W * outlineScale; }
};

/// The shader of the battle's lit model sprites (heroes, monsters, discs): the ones the outline pass
/// draws again and the ambient light tints.
inline constexpr std::string_view kLitSpriteShader = "Battle/Sprite";

/// What the scene's ambient light does to a lit draw in the software back end, which has no lights:
/// its colour against the default grey (0.5), so the default leaves a draw as it is and a darker or
/// coloured ambient darkens or colours it (never brightens: clamped to 1). Flat mode takes the ambient
/// colour, trilight the mean of its three; the unsupported modes (skybox, custom) tint nothing.
dm::engine::render::Color AmbientTint(const dm::engine::render::RenderSettings& settings);

/// The built-in shaders with the battle's lit sprite shader, which multiplies by the ambient tint
/// before the fog.
const dm::engine::render::ShaderLibrary& BattleShaders();

/// The scene's reflection, ambient light, fog and baked light colour, applied to a battle's render
/// state; with a volume, the quality switches the volume and the cloud shadows.
struct SceneEnvironment
{
    // The renderer's ambient modes.
    static constexpr int kSkybox = 0;
    static constexpr int kTrilight = 1;
    static constexpr int kFlat = 3;
    static constexpr int kCustom = 4;

    std::string reflectCubeMap;
    float reflectionIntensity = 1.0f;
    int ambientMode = kFlat;
    dm::engine::render::Color ambientLight{0.5f, 0.5f, 0.5f, 1.0f};
    dm::engine::render::Color ambientSkyColor{1.0f, 1.0f, 1.0f, 1.0f};
    dm::engine::render::Color equatorColor{0.5f, 0.5f, 0.5f, 1.0f};
    dm::engine::render::Color groundColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool isFog = false;
    dm::engine::render::Color fogColor{1.0f, 1.0f, 1.0f, 1.0f};
    float fogStartDistance = 1.0f;
    float fogEndDistance = 1.0f;
    dm::engine::render::Color bakeGIColor{0.5f, 0.5f, 0.5f, 1.0f};

    /// What the scene does each time its environment is enabled. An unsupported ambient mode (Skybox,
    /// Custom) is logged and leaves fog, the baked colour and the quality switch alone.
    void Apply(RenderState& state, Volume* volume = nullptr) const;
};

}  // namespace Quillmere::Tool

namespace Quillmere::Config
{

/// The scene's outline width and the features of its renderer asset the client switches.
class PipelineRendererConfig : public dm::engine::scene::Component
{
public:
    std::shared_ptr<Quillmere::Tool::RendererData> rendererData;
    float outlineWidth = 6.0f;
    /// The battle's state it starts into; none: starting changes nothing.
    Quillmere::Tool::RenderState* state = nullptr;

    /// Every outline material gets "_outlinew" = base width x scale (hall 1.0, battle 0.6).
    static void SetOutlineSizeScale(Quillmere::Tool::RenderState& state, float scale);
    /// The cloud shadow feature on or off; nothing before a config has started.
    static void SetCloudFeatureEnabled(Quillmere::Tool::RenderState& state, bool enabled);

protected:
    void Start() override;
};

}  // namespace Quillmere::Config
