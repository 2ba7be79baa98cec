#pragma once

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Quillmere::UI::TipPlacement
{

/// World units per `canvas` unit: the canvas may be scaled to the screen.
inline float Scale(const dm::engine::ui::RectTransform& canvas)
{
    const auto c = canvas.GetWorldCorners();
    const float worldWidth = c[2].x - c[0].x;
    const float width = canvas.GetRect().width;
    return width > 0.0f && worldWidth > 0.0f ? worldWidth / width : 1.0f;
}

/// A point of `target` (`at` 0..1 across and up its rectangle) in `canvas` units from the canvas
/// centre, x right and y up.
inline dm::engine::scene::Vector2 InCanvas(const dm::engine::ui::RectTransform& canvas,
                                           const dm::engine::ui::RectTransform& target,
                                           dm::engine::scene::Vector2 at)
{
    const auto c = canvas.GetWorldCorners();
    const auto t = target.GetWorldCorners();
    const float scale = Scale(canvas);
    const float x = t[0].x + at.x * (t[2].x - t[0].x) - (c[0].x + c[2].x) / 2.0f;
    const float y = t[0].y + at.y * (t[2].y - t[0].y) - (c[0].y + c[2].y) / 2.0f;
    return {x / scale, y / scale};
}

/// The panel top beside a target at canvas height `b`: above it for a target in the upper half, else
/// raised by the panel; then kept on a canvas of height `screen`.
inline float PanelTop(float b, float h, float screen, float arrowOffset)
{
    float y = b >= 0.0f ? b + arrowOffset : b + h - arrowOffset;
    y = std::min(y, screen / 2.0f);
    return std::max(y, h - screen / 2.0f);
}

}  // namespace Quillmere::UI::TipPlacement
