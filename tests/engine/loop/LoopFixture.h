#pragma once

#include "engine/loop/FrameLoop.h"
#include "engine/platform/VirtualClock.h"
#include "engine/scene/World.h"

#include <string>
#include <vector>

namespace dm::engine::loop::testing
{

/// A world driven by a frame loop on a virtual clock of `fps` frames a second.
struct LoopFixture
{
    explicit LoopFixture(double fps = 60.0, FrameLoopDef def = {})
        : clock({.frameStep = 1.0 / fps}), loop(world, clock, nullptr, nullptr, def)
    {
    }

    /// Runs frames until `done` holds or `limit` frames ran; returns the frame count then.
    template <class F>
    std::int64_t RunUntil(F&& done, int limit = 1000)
    {
        for (int i = 0; i < limit && !done(); ++i)
        {
            loop.Frame();
        }
        return world.Time().frameCount;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            loop.Frame();
        }
    }

    scene::World world;
    platform::VirtualClock clock;
    FrameLoop loop;
};

}  // namespace dm::engine::loop::testing
