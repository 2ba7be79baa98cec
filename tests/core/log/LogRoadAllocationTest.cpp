/*
 * Checks that ordinary log lines allocate nothing, that long ones are not cut, and that logging
 * from inside a hook leaves the outer entry intact. The fixture swaps the global console's sink
 * for one that only copies the last line into reserved room, so blocks counted during a test come
 * from the logging path itself. A fixed clock keeps the prefixes predictable.
 */
#include "engine/platform/LogConsole.h"
#include "engine/platform/LogEntry.h"
#include "engine/platform/LogSink.h"

#include "core/log/BDebug.h"
#include "core/log/BDebugText.h"
#include "core/log/LocalWallClock.h"

#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

using dm::engine::platform::LogConsole;
using dm::engine::platform::LogEntry;
using dm::engine::platform::LogType;
using Quillmere::Core::LocalTime;
using Quillmere::Core::LocalWallClock;

LocalTime FixedNow()
{
    return LocalTime{2026, 12, 27, 13, 5, 9, 1234};
}

// Keeps the last entry's text in room made beforehand, so writing costs the sink no block.
class LastLineSink final : public dm::engine::platform::LogSink
{
public:
    // Must exceed the longest line used here, 5000 characters plus a 22-character frame, or assign
    // would allocate and spoil the count.
    LastLineSink() { last.reserve(8192); }
    void Write(const LogEntry& entry) override
    {
        last.assign(entry.text);
        type = entry.type;
        ++count;
    }
    std::string last;
    LogType type = LogType::Log;
    int count = 0;
};

class LogRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalWallClock::SetSource(&FixedNow);
        // The replaced sink is kept so that TearDown can put it back; the console is global and
        // outlives the test.
        previous_ = LogConsole::Global().ReplaceSink(sink);
    }
    void TearDown() override
    {
        LogConsole::Global().ReplaceSink(previous_);
        LocalWallClock::SetSource(nullptr);
    }

    std::shared_ptr<LastLineSink> sink = std::make_shared<LastLineSink>();

private:
    std::shared_ptr<dm::engine::platform::LogSink> previous_;
};

TEST_F(LogRoadTest, LinesThatFitTheKeptRoomCostNoBlock)
{
    // A 300-character string needs a heap block, so it and the argument are built before the
    // counter is read.
    const std::string text(300, 'x');
    const Quillmere::Core::FormatArg arg{text};
    // Lets buffers that are made on first use come into being before the count starts.
    BDebugLogText("warm-up");
    BDebug::LogWarning(arg);

    // Only the difference counts, since the total already includes whatever was allocated earlier.
    const std::int64_t before = dm::tests::AllocationCount();
    BDebugLogText("AI: bot 7 finds no path (NoPath) 3 times in a row");
    BDebugLogText(text, BDebug::DebugColor::red);
    BDebug::Log(arg);
    BDebug::LogWarning(arg);
    BDebug::LogError(arg);
    LogConsole::Global().Write(LogType::Exception, text, "at somewhere");
    EXPECT_EQ(dm::tests::AllocationCount() - before, 0);

    // The text is checked after the counted stretch, so the comparisons cannot add to the count.
    BDebugLogText("AI: bot 7 finds no path (NoPath) 3 times in a row");
    EXPECT_EQ(sink->last, "[01:05:09.1234][Log] AI: bot 7 finds no path (NoPath) 3 times in a row ");
    BDebugLogText("abc", BDebug::DebugColor::red);
    EXPECT_EQ(sink->last, "<color=red>[01:05:09.1234][Log] abc </color>");
}

TEST_F(LogRoadTest, LinesBeyondTheKeptRoomArriveWhole)
{
    // BDebugLogText adds 22 characters, so a 1023-character text is already a line of 1045. The
    // direct Write adds nothing and so tries the lengths just below, at and just above 1024
    // exactly.
    for (const std::size_t size : {1023u, 1024u, 1025u, 5000u})
    {
        const std::string text(size, 'y');
        BDebugLogText(text);
        EXPECT_EQ(sink->last, "[01:05:09.1234][Log] " + text + " ") << size;
        LogConsole::Global().Write(LogType::Warning, text);
        EXPECT_EQ(sink->last, text) << size;
    }
}

TEST_F(LogRoadTest, ALineLoggedFromAHookLeavesTheEntryBeingDeliveredAlone)
{
    std::vector<std::string> seen;
    const auto logging = LogConsole::Global().Subscribe(
        [](const LogEntry& entry)
        {
            // The inner text lacks "outer", so this hook could not log again for its own line even
            // if that line reached it.
            if (entry.text.find("outer") != std::string::npos)
            {
                BDebugLogText("inner line");
            }
        });
    // Subscribed after the logging hook, so that it looks at the entry once the inner line has
    // been written. If both lines shared one buffer, it would read the inner text here.
    const auto reading =
        LogConsole::Global().Subscribe([&](const LogEntry& entry) { seen.push_back(entry.text); });

    BDebugLogText("outer line");

    LogConsole::Global().Unsubscribe(logging);
    LogConsole::Global().Unsubscribe(reading);
    ASSERT_EQ(seen.size(), 1u) << "an entry logged inside a hook reaches no hook";
    EXPECT_EQ(seen[0], "[01:05:09.1234][Log] outer line ");
    // Two writes with the inner line last mean that the outer entry reached the sink before the
    // hooks ran.
    EXPECT_EQ(sink->last, "[01:05:09.1234][Log] inner line ") << "it still reaches the sink";
    EXPECT_EQ(sink->count, 2);
}

}  // namespace
