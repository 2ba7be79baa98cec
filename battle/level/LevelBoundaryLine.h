#pragma once

#include "engine/fixmath/FloatVector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"

#include <vector>

namespace GamePlay
{

/// The playable bounds drawn as a closed line with a glow; the shrinking boundary places and flashes it.
class LevelBoundaryLine : public dm::engine::scene::Component
{
public:
    float padding = 0.33f;
    dm::engine::scene::Vector3 zOffset{0.0f, 0.0f, -0.25f};
    bool isAnimating = false;

    /// The line's points (five: the loop closed), its glow and whether each is shown.
    std::vector<dm::engine::scene::Vector3> linePoints;
    bool lineShown = false;
    bool glowShown = false;
    dm::engine::scene::Vector3 glowScale{};
    dm::engine::scene::Vector3 glowPosition{};

    /// Corners (left, bottom), (left, top), (right, top), (right, bottom); three or fewer change nothing.
    void SetLineCorners(const std::vector<dm::engine::fixmath::FloatVector2>& corners);
    /// Only while the glow is shown.
    void SetGlowSize(dm::engine::fixmath::FloatVector2 position, dm::engine::fixmath::FloatVector2 size);
    void Flash();
    void HideGlow() { glowShown = false; }
    void OnFlashComplete() { isAnimating = false; }
};

}  // namespace GamePlay
