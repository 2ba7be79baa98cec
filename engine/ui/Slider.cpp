/*
 * Holds a value and mirrors it in the anchors of the fill and handle. Pointer input becomes a 0..1
 * fraction of the slider's world rect and, like the setters, ends in Set.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace dm::engine::ui
{

void Slider::Set(float v, bool notify)
{
    // The ends may be given in reverse: with min 10 and max 0, value 2 normalises to 0.8.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    // NaN and both infinities fall back to the lower end.
    v = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
    if (wholeNumbers)
    {
        v = std::round(v);
    }
    bool changed = v != value_;
    value_ = v;
    // The anchors are written even when the value is unchanged, so a newly assigned fill or handle
    // still gets placed.
    float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get())
    {
        fill->anchorMin = {0.0f, fill->anchorMin.y};
        fill->anchorMax = {t, fill->anchorMax.y};
    }
    if (RectTransform* handle = handleRect.Get())
    {
        handle->anchorMin = {t, handle->anchorMin.y};
        handle->anchorMax = {t, handle->anchorMax.y};
    }
    if (changed && notify)
    {
        onValueChanged.Invoke(value_);
    }
}

void Slider::SetValue(float v)
{
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v)
{
    Set(v, false);
}

float Slider::NormalizedValue() const
{
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::FromPointer(render::Vector2 screen)
{
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    // OnDrag arrives without the check OnPointerDown makes, so it is made here.
    if (rt == nullptr || !IsInteractable())
    {
        return;
    }
    Rect r = rt->WorldRect();
    if (r.width > 0.0f)
    {
        SetNormalizedValue(std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f));
    }
}

void Slider::OnPress(PointerEventData& e)
{
    FromPointer(e.position);
}
void Slider::OnDrag(PointerEventData& e)
{
    FromPointer(e.position);
}

}  // namespace dm::engine::ui
