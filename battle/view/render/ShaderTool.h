#pragma once

#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// A shader as materials name it: its name and whether the renderer builds it in.
struct Shader
{
    std::string name;
};

/// Shader property names and shader names the UI and battle effects share, three lists of shaders
/// registered by kind, and the lookup of a shader by name with a fixed fallback. One per drawn battle
/// (its view services hold it), so battles on different threads share no registry.
class ShaderTool
{
public:
    // The properties, in their fixed order; `_SliderValue` stands for "_Value".
    static constexpr std::array<std::string_view, 32> kPropertyNames = {"_BlendTex",
                                                                        "_Mask0",
                                                                        "_Mask1",
                                                                        "_BlendColorMul",
                                                                        "_StencilRef",
                                                                        "_StencilComp",
                                                                        "_StencilPass",
                                                                        "_StencilZFail",
                                                                        "_ScreenSize",
                                                                        "_Color",
                                                                        "_ColorMul",
                                                                        "_ClipTex0",
                                                                        "_SourceTex",
                                                                        "_MainTex",
                                                                        "_FrustumCornersWS",
                                                                        "_CameraWS",
                                                                        "_DistanceParams",
                                                                        "_RampTexture0",
                                                                        "_RampTexture1",
                                                                        "_DepthTex",
                                                                        "_DistanceFogMultiplier",
                                                                        "_HeightFogMultiplier",
                                                                        "_TintColor",
                                                                        "_Mask",
                                                                        "_BlendColor",
                                                                        "_Saturation",
                                                                        "_LineColor",
                                                                        "_SliderDirection",
                                                                        "_Value",
                                                                        "_UVRect",
                                                                        "_Fill",
                                                                        "Fill"};

    static constexpr std::string_view ImageGrayShader = "UI/UIImageGrayShader";
    static constexpr std::string_view CustomImageShader = "UI/CustomImage";
    static constexpr std::string_view BlendTwoTextureShader = "Hidden/BlendTwoTexture";
    static constexpr std::string_view VertexOutlineShader = "Tank/VertexOutline";
    static constexpr std::string_view BlendColorShader = "Hidden/BlendColor";
    static constexpr std::string_view SaturationShader = "Hidden/Saturation";
    /// What a name found nowhere yields.
    static constexpr std::string_view kFallback = "Mobile/Diffuse";

    /// The renderer's id of a property name (the same name always gives the same id).
    int PropertyToID(std::string_view name);

    /// The registered lists (all common, scene UI, battle common) in that order, then the renderer's
    /// built-in shaders, then "Mobile/Diffuse".
    std::shared_ptr<const Shader> GetShader(std::string_view name);
    /// Appends to the list of kind 0, 1 or 2; other kinds are ignored.
    void addShader(int type, const std::vector<std::shared_ptr<const Shader>>& shaders);
    /// Empties the list of kind 1 or 2; the common list (0) is never emptied.
    void clearShader(int type);
    static bool IsCloneMaterial(const dm::engine::render::Material& material);
    static bool isGPUInstance() { return false; }
    /// One property block shared by every user of this battle.
    dm::engine::render::MaterialPropertyBlock& block() { return block_; }

    /// The renderer's built-in shader of that name, or none.
    std::shared_ptr<const Shader> FindBuiltin(std::string_view name);

private:
    std::array<std::vector<std::shared_ptr<const Shader>>, 3> lists_;  // allComm, sceneUI, battleComm
    std::map<std::string, std::shared_ptr<const Shader>, std::less<>> builtin_;
    std::map<std::string, int, std::less<>> ids_;
    dm::engine::render::MaterialPropertyBlock block_;
};

/// Switches every recorded material of an object between the four blend set-ups of the standard lit
/// material; tall grass turns see-through with it while a hero hides inside.
class SetStandardRenderingMode : public dm::engine::scene::Component
{
public:
    enum class RenderingMode : int
    {
        Opaque = 0,
        Cutout = 1,
        Fade = 2,
        Transparent = 3,
    };

    RenderingMode currentMode = RenderingMode::Opaque;
    std::vector<std::shared_ptr<dm::engine::render::Material>> materials;
    std::vector<dm::engine::render::Color> _color;
    RenderingMode test_Mode = RenderingMode::Opaque;

    /// Only a material with "_Color" is recorded, with that colour.
    void AddMaterial(const std::shared_ptr<dm::engine::render::Material>& material);
    /// The renderer's own copies, so that objects sharing the materials keep theirs.
    void AddMeshRenderer(dm::engine::render::Renderer& renderer);
    void AddMeshRenderers(const std::vector<dm::engine::render::Renderer*>& renderers);
    void Reset();
    void SetRenderingMode(RenderingMode mode);
    void SetRenderingMode(bool visable)
    {
        SetRenderingMode(visable ? RenderingMode::Opaque : RenderingMode::Fade);
    }
    void editorText() { SetRenderingMode(test_Mode); }

    static void setRenderingMode(dm::engine::render::Material& material, dm::engine::render::Color color,
                                 RenderingMode mode);
    static void LerpFadeColor(dm::engine::render::Material& material, dm::engine::render::Color color);
};
