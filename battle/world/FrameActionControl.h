#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/world/WComponent.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace GamePlay::World
{

/// Actions run a number of logic frames later, in the late part of that frame's step (after every
/// entity's step and late step, before the counter moves). Buckets and their lists are reused, so
/// registering and running allocate nothing once warmed up (beyond an action's own captures).
class FrameActionControl : public WComponent
{
public:
    using Handler = std::function<void()>;

    FrameActionControl();

    /// A delay of 0 frames or less runs the action at once (a frame already passed would never come);
    /// otherwise it runs at frame + delayFrame, after the actions already due then.
    void RegisterFrame(std::int32_t delayFrame, Handler handler);
    /// The delay in frames is ⌈delaySec ÷ the engine's fixed step⌉, the quotient taken in fixed point
    /// and rounded up as a float: 0.1 s, 1 s and 0.01 s give 2, 15 and 1 frames at the battle step.
    void RegisterFrame(dm::engine::fixmath::Fixed delaySec, Handler handler);
    /// The frames ⌈delaySec ÷ step⌉ as RegisterFrame by seconds counts them.
    static std::int32_t FramesFor(dm::engine::fixmath::Fixed delaySec, dm::engine::fixmath::Fixed step);

    /// Runs the actions due at the world's frame in registration order. One that throws is logged and
    /// the others still run.
    void OnLateSimulate(dm::engine::fixmath::Fixed dt) override;
    /// Drops every pending action.
    void Dispose() override;

    std::size_t PendingCount() const;

private:
    struct Bucket
    {
        std::int32_t frame = 0;
        std::vector<Handler> actions;
    };

    std::int32_t CurrentFrame() const;
    dm::engine::fixmath::Fixed EngineStep() const;
    static void Run(Handler& action);

    static constexpr std::size_t kBuckets = 32;
    static constexpr std::size_t kActionsPerBucket = 32;

    std::vector<Bucket> frameHandles;  // by frame, ascending
    std::vector<std::vector<Handler>> spare_;
};

}  // namespace GamePlay::World
