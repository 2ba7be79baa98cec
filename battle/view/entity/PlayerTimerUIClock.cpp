/*
 * Draws a clock's fill as the x scale of its sprite, starting it full when first shown in an
 * active hierarchy.
 */
#include "battle/view/entity/PlayerTimerUIClock.h"

#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

void PlayerTimerUIClock::Init()
{
    // isInit stays false here, so a later SetVisible(true) tries again.
    if (!GetGameObject().ActiveInHierarchy())
    {
        return;
    }
    SetFillAmount(1.0f);
    isInit = true;
}

void PlayerTimerUIClock::SetVisible(bool visible)
{
    // Must precede Init, which gives up on an inactive object.
    GetGameObject().SetActive(visible);
    // A clock first shown after its view was reset starts full.
    if (visible && !isInit)
    {
        Init();
    }
}

bool PlayerTimerUIClock::Visible() const
{
    return GetGameObject().ActiveSelf();
}

void PlayerTimerUIClock::SetFillAmount(float fill)
{
    // A fill of 1.5 is stored as 1, even with no sprite to stretch.
    fillAmount = std::clamp(fill, 0.0f, 1.0f);
    if (auto* bar = GetGameObject().GetComponentInChildren<dm::engine::render::SpriteRenderer>(true))
    {
        const dm::engine::scene::Vector3 s = bar->GetTransform().LocalScale();
        bar->GetTransform().SetLocalScale({fillAmount, s.y, s.z});
    }
}
