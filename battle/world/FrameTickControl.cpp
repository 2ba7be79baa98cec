/*
 * Counts logic frames and derives the drawing interpolation factor from the engine clock. Each
 * late step stores its time in one of two alternating slots, and each update compares the current
 * frame time with both.
 */
#include "battle/world/FrameTickControl.h"

#include "battle/entity/BattleContext.h"
#include "battle/world/BattleEngine.h"

namespace GamePlay::World
{

namespace
{

const BattleEngine* Engine()
{
    return BattleContext::Current().FindSlot<BattleEngine>();
}

}  // namespace

void FrameTickControl::Ready()
{
    m_lastFixedUpdateTimes = {0.0f, 0.0f};
    m_newTimeIndex = 0;
}

void FrameTickControl::OnLateSimulate(dm::engine::fixmath::Fixed)
{
    ++frame_;
    // The index flips before the write, so the older time is overwritten and the previous one
    // becomes the older.
    m_newTimeIndex = OldTimeIndex();
    const BattleEngine* engine = Engine();
    m_lastFixedUpdateTimes[static_cast<std::size_t>(m_newTimeIndex)] =
        engine != nullptr ? static_cast<float>(engine->FixedTime()) : 0.0f;
}

void FrameTickControl::OnUpdate(dm::engine::fixmath::Fixed)
{
    const float t1 = m_lastFixedUpdateTimes[static_cast<std::size_t>(m_newTimeIndex)];
    const float t0 = m_lastFixedUpdateTimes[static_cast<std::size_t>(OldTimeIndex())];
    const BattleEngine* engine = Engine();
    const float now = engine != nullptr ? static_cast<float>(engine->FrameTime()) : 0.0f;
    // With steps at 1.0 and 1.5 and the frame at 1.75, the factor is 0.25 / 0.5 = 0.5. Equal
    // times, as after Ready, would divide by zero.
    m_interpolationFactor_ = t1 != t0 ? (now - t1) / (t1 - t0) : 1.0f;
}

}  // namespace GamePlay::World
