/*
 * Paces frames by sleeping until one period after the last frame's time, then reporting the capped
 * time that really passed.
 */
#include "engine/loop/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace dm::engine::loop
{

FramePacer::FramePacer(int hertz, double maxDelta, FramePacerClock clock)
    : clock_(std::move(clock)), maxDelta_(maxDelta)
{
    if (!clock_.now)
    {
        clock_.now = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    }
    if (!clock_.sleepFor)
    {
        clock_.sleepFor = [](double seconds)
        { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
    }
    SetRate(hertz);
}

void FramePacer::SetRate(int hertz)
{
    hertz_ = std::max(hertz, 1);
}

void FramePacer::Skip()
{
    started_ = true;
    last_ = clock_.now();
}

double FramePacer::NextFrame()
{
    if (!started_)
    {
        Skip();
        return 0.0;
    }
    // At 50 hertz a frame at 10.00 makes the next due at 10.02.
    const double due = last_ + 1.0 / static_cast<double>(hertz_);
    double now = clock_.now();
    if (now < due)
    {
        clock_.sleepFor(due - now);
        // A sleep that wakes early still counts as reaching the due time.
        now = std::max(clock_.now(), due);
    }
    const double delta = std::min(now - last_, maxDelta_);
    // Takes the real time, not the due or capped one, so lateness is never made up later.
    last_ = now;
    return delta;
}

}  // namespace dm::engine::loop
