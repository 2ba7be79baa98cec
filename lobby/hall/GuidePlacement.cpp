/*
 * Computes where the guide's tip box and pointing finger go, as plain arithmetic on canvas
 * coordinates with no scene access.
 */
#include "lobby/hall/GuidePlacement.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::UI
{

TipPlacement::Point TipPlacement::Place() const
{
    int p = position;
    if (p == -1)
    {
        // A target exactly on the centre line counts as left.
        p = x <= 0.0f ? 2 : 3;
    }
    Point tip;
    float clamp = tipHeight;
    if (p == 2 || p == 3)
    {
        // Centre distance is the gap plus both half widths: a 100 wide target at x 200 with a 300
        // wide tip on the right gives 20 + 200 = 220, so the tip's centre is at 420.
        const float across = kGap + (w + tipWidth) / 2.0f;
        tip.x = p == 2 ? x - across : x + across;
        const float shift = std::fabs((h - tipHeight) / 2.0f);
        tip.y = alignment == 0 ? y + shift : alignment == 1 ? y - shift : y;
    }
    else if (p == 0 || p == 1)
    {
        const float up = kGap + (h + tipHeight) / 2.0f;
        tip.y = p == 0 ? y + up : y - up;
        const float shift = std::fabs((w - tipWidth) / 2.0f);
        tip.x = alignment == 0 ? x + shift : alignment == 1 ? x - shift : x;
        clamp = h + tipHeight;
    }
    const float low = clamp / 2.0f - screenHeight / 2.0f;
    const float high = screenHeight / 2.0f - clamp / 2.0f;
    // A box taller than the screen sits at its centre rather than past either edge.
    tip.y = low <= high ? std::clamp(tip.y, low, high) : 0.0f;
    return tip;
}

FingerPlacement FingerPlacement::On(float centreX, float centreY, float offsetX, float offsetY)
{
    // Only the scale flips between the halves; the offset is added unchanged on both.
    return {centreX + offsetX, centreY + offsetY, centreX < 0.0f ? 1.0f : -1.0f};
}

}  // namespace Quillmere::UI
