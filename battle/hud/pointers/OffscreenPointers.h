#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/RenderTypes.h"

namespace Quillmere::UI
{

/// One off-screen pointer as drawn: where on the screen (pixels from the bottom-left), its turn from up
/// towards the target (degrees, counter-clockwise) and its colour with the fade in alpha.
struct PointerMark
{
    bool shown = false;
    dm::engine::render::Vector2 at{};
    float angle = 0.0f;
    dm::engine::render::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
};

/// The pointer to a target at viewport point `viewport` and screen point `targetScreen` on a screen of
/// `screen` pixels: on the edge (0.03 to 0.97 of the screen), shown only while the target is off screen
/// (the border counts as off); a player's fades in with its distance beyond the edge.
PointerMark MarkFor(dm::engine::render::Vector2 viewport, dm::engine::render::Vector2 targetScreen,
                    dm::engine::render::Vector2 screen, bool player, dm::engine::render::Color colour);

/// The arrow of a mark, drawn on the screen canvas at `order` (under the battle window's canvases).
void DrawPointer(dm::engine::render::DrawList& out, const PointerMark& mark, int order);

/// The off-screen pointers of the drawn battle of the calling thread: one for every living hero and
/// monster out of the battle camera's view, while the battle is playing and not in king of the hill;
/// heroes in their side's colour (red for everyone in a match without teams), monsters in orange.
/// Nothing without the battle's views. Returns how many were drawn.
int DrawOffscreenPointers(dm::engine::render::DrawList& out);

}  // namespace Quillmere::UI
