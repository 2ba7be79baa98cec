#pragma once

#include "engine/render/RenderTypes.h"

namespace Quillmere::UI
{

/// Where an off-screen pointer sits on the screen's edge and where it turns.
struct PointerPlacement
{
    /// False while the target is on screen (or pointers are off): the pointer is transparent.
    bool shown = false;
    /// Anchored position in a canvas whose pointer root is centred.
    dm::engine::render::Vector2 anchored{};
    /// Degrees about the screen's forward axis from up to the target (counter-clockwise positive).
    float angle = 0.0f;
};

/// Edge viewport margin of a pointer.
inline constexpr float kPointerMargin = 0.03f;
/// Opacity per pixel a player lies beyond the screen's edge.
inline constexpr float kPointerAlphaPerPixel = 0.07f;

/// The pointer to a target at viewport point `viewport` (0..1 on screen; the bounds count as off),
/// in a canvas of `canvas` units, turning from the pointer's screen point towards the target's.
PointerPlacement PlacePointer(dm::engine::render::Vector2 viewport, dm::engine::render::Vector2 canvas,
                              dm::engine::render::Vector2 targetScreen,
                              dm::engine::render::Vector2 pointerScreen);
/// The pointer to the target at `viewport` after PlacePointer, from its anchored position in a canvas of
/// `canvas` units laid out around the screen's centre (`screen` pixels).
PointerPlacement PlacePointer(dm::engine::render::Vector2 viewport, dm::engine::render::Vector2 canvas,
                              dm::engine::render::Vector2 screen);
/// A player pointer's opacity: grows with how far beyond the screen's edge (`screen` pixels) the player
/// is, opaque from about 14 pixels on.
float PlayerPointerAlpha(dm::engine::render::Vector2 targetScreen, dm::engine::render::Vector2 screen);

}  // namespace Quillmere::UI
