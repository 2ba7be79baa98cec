#pragma once

#include <chrono>
#include <cstdint>
#include <string>

/// Duration and date texts of the shared helper namespace. Durations are plain counts (divisions
/// truncate toward zero, remainders follow the dividend's sign); timestamps are milliseconds since
/// 1970-01-01 00:00 UTC.
namespace Util
{

/// The epoch of every timestamp.
inline constexpr std::chrono::sys_seconds GREENTIME{};

/// "hh:mm", hours not wrapped at 24.
std::string ConvertTimeToHours2(std::int64_t secondTime);
/// "hh:mm:ss", hours not wrapped at 24; negative fields keep their sign ("00:00:-30").
std::string ConvertTimeToHours(std::int64_t secondTime);
std::string ConvertMillTimeToHours(std::int64_t millsecondTime);
/// "hh:mm:ss" below a day, else "<days>d hh:mm:ss".
std::string ConvertTimeToDays(std::int64_t secondTime);
std::string ConvertMillTimeToDays(std::int64_t millsecondTime);
/// "yyyy/m/d(UTC0-0)", unpadded, in UTC.
std::string ConvertMillTimeToUTCYear(std::int64_t millsecondTime);
/// "yyyy-MM-dd HH:mm" in UTC, whatever the device's time zone.
std::string ConvertMillTimeToYearHour(std::int64_t millsecondTime);
/// The device's local date and time now plus addMillSecond, as "MM/dd/yyyy HH:mm:ss".
std::string ConvertAddMillTimeLocal(std::int64_t addMillSecond);
/// The same from a given UTC instant (milliseconds since the epoch) instead of the device clock.
std::string ConvertAddMillTimeLocal(std::int64_t addMillSecond, std::int64_t nowUtcMillisecond);
/// The hours part of the device's offset from UTC now (+05:30 gives 5, -03:30 gives -3).
int GetCurrentTimeZoneOffsetHour();
/// The UTC midnight at or before the timestamp.
std::int64_t GetCurrentTimeUTC0(std::int64_t utctimestamp);
/// That midnight plus daynum days, in 64-bit arithmetic for any daynum.
std::int64_t GetNextTimeUTC0(std::int64_t utctimestamp, std::int32_t daynum);

}  // namespace Util
