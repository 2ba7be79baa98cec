/*
 * Gates pointer events by whether the control may be used, and passes the accepted ones to the
 * overridable OnPress, OnRelease, OnExit and OnClick.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace dm::engine::ui
{

bool Selectable::IsInteractable() const
{
    if (!interactable || !IsActiveAndEnabled())
    {
        return false;
    }
    // Starts at the control's own object; a group with ignoreParentGroups still applies its own
    // flag before ending the walk.
    for (const scene::Transform* t = &GetTransform(); t != nullptr; t = t->Parent())
    {
        const auto* group = t->GetGameObject().GetComponent<CanvasGroup>();
        if (group != nullptr)
        {
            if (!group->interactable)
            {
                return false;
            }
            if (group->ignoreParentGroups)
            {
                break;
            }
        }
    }
    return true;
}

void Selectable::OnPointerDown(PointerEventData& e)
{
    if (!IsInteractable())
    {
        return;
    }
    pressed_ = true;
    OnPress(e);
}

void Selectable::OnPointerUp(PointerEventData& e)
{
    // Checks the press, not interactability, so a control disabled while held still gets its
    // release.
    if (!pressed_)
    {
        return;
    }
    pressed_ = false;
    OnRelease(e);
}

void Selectable::OnPointerEnter(PointerEventData&) {}

void Selectable::OnPointerExit(PointerEventData& e)
{
    if (IsInteractable())
    {
        OnExit(e);
    }
}

void Button::OnPointerClick(PointerEventData& e)
{
    if (IsInteractable())
    {
        OnClick(e);
    }
}

}  // namespace dm::engine::ui
