#pragma once

#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include "battle/view/model/ModelTypes.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{

/// One renderer's material sets; a list that is not there leaves the renderer as it is when its set is
/// applied.
struct TransformMaterial
{
    using Materials = std::vector<std::shared_ptr<dm::engine::render::Material>>;
    dm::engine::scene::Ref<dm::engine::render::Renderer> renderer;
    std::optional<Materials> normal;
    std::optional<Materials> uinormal;
    std::optional<Materials> transparent;
    std::optional<Materials> doppelganger;
};

/// A component with a shader reference; enabling it does nothing.
class XRayReplacement : public dm::engine::scene::Component
{
public:
    std::string XRayShader;

protected:
    void OnEnable() override {}
};

/// The base of every battle model (heroes, monsters, discs, projectiles): its renderers and animator,
/// visibility, material sets, the hit flash, animator forwarding and joints. Sits on the root of a model
/// template that a view loads and owns.
class ModelBase : public dm::engine::scene::Component
{
public:
    /// The model's root transform (its own object unless set).
    dm::engine::scene::Transform* mTransform();
    void mTransform(dm::engine::scene::Transform* t)
    {
        transform_ = t != nullptr ? &t->GetGameObject() : nullptr;
    }

    virtual bool IsVisible() const { return _isVisibale; }
    /// Only a change switches every renderer.
    virtual void IsVisible(bool value);
    virtual bool IsSemiTransparent() const { return _isSemiTransparent; }
    /// Only a change applies the Transparent (true) or Normal (false) set.
    virtual void IsSemiTransparent(bool value);

    /// (Re)collects the renderers (inactive ones too) and the first animator under the model, its update
    /// mode scaled, and its parameters by name.
    virtual void InitModel();
    virtual void Reset() {}
    virtual void SearchPoint() {}
    /// The animator's transform when there is one, else the model's root.
    virtual dm::engine::scene::Transform* GetJointPoint(JointDefine joint);
    /// The hit flash: "_isHit" (else "_isHit1") of every material the sets reach; not while the
    /// Transparent set shows.
    virtual void Blink(float value);
    virtual void ResetTrigger(std::string_view name);
    virtual void SetTrigger(std::string_view name);
    virtual void SetFloat(std::string_view name, float value);
    virtual void SetBool(std::string_view name, bool value);
    virtual void SetInteger(std::string_view name, std::int32_t value);
    /// Playback speed 0 while paused, 1 otherwise.
    virtual void PasueAnim(bool pause);
    /// The parameter map holds `name` with exactly that type (float 1, int 3, bool 4, trigger 9).
    virtual bool HasParam(std::string_view name, std::int32_t type) const;
    /// Seconds of the controller's first clip of that name; 0 when there is none.
    virtual float GetAnimClipLengthByName(std::string_view name) const;

    /// Switches each renderer of `rendererMaterial` to the list of that set; a repeat does nothing.
    void TransformRenderer(RendererType type);
    /// The hero loaders call it with the hero's mode; it changes nothing.
    void TransformRenderer(CharacterMode) {}
    void CastShadows(dm::engine::render::ShadowCastingMode mode);
    void SetPropertyBlock(const dm::engine::render::MaterialPropertyBlock& block);

    dm::engine::render::Animator* anim() const { return anim_.Get(); }

    std::map<std::string, dm::engine::render::AnimatorParameter, std::less<>> anim_params;
    std::vector<dm::engine::scene::Ref<dm::engine::render::Renderer>> visibleBits;
    std::vector<TransformMaterial> rendererMaterial;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> PFXtrans;
    RendererType currentRanderer = RendererType::Normal;
    bool _isVisibale = false;
    bool _isSemiTransparent = false;
    std::int32_t curModeType = -1;
    /// Whether InitModel has built the parameter map.
    bool paramsBuilt = false;

protected:
    /// Renderers the material switch and the flash reach.
    template <class F>
    void EachMaterialRenderer(F&& f);

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> transform_;
    dm::engine::scene::Ref<dm::engine::render::Animator> anim_;
};

template <class F>
void ModelBase::EachMaterialRenderer(F&& f)
{
    for (TransformMaterial& entry : rendererMaterial)
    {
        if (dm::engine::render::Renderer* r = entry.renderer.Get())
        {
            f(entry, *r);
        }
    }
}

/// Moves the object and every descendant to the layer.
void SetLayerRecursively(dm::engine::scene::GameObject& go, int layer);

}  // namespace GamePlay
