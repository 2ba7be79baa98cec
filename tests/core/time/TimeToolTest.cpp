/*
 * Checks the server clock, the countdown texts, the calendar helpers, stamp handlers and the
 * parsing of date texts. Server time is either the device clock, here a plain variable, or a
 * corrected value that advances with the virtual clock. TimeTool and the tickers keep static
 * state, so the fixture clears the correction before and after each test, and the stamp test shuts
 * its tickers down itself.
 */
#include "core/time/SecondTicker.h"
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"
#include "core/time/Timestamp.h"

#include "tests/core/time/FrameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace
{

using Drakmoor2::Tools::TimeItemInfo;
using Drakmoor2::Tools::TimeTool;
using Quillmere::Core::Action;
using namespace std::chrono;

// A day in milliseconds, the unit of the stamps and durations in these tests.
constexpr std::int64_t kDay = 86400000;
constexpr std::int64_t kTuesday = 1709596800000;  // 2024-03-05 00:00 UTC
// A global because the source is given to TimeTool as a plain function, which cannot capture
// anything.
std::int64_t g_deviceUtc = 0;
std::int64_t DeviceUtc()
{
    return g_deviceUtc;
}

class TimeToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_deviceUtc = kTuesday;
        TimeTool::SetUtcSource(&DeviceUtc);
        // Zero means no correction, so a test starts on the device clock.
        TimeTool::setServerMillisec(0);
    }
    void TearDown() override
    {
        TimeTool::setServerMillisec(0);
        TimeTool::SetUtcSource(nullptr);
    }
    dm::tests::FrameDriver frames;
};

TEST_F(TimeToolTest, TheServerClockMovesWithRealTimeAfterACorrection)
{
    // The correction is made at a non-zero clock reading, so a server time counted from the
    // clock's start would be 12.5 s off.
    frames.Frame(12.5);
    const std::int64_t s = kTuesday + 123456;
    TimeTool::setServerMillisec(s);
    EXPECT_EQ(TimeTool::ServerMillisec(), s);
    frames.Frame(2.5);
    g_deviceUtc += 999999;  // the device clock does not matter once corrected
    EXPECT_EQ(TimeTool::ServerMillisec(), s + 2500);

    TimeTool::setServerMillisec(0);
    EXPECT_EQ(TimeTool::ServerMillisec(), g_deviceUtc) << "0 goes back to the device clock";
}

TEST_F(TimeToolTest, TheServerClockStaysExactOverTwoDaysOfFrames)
{
    frames.Frame(0.1);
    TimeTool::setServerMillisec(kTuesday);
    frames.clock.SetFrameStep(1.0 / 60.0);
    for (int i = 0; i < 60 * 60 * 48; ++i)  // 48 hours at 1 Hz sampling is enough to show drift
    {
        // Advances and samples the clock directly, without running timers or update lists 172800
        // times.
        frames.clock.Advance(1.0);
        TimeUtility::Update();
    }
    // A float holding about 172800 seconds moves in steps of 1/64 s, far coarser than the 1 ms
    // allowed here.
    EXPECT_NEAR(static_cast<double>(TimeTool::ServerMillisec() - kTuesday), 48.0 * 3600 * 1000, 1.0);
}

TEST(TimeToolText, CountdownTexts)
{
    struct Case
    {
        std::int64_t ms;
        // How many units may be covered, counted from the largest one that is not zero.
        std::uint32_t length;
        const char* expected;
    };
    // Units that are zero are left out of the text but still use up length: a day and a minute at
    // length 2 covers days and hours only, giving "1d". Negative times and those under a second
    // give "0s".
    for (const Case c : {
             Case{3600000, 4, "1h"},
             Case{59999, 4, "59s"},
             Case{-5, 4, "0s"},
             Case{500, 4, "0s"},
             Case{kDay + 3600000 + 60000 + 1000, 4, "1d 1h 1m 1s"},
             Case{3605000, 4, "1h 5s"},
             Case{kDay + 60000, 2, "1d"},
             Case{3600000, 1, "1h"},
             Case{kDay + 5 * 3600000, 1, "1d"},
             Case{45000, 1, "45s"},
         })
    {
        EXPECT_EQ(TimeTool::getShowTimeString(c.ms, c.length), c.expected) << c.ms << " / " << c.length;
    }
}

TEST(TimeToolText, BreakdownTexts)
{
    auto info = TimeTool::getShowTimeItemInfo(2 * 60000 + 5000);
    EXPECT_EQ(info->getTImeDDHHMMSS(), "2m5s");
    EXPECT_EQ(info->getTime2Format(), "2m 5s");
    TimeTool::ReleaseTimeItemInfo(info);
    // 1 ms is no full second, so any other total would be left over from the 125 s record released
    // just before.
    EXPECT_EQ(TimeTool::getShowTimeItemInfo(1)->totalSecond, 0) << "a released record comes back cleared";

    TimeItemInfo hour;
    TimeTool::getShowTimeItem(hour, 3600000, 2);
    // The zero seconds are written out here, unlike in the countdown texts above.
    EXPECT_EQ(hour.getTime2Format(), "1h 0s");
    TimeItemInfo small;
    small.setDataInfo(30);
    // The form without seconds shows a small remainder as a minute instead of nothing.
    EXPECT_EQ(small.getTimeDDHHMM(), "1m");
    TimeItemInfo day;
    TimeTool::getShowTimeItem(day, kDay, 4);
    EXPECT_EQ(day.getTimeDDHHMM(), "1d");
    EXPECT_EQ(TimeItemInfo{}.getTImeDDHHMMSS(), "0s");
    EXPECT_EQ(day.ToString(), ",day=1,hour=0,minute=0,second=0");
}

