#pragma once

#include "engine/platform/VirtualClock.h"

#include "core/time/ActionUpdate.h"
#include "core/time/AllUpdate.h"
#include "core/time/TimeManager.h"
#include "core/time/TimeUtility.h"

namespace dm::tests
{

/// Runs the shell's frame order on a virtual clock: the timer service on the previous frame's sample,
/// then the update list, which samples this frame.
class FrameDriver
{
public:
    FrameDriver()
    {
        TimeUtility::Reset();
        TimeUtility::Bind(&clock);
        Quillmere::Core::TimeManager::Reset();
        AllUpdate::Reset();
        AllUpdate::AddUpdate(&ActionUpdate::Instance());
    }
    ~FrameDriver() { TimeUtility::Reset(); }

    void Frame(double seconds)
    {
        clock.Advance(seconds);
        Quillmere::Core::TimeManager::Tick();
        AllUpdate::Tick();
    }
    void Frames(int n, double seconds)
    {
        for (int i = 0; i < n; ++i)
        {
            Frame(seconds);
        }
    }

    engine::platform::VirtualClock clock;
};

}  // namespace dm::tests
