/*
 * Small per-frame components that adjust a model part's transform or sprite. StateSprite resolves
 * its animator and starting sprite once in Start, then picks a sprite by state name every late
 * update. KeepUpright and Spinner hold no runtime state and work straight on their transform.
 */
#include "battle/view/model/ModelParts.h"

#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace GamePlay
{

void KeepUpright::LateUpdate()
{
    GetTransform().SetRotation({});
}

void StateSprite::Start()
{
    animator_ = GetGameObject().GetComponentInParent<dm::engine::render::Animator>(true);
    if (auto* r = GetGameObject().GetComponent<dm::engine::render::SpriteRenderer>())
    {
        first_ = r->sprite;
    }
    started_ = true;
}

void StateSprite::LateUpdate()
{
    auto* r = GetGameObject().GetComponent<dm::engine::render::SpriteRenderer>();
    const dm::engine::render::Animator* a = animator_.Get();
    if (!started_ || r == nullptr || a == nullptr)
    {
        return;
    }
    // An unlisted state and a listed one with a null sprite both fall back to the starting sprite.
    const auto it = sprites.find(a->CurrentState());
    r->sprite = it != sprites.end() && it->second ? it->second : first_;
}

void Spinner::Update()
{
    const auto* a = GetGameObject().GetComponent<dm::engine::render::Animator>();
    if (a == nullptr)
    {
        return;
    }
    auto& t = GetTransform();
    // Scaled by frame time: SpinSpeed 0.5 at 360 degrees per turn over 0.02 s gives 3.6 degrees,
    // taken off z below.
    const float turn = a->GetFloat("SpinSpeed") * degreesPerTurn * GetWorld().Time().deltaTime;
    auto e = t.LocalEulerAngles();
    t.SetLocalEulerAngles({e.x, e.y, e.z - turn});
}

}  // namespace GamePlay
