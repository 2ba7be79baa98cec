#include "core/log/LocalWallClock.h"

#include <chrono>
#include <ctime>

namespace Quillmere::Core
{

LocalTime LocalWallClock::System()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&secs, &tm);
    const auto sinceSecond = now - system_clock::from_time_t(secs);
    const auto frac = duration_cast<microseconds>(sinceSecond).count() / 100;
    return LocalTime{tm.tm_year + 1900,
                     tm.tm_mon + 1,
                     tm.tm_mday,
                     tm.tm_hour,
                     tm.tm_min,
                     tm.tm_sec,
                     static_cast<int>(frac < 0 ? 0 : frac % 10000)};
}

}  // namespace Quillmere::Core
