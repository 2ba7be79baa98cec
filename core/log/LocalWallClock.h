#pragma once

#include <atomic>
#include <cstdint>

namespace Quillmere::Core
{

/// The local wall-clock time the loggers stamp their lines with.
struct LocalTime
{
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int tenThousandths = 0;  ///< 0 to 9999, truncated
};

/// Where log lines read the local time. Any thread; tests install a fixed source.
class LocalWallClock
{
public:
    using Source = LocalTime (*)();

    LocalWallClock() = delete;

    static LocalTime Now() { return source_.load(std::memory_order_acquire)(); }
    /// Null restores the system clock.
    static void SetSource(Source source)
    {
        source_.store(source ? source : &System, std::memory_order_release);
    }
    static LocalTime System();

private:
    static inline std::atomic<Source> source_{&System};
};

}  // namespace Quillmere::Core
