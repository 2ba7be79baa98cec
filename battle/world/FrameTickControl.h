#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/world/WComponent.h"

#include <array>
#include <cstdint>

namespace GamePlay::World
{

/// The logic frame counter and the interpolation factor the views draw with: how far the rendered
/// frame lies past the last step, in steps, from the engine's fixed-step clock at the last two steps.
class FrameTickControl : public WComponent
{
public:
    std::int32_t frame() const { return frame_; }
    void frame(std::int32_t value) { frame_ = value; }
    float m_interpolationFactor() const { return m_interpolationFactor_; }
    void m_interpolationFactor(float value) { m_interpolationFactor_ = value; }
    std::int32_t OldTimeIndex() const { return 1 - m_newTimeIndex; }

    /// Both times 0, the newer index 0.
    void Ready() override;
    /// The counter + 1; the older time slot becomes the newer and takes the engine's fixed-step clock.
    void OnLateSimulate(dm::engine::fixmath::Fixed dt) override;

    std::array<float, 2> m_lastFixedUpdateTimes{};
    std::int32_t m_newTimeIndex = 0;

protected:
    /// (engine time − newer) ÷ (newer − older), or 1 while both are equal.
    void OnUpdate(dm::engine::fixmath::Fixed dt) override;

private:
    std::int32_t frame_ = 0;
    float m_interpolationFactor_ = 0.0f;
};

/// The frame counter of a server-driven world: construction only (server play is not supported).
class FrameTickRemoteControl : public FrameTickControl
{
};

}  // namespace GamePlay::World
