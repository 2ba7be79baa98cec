/*
 * Forwards pointer events to optional std::function members; the press position saved by
 * OnPointerDown is what OnPointerClick measures against.
 */
#include "ui/system/EventTriggerListener.h"

#include "engine/scene/GameObject.h"

namespace Quillmere::UI
{

EventTriggerListener& EventTriggerListener::Get(dm::engine::scene::GameObject& go)
{
    return go.GetOrAddComponent<EventTriggerListener>();
}

void EventTriggerListener::OnPointerDown(dm::engine::ui::PointerEventData& e)
{
    pdownpos = {e.position.x, e.position.y};
    // Called through a local copy, so a handler may replace or clear onDown while it runs.
    if (auto down = onDown)
    {
        down(GetGameObject(), e);
    }
}

void EventTriggerListener::OnPointerClick(dm::engine::ui::PointerEventData& e)
{
    const float dx = e.position.x - pdownpos.x;
    const float dy = e.position.y - pdownpos.y;
    // Squared distances avoid a square root, and the limit itself is excluded: a move of (24, 32)
    // gives 576 + 1024 = 1600, which is not below 40 × 40, so no click.
    if (onClick && dx * dx + dy * dy < CLICK_SAFE_DIS * CLICK_SAFE_DIS)
    {
        auto click = onClick;
        click(GetGameObject());
    }
}

void EventTriggerListener::OnPointerUp(dm::engine::ui::PointerEventData& /*e*/)
{
    if (auto up = onUp)
    {
        up(GetGameObject());
    }
}

void EventTriggerListener::OnPointerEnter(dm::engine::ui::PointerEventData& /*e*/)
{
    if (auto enter = onEnter)
    {
        enter(GetGameObject());
    }
}

void EventTriggerListener::OnPointerExit(dm::engine::ui::PointerEventData& /*e*/)
{
    if (auto exit = onExit)
    {
        exit(GetGameObject());
    }
}

}  // namespace Quillmere::UI
