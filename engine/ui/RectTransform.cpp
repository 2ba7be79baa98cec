/*
 * Computes a UI rect from anchors, pivot, anchored position and size delta, and hands the
 * resulting position to the object's Transform. Layout reads the parent's cached size, so parents
 * have to be laid out before their children. It leaves the new size in size_, which GetRect and
 * the world-space queries read; direct edits to the public fields therefore show there only after
 * the next Layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace dm::engine::ui
{

namespace
{

Rect ParentRectOf(const RectTransform& rt)
{
    const RectTransform* parent = rt.ParentRect();
    return parent != nullptr ? parent->GetRect() : Rect{};
}

}  // namespace

RectTransform* RectTransform::ParentRect() const
{
    scene::Transform* p = GetTransform().Parent();
    return p != nullptr ? p->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::OffsetMin() const
{
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::OffsetMax() const
{
    return {anchoredPosition.x + sizeDelta.x * (1.0f - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1.0f - pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 v)
{
    // Taken before sizeDelta changes, because OffsetMax is derived from it; reading it later would
    // move the corner that has to stay put.
    Vector2 max = OffsetMax();
    sizeDelta = {max.x - v.x, max.y - v.y};
    anchoredPosition = {v.x + sizeDelta.x * pivot.x, v.y + sizeDelta.y * pivot.y};
}

void RectTransform::SetOffsetMax(Vector2 v)
{
    Vector2 min = OffsetMin();
    sizeDelta = {v.x - min.x, v.y - min.y};
    anchoredPosition = {min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size)
{
    Rect parent = ParentRectOf(*this);
    if (axis == 0)
    {
        // With anchors 0 and 1 on a 400 wide parent, a size of 300 stores -100.
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parent.width;
    }
    else
    {
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parent.height;
    }
    // Updated at once so GetRect gives the new size before the next Layout; the local position
    // waits for that Layout.
    size_ = axis == 0 ? Vector2{size, size_.y} : Vector2{size_.x, size};
}

void RectTransform::Stretch()
{
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {};
    sizeDelta = {};
}

Rect RectTransform::GetRect() const
{
    return {-pivot.x * size_.x, -pivot.y * size_.y, size_.x, size_.y};
}

void RectTransform::Layout()
{
    Rect parent = ParentRectOf(*this);
    // A parent 400 wide with pivot 0.5 starts at x -200; anchors 0 and 1 give -200 and 200, and a
    // sizeDelta of -100 leaves a width of 300.
    Vector2 amin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vector2 amax{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    size_ = {amax.x - amin.x + sizeDelta.x, amax.y - amin.y + sizeDelta.y};
    // The pivot sits at the anchors' point picked by the pivot, moved by the anchored position.
    Vector2 ref{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
    Vector3 p = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, p.z});
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const
{
    Rect r = GetRect();
    const auto& t = GetTransform();
    return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.YMax(), 0.0f}),
            t.TransformPoint({r.XMax(), r.YMax(), 0.0f}), t.TransformPoint({r.XMax(), r.y, 0.0f})};
}

Rect RectTransform::WorldRect() const
{
    auto c = GetWorldCorners();
    float x0 = c[0].x;
    float x1 = c[0].x;
    float y0 = c[0].y;
    float y1 = c[0].y;
    for (const auto& v : c)
    {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const
{
    // Testing in local space keeps the answer exact for a rotated rect, whose WorldRect box also
    // covers area outside it.
    Vector3 local = GetTransform().InverseTransformPoint({world.x, world.y, GetTransform().Position().z});
    return GetRect().Contains({local.x, local.y});
}

}  // namespace dm::engine::ui
