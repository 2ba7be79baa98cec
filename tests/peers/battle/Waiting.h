#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace dm::tests::peers
{

/// Monotonic milliseconds, for the peers' own schedules.
inline std::int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Polls until `done` holds; false after limitMs. Tests wait on real time only for what must happen,
/// never to measure it.
inline bool WaitFor(const std::function<bool()>& done, int limitMs = 5000)
{
    const std::int64_t end = SteadyMs() + limitMs;
    while (!done())
    {
        if (SteadyMs() > end)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace dm::tests::peers
