/*
 * Places a marker on the screen's edge for a target outside the view, turns it towards the target
 * and fades a player's marker by distance. The three-argument PlacePointer derives both screen
 * points from the viewport point and hands them to the four-argument one, which decides
 * visibility, position and angle. Nothing is kept between calls.
 */
#include "battle/hud/pointers/PointerPlacement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quillmere::UI
{

using dm::engine::render::Vector2;

PointerPlacement PlacePointer(Vector2 viewport, Vector2 canvas, Vector2 targetScreen, Vector2 pointerScreen)
{
    PointerPlacement p;
    // A NaN would pass through std::clamp unchanged and reach the position, so non-finite input
    // gives the hidden default.
    if (!std::isfinite(viewport.x) || !std::isfinite(viewport.y))
    {
        return p;
    }
    if (viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f)
    {
        return p;
    }
    const float cx = std::clamp(viewport.x, kPointerMargin, 1.0f - kPointerMargin);
    const float cy = std::clamp(viewport.y, kPointerMargin, 1.0f - kPointerMargin);
    p.shown = true;
    // Shifts the origin from the corner to the centre: viewport (1.2, 0.5) in a 1000 by 500 canvas
    // clamps to (0.97, 0.5) and gives (470, 0).
    p.anchored = {cx * canvas.x - canvas.x * 0.5f, cy * canvas.y - canvas.y * 0.5f};
    const float dx = targetScreen.x - pointerScreen.x;
    const float dy = targetScreen.y - pointerScreen.y;
    // With target and pointer on the same point there is no direction, so the angle stays 0.
    if (dx != 0.0f || dy != 0.0f)
    {
        // Negating dx and passing it first measures from up, counter-clockwise: a target straight
        // right gives -90, straight left 90.
        p.angle = std::atan2(-dx, dy) * 180.0f / std::numbers::pi_v<float>;
    }
    return p;
}

PointerPlacement PlacePointer(Vector2 viewport, Vector2 canvas, Vector2 screen)
{
    const Vector2 target{viewport.x * screen.x, viewport.y * screen.y};
    const float cx = std::clamp(viewport.x, kPointerMargin, 1.0f - kPointerMargin);
    const float cy = std::clamp(viewport.y, kPointerMargin, 1.0f - kPointerMargin);
    return PlacePointer(viewport, canvas, target, Vector2{cx * screen.x, cy * screen.y});
}

// The result is not capped at 1. A target 3 pixels past the right edge and 4 below the bottom is 5
// away, giving 0.35; one exactly on the border gives 0.
float PlayerPointerAlpha(Vector2 targetScreen, Vector2 screen)
{
    const auto over = [](float at, float size) { return at > size ? at - size : (at < 0.0f ? at : 0.0f); };
    const float ox = over(targetScreen.x, screen.x);
    const float oy = over(targetScreen.y, screen.y);
    return std::sqrt(ox * ox + oy * oy) * kPointerAlphaPerPixel;
}

}  // namespace Quillmere::UI
