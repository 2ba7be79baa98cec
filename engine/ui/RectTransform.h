#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

#include <array>

namespace dm::engine::ui
{

using render::Color;
using render::Rect;
using render::Vector2;
using render::Vector3;

/// The 2D layout of a UI object inside its parent's rect. It rides on the object's Transform: layout
/// writes the local position (the pivot's place relative to the parent's pivot), so world maths stays
/// the Transform's. A parent without a RectTransform counts as a zero-size rect at its origin.
class RectTransform : public scene::Component
{
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};

    /// Lower-left corner relative to the lower-left anchor; setting it keeps the upper-right one.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);
    /// Size along one axis (0 x, 1 y) keeping the anchors; sizeDelta takes what the anchors do not give.
    void SetSizeWithCurrentAnchors(int axis, float size);
    void SetAnchors(Vector2 min, Vector2 max)
    {
        anchorMin = min;
        anchorMax = max;
    }
    /// Stretches over the whole parent.
    void Stretch();

    /// The rect in its own space (the pivot at the origin), as the last layout left it.
    Rect GetRect() const;
    /// Works out the rect from the parent's and writes the local position; children are not touched.
    void Layout();
    /// Canvas / world corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// The world corners' bounding rect in the x-y plane.
    Rect WorldRect() const;
    /// Whether a world point in the x-y plane falls inside the rect.
    bool ContainsWorldPoint(Vector2 world) const;

    /// The parent's RectTransform, or null.
    RectTransform* ParentRect() const;

private:
    Vector2 size_{100.0f, 100.0f};
};

}  // namespace dm::engine::ui
