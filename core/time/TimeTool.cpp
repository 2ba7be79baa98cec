#include "core/time/TimeTool.h"

#include "core/pools/FrameworkObjectPool.h"
#include "core/time/TimeUtility.h"

#include <array>

namespace Drakmoor2::Tools
{

namespace
{

constexpr std::array<std::int64_t, 4> time_array{86400000, 3600000, 60000, 1000};
constexpr std::array<const char*, 4> string_array{"d", "h", "m", "s"};

Framework::ObjectPool<TimeItemInfo>& TimeInfoPool()
{
    static Framework::ObjectPool<TimeItemInfo> s_TimeInfoPool({}, [](TimeItemInfo& info) { info.clear(); });
    return s_TimeInfoPool;
}

std::chrono::sys_days UtcDate(std::int64_t ms)
{
    return std::chrono::floor<std::chrono::days>(UtcDateTime{std::chrono::milliseconds{ms}});
}

}  // namespace

std::int64_t TimeTool::SystemUtc()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void TimeTool::SetUtcSource(UtcSource source)
{
    utcSource_.store(source ? source : &SystemUtc, std::memory_order_release);
}

std::int64_t TimeTool::SystemSteady()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TimeTool::SetSteadySource(SteadySource source)
{
    steadySource_.store(source ? source : &SystemSteady, std::memory_order_release);
}

std::int64_t TimeTool::ServerMillisec()
{
    if (serverMillisec_ == 0)
    {
        return UtcNowStampMillisec();
    }
    return serverMillisec_ + TimeUtility::RealtimeMilliseconds() - serverRealtime_;
}

void TimeTool::setServerMillisec(std::int64_t value)
{
    serverMillisec_ = value;
    serverRealtime_ = TimeUtility::RealtimeMilliseconds();
}

std::int64_t TimeTool::DataTimeToMillisec(UtcDateTime dateTime)
{
    return dateTime.time_since_epoch().count();
}

std::int64_t TimeTool::DataTimeToMillisec(LocalDateTime dateTime)
{
    // The wall-clock value counts, whatever its zone.
    return dateTime.time_since_epoch().count();
}

UtcDateTime TimeTool::MillisecondToUtcTime(std::int64_t ms)
{
    return UtcDateTime{std::chrono::milliseconds{ms}};
}

LocalDateTime TimeTool::MillisecondToUtcTime2(std::int64_t ms)
{
    const std::time_t secs = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
    std::tm local{};
    localtime_r(&secs, &local);
    const std::int64_t offsetMs = static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
    return LocalDateTime{std::chrono::milliseconds{ms + offsetMs}};
}

std::string TimeTool::getShowTimeString(std::int64_t ms, std::uint32_t timeLength)
{
    if (ms <= 0)
    {
        return "0s";
    }
    std::string text;
    std::uint32_t count = 0;
    std::int64_t rest = ms;
    for (std::size_t u = 0; u < time_array.size(); ++u)
    {
        const std::int64_t v = rest / time_array[u];
        if (v != 0)
        {
            if (count > 0)
            {
                text += ' ';
            }
            text += std::to_string(v);
            text += string_array[u];
            rest -= v * time_array[u];
            ++count;
        }
        else if (count > 0)
        {
            ++count;  // a zero unit after the first shown one uses up a place
        }
        if (count == timeLength)
        {
            break;
        }
    }
    return text.empty() ? "0s" : text;
}

TimeItemInfo& TimeTool::getShowTimeItem(TimeItemInfo& info, std::int64_t ms, std::uint32_t timeLength)
{
    info.totalSecond = ms / 1000;
    info.curSecond = static_cast<float>(info.totalSecond);
    if (ms <= 0)
    {
        return info;
    }
    std::int64_t rest = ms;
    std::int64_t* fields[] = {&info.day, &info.hour, &info.minute, &info.second};
    std::uint32_t count = 0;
    for (std::size_t u = 0; u < time_array.size(); ++u)
    {
        const std::int64_t v = rest / time_array[u];
        if (v != 0)
        {
            *fields[u] = v;
            rest -= v * time_array[u];
            ++count;
        }
        else if (count > 0)
        {
            ++count;
        }
        // One unit asked for: the largest non-zero one, truncated, without carrying into it.
        if (timeLength == 1 && count == 1)
        {
            break;
        }
    }
    return info;
}

std::shared_ptr<TimeItemInfo> TimeTool::getShowTimeItemInfo(std::int64_t ms)
{
    auto info = TimeInfoPool().Get();
    getShowTimeItem(*info, ms, 2);
    return info;
}

void TimeTool::ReleaseTimeItemInfo(std::shared_ptr<TimeItemInfo> info)
{
    if (info)
    {
        TimeInfoPool().Release(std::move(info));
    }
}

UtcDateTime TimeTool::ThisMondayZero(std::int64_t ms)
{
    using namespace std::chrono;
    const sys_days date = UtcDate(ms);
    const unsigned iso = weekday{date}.iso_encoding();  // Monday 1 ... Sunday 7
    return UtcDateTime{date - days{iso - 1}};
}

UtcDateTime TimeTool::NextMondayZero(std::int64_t ms)
{
    return ThisMondayZero(ms) + std::chrono::days{7};
}

bool TimeTool::IsSameDay(std::int64_t ms)
{
    return UtcDate(ms) == UtcDate(ServerMillisec());
}

}  // namespace Drakmoor2::Tools
