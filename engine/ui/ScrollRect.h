#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace dm::engine::ui
{

/// Scrolls `content` inside `viewport` (its own rect when unset) by dragging, clamped so the content
/// never leaves a gap. The content is expected anchored and pivoted at its top-left: position y 0 is the
/// top, growing as it scrolls down; x 0 is the left edge, falling as it scrolls right.
class ScrollRect : public scene::Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler
{
public:
    scene::Ref<RectTransform> content;
    scene::Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    Listeners<Vector2> onValueChanged;

    /// How far the content can move on each axis (never negative).
    Vector2 ScrollRange() const;
    /// 0..1 on each axis: x 0 left, y 1 top (as scrolled).
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    /// Sets the content position, clamped.
    void SetContentPosition(Vector2 anchored);
    RectTransform* ViewRect() const;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    bool IsDragging() const { return dragging_; }

private:
    bool dragging_ = false;
};

}  // namespace dm::engine::ui
