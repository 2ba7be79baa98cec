#pragma once

#include <array>
#include <cstdint>

namespace dm::engine::loop
{

/// The phases of one frame. Their order is kFramePhases below; hooks run after a phase's own work.
enum class FramePhase : std::uint8_t
{
    Time,
    MainThreadWork,
    Start,
    FixedSteps,
    Update,
    Coroutines,
    Tweens,
    LateUpdate,
    UiRebuild,
    Render,
    EndOfFrame,
    Destroy,
};

/// One frame, in order.
inline constexpr std::array kFramePhases = {
    FramePhase::Time,            // sample the clock: scaled and unscaled delta, real time, time scale
    FramePhase::MainThreadWork,  // run what other threads posted since the last frame
    FramePhase::Start,           // Start for components that became active and enabled since the last frame
    FramePhase::FixedSteps,  // as many fixed steps as the scaled time allows (capped), each kFixedStepPhases
    FramePhase::Update,      // Update callbacks
    FramePhase::Coroutines,  // tasks waiting a frame, scaled or real seconds, or a predicate
    FramePhase::Tweens,      // tweens and delayed calls
    FramePhase::LateUpdate,  // LateUpdate callbacks (cameras follow what moved)
    FramePhase::UiRebuild,   // host hook: layout, then meshes
    FramePhase::Render,      // host hook: draw
    FramePhase::EndOfFrame,  // tasks waiting for the end of the frame
    FramePhase::Destroy,     // end-of-frame destroys, then the tasks of vanished owners end
};

/// The parts of one fixed step.
enum class FixedStepPhase : std::uint8_t
{
    Input,
    FixedUpdate,
    Physics,
    Coroutines,
};

/// One fixed step, in order.
inline constexpr std::array kFixedStepPhases = {
    FixedStepPhase::Input,        // host hook: scripted input is taken per step, not per frame
    FixedStepPhase::FixedUpdate,  // FixedUpdate callbacks
    FixedStepPhase::Physics,      // host hook: step the physics world
    FixedStepPhase::Coroutines,   // tasks waiting for a fixed step
};

}  // namespace dm::engine::loop
