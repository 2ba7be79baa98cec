#include "battle/view/model/ModelBase.h"

#include "engine/scene/GameObject.h"

namespace GamePlay
{

using dm::engine::render::Animator;
using dm::engine::render::Renderer;
using dm::engine::scene::Transform;

void SetLayerRecursively(dm::engine::scene::GameObject& go, int layer)
{
    go.SetLayer(layer);
    for (Transform* child : go.GetTransform().Children())
    {
        SetLayerRecursively(child->GetGameObject(), layer);
    }
}

Transform* ModelBase::mTransform()
{
    if (!transform_)
    {
        transform_ = &GetGameObject();
    }
    return &transform_->GetTransform();
}

void ModelBase::IsVisible(bool value)
{
    if (value == _isVisibale)
    {
        return;
    }
    for (const auto& r : visibleBits)
    {
        if (Renderer* renderer = r.Get())
        {
            renderer->SetEnabled(value);
        }
    }
    _isVisibale = value;
}

void ModelBase::IsSemiTransparent(bool value)
{
    if (value == _isSemiTransparent)
    {
        return;
    }
    TransformRenderer(value ? RendererType::Transparent : RendererType::Normal);
    _isSemiTransparent = value;
}

void ModelBase::InitModel()
{
    visibleBits.clear();
    for (Renderer* r : mTransform()->GetGameObject().GetComponentsInChildren<Renderer>(true))
    {
        visibleBits.emplace_back(r);
    }
    anim_ = mTransform()->GetGameObject().GetComponentInChildren<Animator>(true);
    Animator* animator = anim_.Get();
    if (animator == nullptr)
    {
        return;
    }
    animator->updateMode = dm::engine::render::AnimatorUpdateMode::Normal;
    anim_params.clear();
    for (const auto& p : animator->parameters())
    {
        anim_params.emplace(p.name, p);
    }
    paramsBuilt = true;
}

Transform* ModelBase::GetJointPoint(JointDefine)
{
    if (Animator* animator = anim_.Get())
    {
        return &animator->GetTransform();
    }
    return mTransform();
}

void ModelBase::TransformRenderer(RendererType type)
{
    if (rendererMaterial.empty() || type == currentRanderer)
    {
        return;
    }
    currentRanderer = type;
    EachMaterialRenderer(
        [type](TransformMaterial& entry, Renderer& renderer)
        {
            const std::optional<TransformMaterial::Materials>* list = nullptr;
            switch (type)
            {
                case RendererType::Normal:
                    list = &entry.normal;
                    break;
                case RendererType::Transparent:
                    list = &entry.transparent;
                    break;
                case RendererType::Doppelganger:
                    list = &entry.doppelganger;
                    break;
            }
            if (list != nullptr && list->has_value())
            {
                renderer.SetSharedMaterials(**list);
            }
        });
}

void ModelBase::Blink(float value)
{
    if (currentRanderer == RendererType::Transparent || rendererMaterial.empty())
    {
        return;
    }
    EachMaterialRenderer(
        [value](TransformMaterial&, Renderer& renderer)
        {
            for (const auto& m : renderer.Materials())
            {
                if (!m)
                {
                    continue;
                }
                if (m->HasProperty("_isHit"))
                {
                    m->SetFloat("_isHit", value);
                }
                else if (m->HasProperty("_isHit1"))
                {
                    m->SetFloat("_isHit1", value);
                }
            }
        });
}

void ModelBase::CastShadows(dm::engine::render::ShadowCastingMode mode)
{
    for (const auto& r : visibleBits)
    {
        if (Renderer* renderer = r.Get())
        {
            renderer->shadowCastingMode = mode;
        }
    }
}

void ModelBase::SetPropertyBlock(const dm::engine::render::MaterialPropertyBlock& block)
{
    for (const auto& r : visibleBits)
    {
        if (Renderer* renderer = r.Get())
        {
            renderer->SetPropertyBlock(block);
        }
    }
}

void ModelBase::ResetTrigger(std::string_view name)
{
    if (Animator* a = anim_.Get())
    {
        a->ResetTrigger(name);
    }
}

void ModelBase::SetTrigger(std::string_view name)
{
    if (Animator* a = anim_.Get())
    {
        a->SetTrigger(name);
    }
}

void ModelBase::SetFloat(std::string_view name, float value)
{
    if (Animator* a = anim_.Get())
    {
        a->SetFloat(name, value);
    }
}

void ModelBase::SetBool(std::string_view name, bool value)
{
    if (Animator* a = anim_.Get())
    {
        a->SetBool(name, value);
    }
}

void ModelBase::SetInteger(std::string_view name, std::int32_t value)
{
    if (Animator* a = anim_.Get())
    {
        a->SetInteger(name, value);
    }
}

void ModelBase::PasueAnim(bool pause)
{
    if (Animator* a = anim_.Get())
    {
        a->speed = pause ? 0.0f : 1.0f;
    }
}

bool ModelBase::HasParam(std::string_view name, std::int32_t type) const
{
    if (!paramsBuilt || !anim_)
    {
        return false;
    }
    const auto it = anim_params.find(name);
    return it != anim_params.end() && static_cast<std::int32_t>(it->second.type) == type;
}

float ModelBase::GetAnimClipLengthByName(std::string_view name) const
{
    const Animator* a = anim_.Get();
    if (a == nullptr || !a->Controller())
    {
        return 0.0f;
    }
    const auto* clip = a->Controller()->FindClip(name);
    return clip != nullptr ? clip->length : 0.0f;
}

}  // namespace GamePlay
