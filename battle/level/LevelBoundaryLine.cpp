/*
 * Turns the corners of the playable bounds into a closed line drawn slightly inside them, and
 * places a glow once Flash has shown it.
 */
#include "battle/level/LevelBoundaryLine.h"

#include "battle/level/LevelServices.h"

namespace GamePlay
{

void LevelBoundaryLine::SetLineCorners(const std::vector<dm::engine::fixmath::FloatVector2>& corners)
{
    if (corners.size() <= 3)
    {
        return;
    }
    const float p = padding;
    auto point = [this](dm::engine::fixmath::FloatVector2 c, float dx, float dy) {
        return dm::engine::scene::Vector3{c.x + dx + zOffset.x, c.y + dy + zOffset.y, zOffset.z};
    };
    // With the default padding and offset, a left bottom corner at (-5, -8) becomes (-4.67, -7.67,
    // -0.25). The first corner is repeated to close the loop.
    linePoints = {point(corners[0], p, p), point(corners[1], p, -p), point(corners[2], -p, -p),
                  point(corners[3], -p, p), point(corners[0], p, p)};
    LevelServices::Current().View().BoundaryLine(corners);
}

void LevelBoundaryLine::SetGlowSize(dm::engine::fixmath::FloatVector2 position,
                                    dm::engine::fixmath::FloatVector2 size)
{
    if (!glowShown)
    {
        return;
    }
    // The height goes into z; y stays at 10.
    glowScale = {size.x - padding, 10.0f, size.y - padding};
    glowPosition = {position.x, position.y, 0.0f};
}

void LevelBoundaryLine::Flash()
{
    isAnimating = true;
    glowShown = true;
}

}  // namespace GamePlay
