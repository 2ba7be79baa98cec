#include "core/time/UtilDates.h"

#include <ctime>
#include <string>

namespace Util
{
namespace
{

constexpr std::int64_t kMillisecondsPerDay = 86400000;

/// The composite "D<width>" form: at least width digits, zero-padded, a minus sign before them.
std::string D(std::int64_t value, int width)
{
    const bool negative = value < 0;
    // The magnitude as unsigned, so the most negative value has one too.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (static_cast<int>(digits.size()) < width)
    {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return negative ? "-" + digits : digits;
}

std::chrono::year_month_day DateOf(std::int64_t millsecondTime, std::int64_t* minuteOfDay)
{
    using namespace std::chrono;
    const auto instant = sys_time<milliseconds>(milliseconds(millsecondTime));
    const auto day = floor<days>(instant);
    if (minuteOfDay)
    {
        *minuteOfDay = duration_cast<minutes>(instant - day).count();
    }
    return year_month_day(day);
}

}  // namespace

std::string ConvertTimeToHours2(std::int64_t secondTime)
{
    return D(secondTime / 3600, 2) + ":" + D((secondTime / 60) % 60, 2);
}

std::string ConvertTimeToHours(std::int64_t secondTime)
{
    return D(secondTime / 3600, 2) + ":" + D((secondTime / 60) % 60, 2) + ":" + D(secondTime % 60, 2);
}

std::string ConvertMillTimeToHours(std::int64_t millsecondTime)
{
    return ConvertTimeToHours(millsecondTime / 1000);
}

std::string ConvertTimeToDays(std::int64_t secondTime)
{
    const std::string clock = D((secondTime / 3600) % 24, 2) + ":" + D((secondTime / 60) % 60, 2) + ":" +
                              D(secondTime - (secondTime / 60) * 60, 2);
    if (secondTime < 86400)
    {
        return clock;
    }
    return D(secondTime / 86400, 1) + "d " + clock;
}

std::string ConvertMillTimeToDays(std::int64_t millsecondTime)
{
    return ConvertTimeToDays(millsecondTime / 1000);
}

std::string ConvertMillTimeToUTCYear(std::int64_t millsecondTime)
{
    const auto date = DateOf(millsecondTime, nullptr);
    return std::to_string(static_cast<int>(date.year())) + "/" +
           std::to_string(static_cast<unsigned>(date.month())) + "/" +
           std::to_string(static_cast<unsigned>(date.day())) + "(UTC0-0)";
}

std::string ConvertMillTimeToYearHour(std::int64_t millsecondTime)
{
    std::int64_t minute = 0;
    const auto date = DateOf(millsecondTime, &minute);
    return D(static_cast<int>(date.year()), 4) + "-" + D(static_cast<unsigned>(date.month()), 2) + "-" +
           D(static_cast<unsigned>(date.day()), 2) + " " + D(minute / 60, 2) + ":" + D(minute % 60, 2);
}

std::string ConvertAddMillTimeLocal(std::int64_t addMillSecond, std::int64_t nowUtcMillisecond)
{
    const std::int64_t at = nowUtcMillisecond + addMillSecond;
    std::time_t seconds = static_cast<std::time_t>(at / 1000 - (at % 1000 < 0 ? 1 : 0));
    std::tm local{};
    localtime_r(&seconds, &local);
    return D(local.tm_mon + 1, 2) + "/" + D(local.tm_mday, 2) + "/" + D(local.tm_year + 1900, 4) + " " +
           D(local.tm_hour, 2) + ":" + D(local.tm_min, 2) + ":" + D(local.tm_sec, 2);
}

std::string ConvertAddMillTimeLocal(std::int64_t addMillSecond)
{
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    return ConvertAddMillTimeLocal(addMillSecond, now);
}

int GetCurrentTimeZoneOffsetHour()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 3600);
}

std::int64_t GetCurrentTimeUTC0(std::int64_t utctimestamp)
{
    return utctimestamp - (utctimestamp % kMillisecondsPerDay);
}

std::int64_t GetNextTimeUTC0(std::int64_t utctimestamp, std::int32_t daynum)
{
    return GetCurrentTimeUTC0(utctimestamp) + std::int64_t{daynum} * kMillisecondsPerDay;
}

}  // namespace Util
