#pragma once

#include "core/time/TimeItemInfo.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace Drakmoor2::Tools
{

/// A UTC wall-clock instant, millisecond resolution (the program's date-times carry no zone).
using UtcDateTime = std::chrono::sys_time<std::chrono::milliseconds>;
/// A local wall-clock instant.
using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;

/// The server-corrected clock and the time conversions and countdown texts of the lobby.
/// Main thread only, except `UtcNowStampMillisec`, which any thread may read.
class TimeTool
{
public:
    using UtcSource = std::int64_t (*)();
    using SteadySource = std::int64_t (*)();

    TimeTool() = delete;

    /// Milliseconds since 1970-01-01 UTC: the server time last written, moved on by the frame clock's
    /// real time since; the device's UTC clock while none was written (or after 0 was written).
    static std::int64_t ServerMillisec();
    static void setServerMillisec(std::int64_t value);
    /// The frame clock's real time in ms when the server time was written.
    static std::int64_t ServerRealtime() { return serverRealtime_; }
    static void setServerRealtime(std::int64_t value) { serverRealtime_ = value; }

    /// The device's UTC clock, ms since the epoch, read afresh. Any thread.
    static std::int64_t UtcNowStampMillisec() { return utcSource_.load(std::memory_order_acquire)(); }
    static std::int64_t UtcNowStamp() { return UtcNowStampMillisec() / 1000; }
    /// Where the device's UTC clock is read (a test installs a fixed one); null restores the system clock.
    static void SetUtcSource(UtcSource source);
    /// A monotonic clock in ms (any origin) for time-outs: moving the device's clock does not move it.
    /// Any thread.
    static std::int64_t SteadyNowMillisec() { return steadySource_.load(std::memory_order_acquire)(); }
    /// Where the monotonic clock is read (a test installs its own); null restores the system's.
    static void SetSteadySource(SteadySource source);

    static std::int64_t DataTimeToMillisec(UtcDateTime dateTime);
    static std::int64_t DataTimeToMillisec(LocalDateTime dateTime);
    static UtcDateTime MillisecondToUtcTime(std::int64_t ms);
    /// The UTC instant shown on the device's local clock.
    static LocalDateTime MillisecondToUtcTime2(std::int64_t ms);

    /// Countdown text: each non-zero unit from the largest down, one blank between, at most `timeLength`
    /// places ("1d 1h 1m 1s", "1h 5s"); "0s" for nothing. With `timeLength` 1, the largest non-zero unit
    /// alone, truncated.
    static std::string getShowTimeString(std::int64_t ms, std::uint32_t timeLength);
    /// A pooled record filled with the breakdown of `ms`; give it back with `ReleaseTimeItemInfo`.
    static std::shared_ptr<TimeItemInfo> getShowTimeItemInfo(std::int64_t ms);
    static TimeItemInfo& getShowTimeItem(TimeItemInfo& info, std::int64_t ms, std::uint32_t timeLength);
    static void ReleaseTimeItemInfo(std::shared_ptr<TimeItemInfo> info);

    /// 00:00 of the Monday that begins the stamp's UTC week.
    static UtcDateTime ThisMondayZero(std::int64_t ms);
    static UtcDateTime NextMondayZero(std::int64_t ms);
    /// Whether the stamp falls on the same UTC date (year, month and day) as `ServerMillisec`.
    static bool IsSameDay(std::int64_t ms);

private:
    static std::int64_t SystemUtc();
    static std::int64_t SystemSteady();

    static inline std::int64_t serverMillisec_ = 0;
    static inline std::int64_t serverRealtime_ = 0;
    static inline std::atomic<UtcSource> utcSource_{&SystemUtc};
    static inline std::atomic<SteadySource> steadySource_{&SystemSteady};
};

}  // namespace Drakmoor2::Tools
