/*
 * Checks how a log console filters entries and hands them to its sink and its subscribed hooks,
 * also with several threads logging at once. Most tests put a LogCapture on the console and read
 * back what came through; NullLogSink stands behind it. The last test covers the capture itself:
 * captures nest, pass on what they did not expect, and give the previous sink back when they go
 * out of scope.
 */
#include "engine/platform/LogConsole.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dm::engine::platform
{
namespace
{

// Writes one entry of every type and returns the types that came through.
std::vector<LogType> WriteOneOfEach(LogConsole& console, tests::LogCapture& capture)
{
    // The capture is shared by successive calls, so entries of an earlier round must go before the
    // new ones are counted.
    capture.Clear();
    for (LogType type : {LogType::Log, LogType::Warning, LogType::Assert, LogType::Error, LogType::Exception})
    {
        console.Write(type, "entry");
    }
    std::vector<LogType> seen;
    for (const LogEntry& entry : capture.Entries())
    {
        seen.push_back(entry.type);
    }
    return seen;
}

TEST(LogConsole, FilterLevelDropsLessSevereEntries)
{
    using enum LogType;
    struct Case
    {
        LogType level;
        std::vector<LogType> passes;
    };
    // Each row lists what passes in the order WriteOneOfEach writes it, since the vectors are
    // compared whole. Error and Assert give the same result: asserts pass at level Error and
    // errors pass at level Assert.
    const Case cases[] = {
        {Log, {Log, Warning, Assert, Error, Exception}},
        {Warning, {Warning, Assert, Error, Exception}},
        {Error, {Assert, Error, Exception}},
        {Assert, {Assert, Error, Exception}},
        {Exception, {Exception}},
    };
    LogConsole console(std::make_shared<NullLogSink>());
    tests::LogCapture capture(console);
    capture.SilenceAll();
    for (const Case& c : cases)
    {
        console.SetFilterLevel(c.level);
        EXPECT_EQ(WriteOneOfEach(console, capture), c.passes) << "level " << LogTypeName(c.level);
    }
}

TEST(LogConsole, SwitchedOffConsoleReachesNeitherSinkNorHooks)
{
    LogConsole console(std::make_shared<NullLogSink>());
    tests::LogCapture capture(console);
    int hookCalls = 0;
    console.Subscribe([&](const LogEntry&) { ++hookCalls; });

    console.SetEnabled(false);
    EXPECT_TRUE(WriteOneOfEach(console, capture).empty());
    EXPECT_EQ(hookCalls, 0);

    // Nothing was queued while the console was off: after switching on, only the five new entries
    // arrive, and the hook count goes from 0 to 5.
    console.SetEnabled(true);
    EXPECT_EQ(WriteOneOfEach(console, capture).size(), 5u);
    EXPECT_EQ(hookCalls, 5);
}

TEST(LogConsole, HookReceivesEntriesFromAnotherThreadUntilUnsubscribed)
{
    LogConsole console(std::make_shared<NullLogSink>());
    std::mutex mutex;
    std::vector<LogEntry> received;
    std::vector<std::thread::id> threads;
    const auto id = console.Subscribe(
        [&](const LogEntry& entry)
        {
            std::lock_guard lock(mutex);
            received.push_back(entry);
            threads.push_back(std::this_thread::get_id());
        });

    std::thread::id workerId;
    // The temporary thread is joined within this statement, so `workerId` and the vectors can be
    // read below without the lock.
    std::jthread(
        [&]
        {
            workerId = std::this_thread::get_id();
            console.LogException("NullReference: at Foo", "Foo()\nBar()");
        })
        .join();
    // After this the hook must stay silent, so the error logged next may not show up in
    // `received`.
    console.Unsubscribe(id);
    console.LogError("after");

    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].type, LogType::Exception);
    EXPECT_EQ(received[0].text, "NullReference: at Foo");
    EXPECT_EQ(received[0].stackTrace, "Foo()\nBar()");
    // The hook runs on the thread that logs, not on the one that subscribed, so a hook touching
    // shared data has to lock.
    EXPECT_EQ(threads[0], workerId);
}

TEST(LogConsole, ManyThreadsLoggingWhileHooksComeAndGoLoseNoEntry)
{
    LogConsole console(std::make_shared<NullLogSink>());
    tests::LogCapture capture(console);
    capture.SilenceAll();
    std::atomic<int> hookCalls{0};
    // This hook stays subscribed throughout, so it must see each of the 4 * 200 = 800 warnings
    // while other hooks come and go.
    const auto keep = console.Subscribe([&](const LogEntry&) { hookCalls.fetch_add(1); });
    {
        // The inner scope joins all the threads at its closing brace; the counts below are final
        // only after that.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t)
        {
            threads.emplace_back(
                [&]
                {
                    for (int i = 0; i < 200; ++i)
                    {
                        console.LogWarning("w");
                    }
                });
        }
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 200; ++i)
                {
                    console.Unsubscribe(console.Subscribe([](const LogEntry&) {}));
                }
            });
    }
    console.Unsubscribe(keep);
    EXPECT_EQ(capture.Count(LogType::Warning), 800u);
    EXPECT_EQ(hookCalls.load(), 800);
}

TEST(LogConsole, HookThatLogsDoesNotRecurse)
{
    LogConsole console(std::make_shared<NullLogSink>());
    tests::LogCapture capture(console);
    capture.SilenceAll();
    int hookCalls = 0;
    console.Subscribe(
        [&](const LogEntry& entry)
        {
            ++hookCalls;
            // The entry logged from inside the hook still reaches the capture but does not call
            // the hook again, so the count stays at 1 instead of recursing without end.
            console.Log("seen: " + entry.text);
        });
    console.LogError("first");
    EXPECT_EQ(hookCalls, 1);
    EXPECT_TRUE(capture.Contains(LogType::Log, "seen: first"));
}

TEST(LogCapture, ForwardsUnexpectedEntriesAndRestoresTheSink)
{
    LogConsole console(std::make_shared<NullLogSink>());
    tests::LogCapture outer(console);
    {
        tests::LogCapture inner(console);
        inner.Expect(LogType::Error, "expected");
        console.LogError("an expected failure");
        console.LogError("a surprise");
        // The inner capture records expected and unexpected entries alike; expecting one only
        // stops it from being passed on.
        EXPECT_EQ(inner.Count(LogType::Error), 2u);
    }
    // The outer capture sat behind the inner one and saw only the unexpected entry.
    ASSERT_EQ(outer.Entries().size(), 1u);
    EXPECT_EQ(outer.Entries()[0].text, "a surprise");
    console.Log("later");
    // With the inner capture gone, the console writes to the outer one again, making "a surprise"
    // and "later" two entries.
    EXPECT_EQ(outer.Entries().size(), 2u);
}

}  // namespace
}  // namespace dm::engine::platform
