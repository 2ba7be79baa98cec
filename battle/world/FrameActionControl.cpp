/*
 * Queues actions by the logic frame they are due in and runs them in the late step of that frame.
 * Buckets are kept sorted by frame, one per frame, and the world's counter decides which one is
 * due. A delay in seconds is first turned into frames and then takes the same path. Emptied lists
 * go back to spare_ for later buckets.
 */
#include "battle/world/FrameActionControl.h"

#include "core/log/BDebug.h"
#include "core/util/FixedStep.h"

#include "battle/entity/BattleContext.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;

FrameActionControl::FrameActionControl()
{
    frameHandles.reserve(kBuckets);
    // Lists made with room ahead: a frame that gets a bucket, or more actions than any before, in
    // play takes one of them instead of growing a list.
    spare_.resize(kBuckets);
    for (std::vector<Handler>& list : spare_)
    {
        list.reserve(kActionsPerBucket);
    }
}

std::int32_t FrameActionControl::CurrentFrame() const
{
    return m_world_ != nullptr ? m_world_->frame() : 0;
}

Fixed FrameActionControl::EngineStep() const
{
    const BattleEngine* engine = BattleContext::Current().FindSlot<BattleEngine>();
    if (engine == nullptr)
    {
        return dm::core::kFixedStep;
    }
    return Fixed::FromFloat(static_cast<float>(engine->FixedStep()));
}

std::int32_t FrameActionControl::FramesFor(Fixed delaySec, Fixed step)
{
    // A zero step cannot be divided by and a negative one has no meaning here, so the action
    // simply waits one frame.
    if (step <= Fixed::Zero())
    {
        return 1;
    }
    const float frames = std::ceil((delaySec / step).ToFloat());
    // Far beyond any battle; keeps the cast defined for absurd delays.
    constexpr float kMaxFrames = 1.0e9f;
    // Negative results are kept: -1.5 steps round up to -1, which RegisterFrame then runs at once.
    return static_cast<std::int32_t>(std::clamp(frames, -kMaxFrames, kMaxFrames));
}

void FrameActionControl::RegisterFrame(std::int32_t delayFrame, Handler handler)
{
    if (delayFrame <= 0)
    {
        Run(handler);
        return;
    }
    const std::int32_t due = CurrentFrame() + delayFrame;
    // Finds the first bucket not earlier than the due frame, which is either the match or the
    // place to insert. With buckets 5 and 9 and due 7, the new one goes before 9.
    auto it = std::lower_bound(frameHandles.begin(), frameHandles.end(), due,
                               [](const Bucket& b, std::int32_t f) { return b.frame < f; });
    if (it == frameHandles.end() || it->frame != due)
    {
        Bucket bucket{due, {}};
        if (!spare_.empty())
        {
            bucket.actions = std::move(spare_.back());
            spare_.pop_back();
        }
        it = frameHandles.insert(it, std::move(bucket));
    }
    it->actions.push_back(std::move(handler));
}

void FrameActionControl::RegisterFrame(Fixed delaySec, Handler handler)
{
    RegisterFrame(FramesFor(delaySec, EngineStep()), std::move(handler));
}

void FrameActionControl::Run(Handler& action)
{
    if (!action)
    {
        return;
    }
    // Exceptions stop here, so a failing action neither ends the world's step nor keeps later
    // actions of its bucket from running.
    try
    {
        action();
    }
    catch (const std::exception& e)
    {
        BDebug::LogError(std::string("FrameActionControl: a frame action failed: ") + e.what());
    }
    catch (...)
    {
        BDebug::LogError("FrameActionControl: a frame action failed");
    }
}

void FrameActionControl::OnLateSimulate(Fixed)
{
    const std::int32_t frame = CurrentFrame();
    const auto find = [this, frame]
    {
        // The match is exact: a bucket for frame 7 is not picked up at frame 8, so the counter
        // must not skip frames with pending actions.
        return std::find_if(frameHandles.begin(), frameHandles.end(),
                            [frame](const Bucket& b) { return b.frame == frame; });
    };
    if (find() == frameHandles.end())
    {
        return;
    }
    // By index: an action may register more for later frames (other buckets) while this list runs.
    for (std::size_t i = 0;; ++i)
    {
        // Looked up again each turn, because an action that registers another may insert a bucket
        // and move the rest, and one that calls Dispose removes them all.
        auto it = find();
        if (it == frameHandles.end() || i >= it->actions.size())
        {
            break;
        }
        // Moved into a local, so the callable stays alive while it runs even if its bucket is
        // moved or dropped. The emptied entry still counts in PendingCount until the bucket is
        // erased.
        Handler action = std::move(it->actions[i]);
        Run(action);
    }
    auto it = find();
    if (it != frameHandles.end())
    {
        // Clearing destroys the handlers but keeps the list's capacity, which is what makes it
        // worth returning to spare_.
        it->actions.clear();
        spare_.push_back(std::move(it->actions));
        frameHandles.erase(it);
    }
}

std::size_t FrameActionControl::PendingCount() const
{
    std::size_t n = 0;
    for (const Bucket& b : frameHandles)
    {
        n += b.actions.size();
    }
    return n;
}

void FrameActionControl::Dispose()
{
    frameHandles.clear();
    spare_.clear();
    WComponent::Dispose();
}

}  // namespace GamePlay::World
