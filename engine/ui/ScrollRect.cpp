/*
 * Moves a content rect within a view rect, by dragging or by call. Both ways end in
 * SetContentPosition, which clamps, lays out the content and then tells the listeners. The allowed
 * range comes from the last laid-out sizes of both rects, so resized content needs its Layout
 * before it is positioned.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace dm::engine::ui
{

RectTransform* ScrollRect::ViewRect() const
{
    if (RectTransform* v = viewport.Get())
    {
        return v;
    }
    return GetGameObject().GetComponent<RectTransform>();
}

Vector2 ScrollRect::ScrollRange() const
{
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    if (c == nullptr || v == nullptr)
    {
        return {};
    }
    Rect cr = c->GetRect();
    Rect vr = v->GetRect();
    return {std::max(0.0f, cr.width - vr.width), std::max(0.0f, cr.height - vr.height)};
}

Vector2 ScrollRect::NormalizedPosition() const
{
    RectTransform* c = content.Get();
    Vector2 range = ScrollRange();
    if (c == nullptr)
    {
        return {0.0f, 1.0f};
    }
    float x = range.x > 0.0f ? -c->anchoredPosition.x / range.x : 0.0f;
    // Content 1000 high in a 300 high view has range 700, so position 175 gives 0.75; with nothing
    // to scroll it reads as the top.
    float y = range.y > 0.0f ? 1.0f - c->anchoredPosition.y / range.y : 1.0f;
    return {x, y};
}

void ScrollRect::SetNormalizedPosition(Vector2 p)
{
    Vector2 range = ScrollRange();
    SetContentPosition({-p.x * range.x, (1.0f - p.y) * range.y});
}

void ScrollRect::SetContentPosition(Vector2 anchored)
{
    RectTransform* c = content.Get();
    if (c == nullptr)
    {
        return;
    }
    Vector2 range = ScrollRange();
    Vector2 next = c->anchoredPosition;
    if (horizontal)
    {
        next.x = std::clamp(anchored.x, -range.x, 0.0f);
    }
    if (vertical)
    {
        next.y = std::clamp(anchored.y, 0.0f, range.y);
    }
    // An unchanged position stops here, so repeated calls neither lay out again nor invoke the
    // listeners.
    if (!(next == c->anchoredPosition))
    {
        c->anchoredPosition = next;
        c->Layout();
        onValueChanged.Invoke(NormalizedPosition());
    }
}

void ScrollRect::OnBeginDrag(PointerEventData&)
{
    // Decided once per drag: one begun while disabled is ignored until the next begins.
    dragging_ = IsActiveAndEnabled();
}

void ScrollRect::OnDrag(PointerEventData& e)
{
    RectTransform* c = content.Get();
    if (!dragging_ || c == nullptr)
    {
        return;
    }
    // Screen pixels to content units through the content's world scale.
    Vector3 scale = c->GetTransform().LossyScale();
    // A zero scale cannot be divided by, so the pixel delta is then used as it is.
    float sx = scale.x != 0.0f ? scale.x : 1.0f;
    float sy = scale.y != 0.0f ? scale.y : 1.0f;
    SetContentPosition({c->anchoredPosition.x + e.delta.x / sx, c->anchoredPosition.y + e.delta.y / sy});
}

void ScrollRect::OnEndDrag(PointerEventData&)
{
    dragging_ = false;
}

}  // namespace dm::engine::ui
