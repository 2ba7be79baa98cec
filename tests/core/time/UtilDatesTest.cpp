/*
 * Pins what the Util date helpers return for fixed inputs: duration texts, UTC and local dates,
 * and midnight arithmetic. Tests whose answer could depend on the zone set TZ through a scoped
 * guard first, so the results do not change with the machine. The instants sit around
 * 1709596800000 ms, which is 2024-03-05 00:00 UTC, or at the epoch.
 */
#include "core/time/UtilDates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace
{

/// Sets TZ for one test and puts the old value back.
class ScopedTimeZone
{
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive a change to the environment. tzset makes the C library read TZ again.
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
        {
            old_ = old;
            hadOld_ = true;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (hadOld_)
            ::setenv("TZ", old_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string old_;
    // Kept apart from old_ because TZ may be set to an empty string, which is not the same as
    // being unset.
    bool hadOld_ = false;
};

}  // namespace

TEST(UtilDates, DurationTexts)
{
    struct Case
    {
        std::function<std::string(std::int64_t)> format;
        const char* name;
        std::int64_t value;
        const char* expected;
    };
    // Hours do not wrap at 24: 90061 s is 25 h, 1 min and 1 s, while the days form splits off
    // 86400 first and gives 1d 01:01:01. Negative input keeps a sign on each nonzero part, and
    // hours2 drops the seconds.
    const std::vector<Case> cases = {
        {Util::ConvertTimeToHours, "hours", 0, "00:00:00"},
        {Util::ConvertTimeToHours, "hours", 3661, "01:01:01"},
        {Util::ConvertTimeToHours, "hours", 90061, "25:01:01"},
        {Util::ConvertTimeToHours, "hours", 360000, "100:00:00"},
        {Util::ConvertTimeToHours, "hours", -30, "00:00:-30"},
        {Util::ConvertTimeToHours, "hours", -3661, "-01:-01:-01"},
        {Util::ConvertMillTimeToHours, "ms hours", 1999, "00:00:01"},
        {Util::ConvertTimeToDays, "days", 86399, "23:59:59"},
        {Util::ConvertTimeToDays, "days", 86400, "1d 00:00:00"},
        {Util::ConvertTimeToDays, "days", 90061, "1d 01:01:01"},
        {Util::ConvertTimeToDays, "days", 864000, "10d 00:00:00"},
        {Util::ConvertMillTimeToDays, "ms days", 90061999, "1d 01:01:01"},
        {Util::ConvertTimeToHours2, "hours2", 3599, "00:59"},
        {Util::ConvertTimeToHours2, "hours2", 90000, "25:00"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.format(c.value), c.expected) << c.name << " " << c.value;
    }
}

TEST(UtilDates, UtcDatesIgnoreTheDeviceTimeZone)
{
    // POSIX zone strings count westward, so "-5:30" means five and a half hours ahead of UTC.
    const ScopedTimeZone zone("IST-5:30");
    EXPECT_EQ(Util::ConvertMillTimeToUTCYear(0), "1970/1/1(UTC0-0)");
    EXPECT_EQ(Util::ConvertMillTimeToUTCYear(1709596800000), "2024/3/5(UTC0-0)");
    // One millisecond before the epoch must fall on the previous day, not round toward zero into
    // 1970.
    EXPECT_EQ(Util::ConvertMillTimeToUTCYear(-1), "1969/12/31(UTC0-0)");
    EXPECT_EQ(Util::ConvertMillTimeToYearHour(1709600400000), "2024-03-05 01:00");
    EXPECT_EQ(Util::ConvertMillTimeToYearHour(1709596799999), "2024-03-04 23:59");
}

TEST(UtilDates, LocalTextsFollowTheTimeZone)
{
    {
        const ScopedTimeZone zone("IST-5:30");
        EXPECT_EQ(Util::GetCurrentTimeZoneOffsetHour(), 5);
        EXPECT_EQ(Util::ConvertAddMillTimeLocal(0, 1709600400000), "03/05/2024 06:30:00");
        EXPECT_EQ(Util::ConvertAddMillTimeLocal(3600000, 1709600400000), "03/05/2024 07:30:00");
    }
    {
        const ScopedTimeZone zone("NST+3:30");
        // The half hour is cut toward zero: -3.5 gives -3, just as 5.5 gives 5 above.
        EXPECT_EQ(Util::GetCurrentTimeZoneOffsetHour(), -3);
        // 01:00 UTC less 3:30 is 21:30 on the day before, so the date changes too.
        EXPECT_EQ(Util::ConvertAddMillTimeLocal(0, 1709600400000), "03/04/2024 21:30:00");
    }
    const ScopedTimeZone utc("UTC0");
    EXPECT_EQ(Util::GetCurrentTimeZoneOffsetHour(), 0);
}

TEST(UtilDates, MidnightsAndDailyResetsInSixtyFourBits)
{
    EXPECT_EQ(Util::GetCurrentTimeUTC0(1709600400000), 1709596800000);
    EXPECT_EQ(Util::GetCurrentTimeUTC0(1709596800000), 1709596800000);
    // The second argument counts days from the midnight that starts the given day, so 0 gives that
    // midnight itself.
    EXPECT_EQ(Util::GetNextTimeUTC0(1709600400000, 1), 1709683200000);
    EXPECT_EQ(Util::GetNextTimeUTC0(1709600400000, 0), 1709596800000);
    // Beyond 24 days the product no longer fits 32 bits.
    EXPECT_EQ(Util::GetNextTimeUTC0(1709600400000, 25), 1709596800000 + 25LL * 86400000);
    EXPECT_EQ(Util::GetNextTimeUTC0(1709600400000, 400), 1709596800000 + 400LL * 86400000);
    // Going back overflows as well: -30 days is -2592000000 ms, below the 32-bit minimum.
    EXPECT_EQ(Util::GetNextTimeUTC0(1709600400000, -30), 1709596800000 - 30LL * 86400000);
}
