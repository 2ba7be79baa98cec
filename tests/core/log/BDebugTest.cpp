/*
 * Checks the exact console text and level of BDebug's lines against a fixed clock. FixedNow is
 * installed as the clock's source for each test and returns g_now, so a test changes the time by
 * assigning that global. The fixture reads results back through the last entry of its log capture.
 */
#include "engine/platform/LogEntry.h"

#include "core/log/BDebug.h"
#include "core/log/LocalWallClock.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using dm::engine::platform::LogType;
using Quillmere::Core::LocalTime;
using Quillmere::Core::LocalWallClock;

// Global because the clock source is a plain function and can hold no state of its own.
LocalTime g_now;
LocalTime FixedNow()
{
    return g_now;
}

class BDebugTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_now = LocalTime{2026, 12, 27, 13, 5, 9, 1234};
        LocalWallClock::SetSource(&FixedNow);
        capture.SilenceAll();
    }
    // The source is process-wide, so it is taken out again before another test can read this fixed
    // time.
    void TearDown() override { LocalWallClock::SetSource(nullptr); }

    std::string Last() const { return capture.Entries().back().text; }
    LogType LastType() const { return capture.Entries().back().type; }

    dm::tests::LogCapture capture;
};

TEST_F(BDebugTest, WritesEachLevelInItsFormatOnTheConsole)
{
    BDebug::Log("abc");
    // Plain log lines end in a space; warnings and errors do not.
    EXPECT_EQ(Last(), "[01:05:09.1234][Log] abc ");
    EXPECT_EQ(LastType(), LogType::Log);

    BDebug::Log("abc", BDebug::DebugColor::purple);
    EXPECT_EQ(Last(), "<color=purple>[01:05:09.1234][Log] abc </color>");

    BDebug::LogWarning("careful");
    EXPECT_EQ(Last(), "[01:05:09.1234][Warnning] careful");
    EXPECT_EQ(LastType(), LogType::Warning);

    BDebug::LogError(42);
    EXPECT_EQ(Last(), "[01:05:09.1234][Error] 42");
    EXPECT_EQ(LastType(), LogType::Error);

    BDebug::Log(nullptr);
    // Two spaces remain around the empty text: the one after the tag and the closing one.
    EXPECT_EQ(Last(), "[01:05:09.1234][Log]  ") << "none prints as the empty text";
}

TEST_F(BDebugTest, TimeTextUsesTheTwelveHourClockWithoutMarker)
{
    struct Case
    {
        LocalTime time;
        const char* expected;
    };
    for (const Case& c :
         {Case{{2026, 1, 1, 0, 0, 0, 0}, "12:00:00.0000"}, Case{{2026, 1, 1, 12, 30, 5, 9}, "12:30:05.0009"},
          Case{{2026, 1, 1, 23, 59, 59, 9999}, "11:59:59.9999"},
          Case{{2026, 1, 1, 9, 1, 2, 300}, "09:01:02.0300"}})
    {
        // Hours 0 and 12 both show as 12, and 23 shows as 11. The last field is padded to four
        // digits, so 9 gives 0009 and 300 gives 0300.
        g_now = c.time;
        EXPECT_EQ(BDebug::GetTime(), c.expected);
    }
}

}  // namespace
