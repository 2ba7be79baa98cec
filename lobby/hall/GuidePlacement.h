#pragma once

namespace Quillmere::UI
{

/// Where the guide's tip box goes beside its target, in the guide dialog's canvas (origin at its centre,
/// y up). The box goes `kGap` units from the target on the side asked for (or, for position -1, on the
/// side of the screen the target is on), aligned by its middle, its top or its bottom; its y is kept
/// inside the dialog's height, its x is not.
struct TipPlacement
{
    static constexpr float kGap = 20.0f;
    static constexpr float kTextPadding = 60.0f;

    float x = 0.0f;  ///< the target's centre; 0 (and a 0 size) without a target
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float tipWidth = 0.0f;  ///< the tip box's size
    float tipHeight = 0.0f;
    int position = -1;   ///< -1 by the target's side, 0 top, 1 bottom, 2 left, 3 right
    int alignment = -1;  ///< -1 middle, 0 top, 1 bottom
    float screenHeight = 0.0f;

    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
    };
    Point Place() const;
};

/// The finger hint on a target: its centre plus the offset, mirrored on the right half of the screen.
struct FingerPlacement
{
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;

    static FingerPlacement On(float centreX, float centreY, float offsetX, float offsetY);
};

}  // namespace Quillmere::UI
