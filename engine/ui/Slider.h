#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace dm::engine::ui
{

/// A value in [minValue, maxValue] (clamped, rounded when `wholeNumbers`); the fill stretches to it and
/// the handle sits at it. Pressing or dragging over the slider's rect sets it from the pointer.
class Slider : public Selectable, public IDragHandler
{
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    scene::Ref<RectTransform> fillRect;
    scene::Ref<RectTransform> handleRect;
    Listeners<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void OnDrag(PointerEventData& e) override;

protected:
    void OnPress(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    void FromPointer(render::Vector2 screen);
    float value_ = 0.0f;
};

}  // namespace dm::engine::ui
