/*
 * Checks the queue that carries callbacks from any thread to one owner thread. Workers post, and
 * the owner runs the callbacks when it calls Drain, which returns how many it took. The thread
 * that creates the queue starts as its owner, and BindToCurrentThread moves that role.
 */
#include "engine/platform/LogConsole.h"
#include "engine/platform/MainThreadQueue.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace dm::engine::platform
{
namespace
{

TEST(MainThreadQueue, RunsWorkerPostsOnTheOwnerAtTheNextDrainInPerThreadOrder)
{
    constexpr int kThreads = 4;
    constexpr int kPostsEach = 500;
    MainThreadQueue queue;
    const std::thread::id owner = std::this_thread::get_id();

    // Only the owner touches `ran`; a post that ran elsewhere would show as a race and a wrong id.
    std::vector<std::pair<int, int>> ran;
    // A plain bool is enough because only the callbacks write it, and they run inside Drain on
    // this thread.
    bool allOnOwner = true;
    std::atomic<int> notMain{0};
    {
        // Leaving this scope joins the workers, so all 2000 posts are in the queue before the
        // checks begin.
        std::vector<std::jthread> workers;
        for (int t = 0; t < kThreads; ++t)
        {
            workers.emplace_back(
                [&, t]
                {
                    if (!queue.IsMainThread())
                    {
                        notMain.fetch_add(1);
                    }
                    for (int i = 0; i < kPostsEach; ++i)
                    {
                        queue.Post(
                            [&, t, i]
                            {
                                allOnOwner = allOnOwner && std::this_thread::get_id() == owner;
                                ran.emplace_back(t, i);
                            });
                    }
                });
        }
    }
    EXPECT_TRUE(ran.empty());  // nothing runs before the drain
    EXPECT_EQ(notMain.load(), kThreads);
    EXPECT_TRUE(queue.IsMainThread());

    EXPECT_EQ(queue.Drain(), static_cast<std::size_t>(kThreads * kPostsEach));
    EXPECT_TRUE(allOnOwner);
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kPostsEach));
    // Posts of different threads may interleave in any way, but within one thread `i` must count
    // up from 0 without a gap. `next[t]` holds the number expected next from thread t.
    std::vector<int> next(kThreads, 0);
    for (const auto& [t, i] : ran)
    {
        EXPECT_EQ(i, next[t]) << "thread " << t;
        next[t] = i + 1;
    }
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueue, DrainsWhileWorkersKeepPosting)
{
    MainThreadQueue queue;
    std::atomic<bool> stop{false};
    int ran = 0;
    std::jthread worker(
        [&]
        {
            for (int i = 0; i < 2000; ++i)
            {
                queue.Post([&] { ++ran; });
            }
            stop = true;
        });
    while (!stop.load())
    {
        queue.Drain();
    }
    worker.join();
    // Callbacks posted after the loop's last drain but before `stop` was seen are still waiting;
    // without this drain the count could fall short of 2000.
    queue.Drain();
    EXPECT_EQ(ran, 2000);
}

TEST(MainThreadQueue, CallbackPostedDuringADrainRunsAtTheNextDrain)
{
    MainThreadQueue queue;
    std::vector<int> order;
    queue.Post(
        [&]
        {
            order.push_back(1);
            queue.Post([&] { order.push_back(3); });
            EXPECT_EQ(queue.Drain(), 0u);  // nested: must not run the post above early
        });
    // Already queued when the drain starts, so it runs in the same drain, ahead of the 3 that the
    // first callback posts.
    queue.Post([&] { order.push_back(2); });

    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueue, ThrowingCallbackIsReportedAndTheRestStillRun)
{
    LogConsole console;
    // The console and its capture are declared before the queue, so they outlive it.
    tests::LogCapture capture(console);
    capture.Expect(LogType::Exception, "boom");
    MainThreadQueue queue(&console);
    int ran = 0;
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { ++ran; });

    // The callback that threw counts as drained too, hence 2 although `ran` is only 1.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(capture.Contains(LogType::Exception, "boom"));
}

TEST(MainThreadQueue, OwnerMovesWithBindToCurrentThread)
{
    MainThreadQueue queue;
    std::jthread([&] { queue.BindToCurrentThread(); }).join();
    // Ownership stays with the last thread that bound itself, even once it has ended; it does not
    // fall back to the creator.
    EXPECT_FALSE(queue.IsMainThread());
    queue.BindToCurrentThread();
    EXPECT_TRUE(queue.IsMainThread());
}

}  // namespace
}  // namespace dm::engine::platform
