#pragma once

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstdint>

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

/// The outermost rectangle above `target`: the canvas of the window it stands in.
inline const dm::engine::ui::RectTransform& TopCanvas(const dm::engine::ui::RectTransform& target)
{
    const dm::engine::ui::RectTransform* top = &target;
    while (top->ParentRect() != nullptr)
    {
        top = top->ParentRect();
    }
    return *top;
}

/// The centre of `target` from the centre of the canvas it stands in, in that canvas's units: every
/// window's canvas covers the same screen, so the point holds in the tip's canvas too, wherever the
/// two canvases stand in the world.
inline dm::engine::scene::Vector2 CentreOnScreen(const dm::engine::ui::RectTransform& target)
{
    const dm::engine::ui::RectTransform* top = &TopCanvas(target);
    const auto world = top->WorldRect();
    const auto local = top->GetRect();
    const float scale = local.width > 0.0f && world.width > 0.0f ? world.width / local.width : 1.0f;
    const auto at = target.WorldRect();
    return {(at.x + at.width / 2.0f - (world.x + world.width / 2.0f)) / scale,
            (at.y + at.height / 2.0f - (world.y + world.height / 2.0f)) / scale};
}

/// A box centre x kept so that a box `boxWidth` wide stays on a canvas `2 * halfCanvas` wide.
inline float KeepInside(float x, float boxWidth, float halfCanvas)
{
    const float limit = std::max(0.0f, halfCanvas - boxWidth / 2.0f);
    return std::clamp(x, -limit, limit);
}

/// The panel top beside a target at canvas height `b`: above it for a target in the upper half, else
/// raised by the panel; then kept on a canvas of height `screen`.
inline float PanelTop(float b, float h, float screen, float arrowOffset)
{
    float y = b >= 0.0f ? b + arrowOffset : b + h - arrowOffset;
    y = std::min(y, screen / 2.0f);
    return std::max(y, h - screen / 2.0f);
}

/// The item tips' box: its head without rows, one counted row, the pointer's width and the distance
/// from the pressed point to the box's near edge.
inline constexpr float BG_TOP_H = 306.0f;
inline constexpr float BG_CELL_H = 42.0f;
inline constexpr float ARROW_W = 90.0f;
inline constexpr float ARROW_OFFSET_H = 120.0f;

/// The estimated box height for `cellCount` counted rows.
inline float Height(std::int32_t cellCount)
{
    return BG_TOP_H + BG_CELL_H * static_cast<float>(cellCount);
}

/// Where a tip box stands beside the pressed point (x, y, from the canvas centre): on the side of the
/// screen's centre, its top as `PanelTop` puts it on a canvas `2 * halfCanvas` high.
inline dm::engine::scene::Vector2 Place(float x, float y, float height, float halfCanvas, float boxWidth)
{
    const float offset = boxWidth / 2.0f + ARROW_W;
    return {x < 0.0f ? x + offset : x - offset, PanelTop(y, height, 2.0f * halfCanvas, ARROW_OFFSET_H)};
}

}  // namespace Quillmere::UI::TipPlacement