TEST_F(TimeToolTest, IsSameDayComparesTheWholeUtcDate)
{
    TimeTool::setServerMillisec(kTuesday + 10 * 3600000);
    struct Case
    {
        std::int64_t stamp;
        bool expected;
    };
    // With the server at 10:00 on 5 March, the day's first and last milliseconds match and the one
    // before midnight does not.
    for (const Case c : {
             Case{kTuesday, true}, Case{kTuesday + kDay - 1, true}, Case{kTuesday - 1, false},
             Case{kTuesday - 29 * kDay, false},   // 2024-02-05: same day of the month, a month earlier
             Case{kTuesday - 366 * kDay, false},  // 2023-03-05
         })
    {
        EXPECT_EQ(TimeTool::IsSameDay(c.stamp), c.expected) << c.stamp;
    }
}

TEST(TimeToolDates, WeekBoundariesStartOnMonday)
{
    const auto monday = sys_days{2024y / March / 4};
    struct Case
    {
        sys_days date;
        sys_days thisMonday;
        sys_days nextMonday;
    };
    // Sunday the 10th still belongs to the week of Monday the 4th. The first of January 1970 was a
    // Thursday, so its Monday lies before the epoch and needs a negative day count.
    for (const Case c : {
             Case{monday, monday, monday + days{7}},
             Case{sys_days{2024y / March / 5}, monday, monday + days{7}},
             Case{sys_days{2024y / March / 10}, monday, monday + days{7}},  // Sunday
             Case{sys_days{1970y / January / 1}, sys_days{1969y / December / 29},
                  sys_days{1970y / January / 5}},
         })
    {
        // Thirteen hours are added so that the result is right only if the time of day is cut off.
        const std::int64_t ms = duration_cast<milliseconds>((c.date + hours{13}).time_since_epoch()).count();
        EXPECT_EQ(TimeTool::ThisMondayZero(ms), c.thisMonday);
        EXPECT_EQ(TimeTool::NextMondayZero(ms), c.nextMonday);
    }
    EXPECT_EQ(TimeTool::DataTimeToMillisec(TimeTool::MillisecondToUtcTime(kTuesday)), kTuesday);
}

TEST_F(TimeToolTest, AStampFiresStrictlyAfterTheServerTimePassesIt)
{
    SecondTicker::Init();
    TimeStampTicker::Init();
    frames.Frame(0.5);
    // Set while the clock's sample is 0.5 s, so a reading of 1 s stands for server time 500 ms
    // past kTuesday.
    TimeTool::setServerMillisec(kTuesday);
    int fired = 0;
    int removed = 0;
    const Action handler = Action::From(&fired, [&fired] { ++fired; });
    const Action other = Action::From(&removed, [&removed] { ++removed; });
    TimeStampTicker::AddHandler(kTuesday + 2000, handler);
    TimeStampTicker::AddHandler(kTuesday, other);
    // The first stamp is taken back before the handler gets a new one; if it stayed pending,
    // removed would end at 2.
    TimeStampTicker::RemoveHandler(other);
    TimeStampTicker::AddHandler(kTuesday + 500, other);  // one purpose, one live stamp

    std::vector<int> seen;
    std::vector<int> removedSeen;
    for (int i = 0; i < 16; ++i)
    {
        frames.Frame(0.25);
        seen.push_back(fired);
        removedSeen.push_back(removed);
    }
    // The check runs once a second; the stamp fires at the first check after the clock passed it.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(TimeStampTicker::PendingCount(), 0u);
    // Checks run at readings of 1, 2 and 3 s, that is server time S + 500, + 1500 and + 2500: the stamp
    // at S + 500 is equal at the first check and fires at the second; S + 2000 fires at the third.
    EXPECT_EQ(std::count(removedSeen.begin(), removedSeen.end(), 0), 6);
    // Frame n of the loop has a timer reading of 0.5 + 0.25 * (n - 1) s, which is 2 s in frame 7
    // and 3 s in frame 11, hence six and ten frames with zero.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 10);
    TimeStampTicker::Destroy();
    // Taken down in the reverse order of the Init calls.
    SecondTicker::Destroy();
}

TEST(TableTimestamp, ParsesTheUsualDateTextsAndFallsBackToTheMinimum)
{
    struct Case
    {
        const char* text;
        sys_seconds expected;
    };
    const sys_seconds min = Table::Timestamp::MinValue();
    // Year-first texts pass with dashes, slashes or dots and with one-digit parts. A day or hour
    // that does not exist, another order of parts or an empty text gives the minimum.
    for (const Case c : {
             Case{"2024-03-05 10:20:30", sys_days{2024y / March / 5} + hours{10} + minutes{20} + seconds{30}},
             Case{"2024/3/5 8:05", sys_days{2024y / March / 5} + hours{8} + minutes{5}},
             Case{"2024.03.05", sys_days{2024y / March / 5}},
             Case{"2024-02-30", min},
             Case{"05/03/2024", min},
             Case{"2024-03-05 25:00", min},
             Case{"", min},
         })
    {
        const auto t = Table::Timestamp::Parse(std::string_view(c.text));
        EXPECT_EQ(t.dateTime, c.expected) << c.text;
        // The source text is kept even when it does not parse, so a caller can still tell what was
        // written.
        EXPECT_EQ(t.stamp, std::string(c.text));
    }
    // A value that is no text leaves the stamp unset, which differs from the empty string kept for
    // "".
    EXPECT_FALSE(Table::Timestamp::Parse(std::any(42)).stamp.has_value());
}

}  // namespace
