#pragma once

#include <functional>

namespace dm::engine::loop
{

/// Where a pacer reads and spends real time; the defaults are the steady clock and a thread sleep.
struct FramePacerClock
{
    std::function<double()> now;           ///< seconds, monotonic
    std::function<void(double)> sleepFor;  ///< seconds
};

/// The real time of a windowed run's frames: NextFrame waits until the next frame is due at the
/// target rate, then answers the seconds since the previous one. A stall (a debugger, a dragged
/// window) counts as at most `maxDelta`, so the battle is not stepped through it in one burst, and
/// time after Skip (a pause) does not count at all. Main thread.
class FramePacer
{
public:
    explicit FramePacer(int hertz = 60, double maxDelta = 0.25, FramePacerClock clock = {});

    /// Not below 1 hertz.
    void SetRate(int hertz);
    int Rate() const { return hertz_; }
    /// Seconds since the previous frame (0 for the first), after waiting until this one is due.
    double NextFrame();
    /// The next frame is measured from now: the time until then is left out.
    void Skip();

private:
    FramePacerClock clock_;
    int hertz_ = 60;
    double maxDelta_;
    double last_ = 0.0;
    bool started_ = false;
};

}  // namespace dm::engine::loop
