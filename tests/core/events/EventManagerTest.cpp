/*
 * Exercises the typed event bus, its hand-over from worker threads to the main thread, and two
 * small helpers. The fixture installs a queue as the main-thread context; SendWithMainThread posts
 * to that queue, and handlers run when the test drains it. Handlers are held in static,
 * per-signature buses, so tests keep apart by using different keys.
 */
#include "engine/platform/LogEntry.h"
#include "engine/platform/MainThreadQueue.h"

#include "core/events/EventManager.h"
#include "core/events/MultiKeyDictionary.h"
#include "core/events/ThreadContextManager.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{

using Quillmere::Core::ThreadContextManager;

class EventManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ThreadContextManager::InitThread(&queue); }
    // The queue dies with the fixture, so the context must let go of it first.
    void TearDown() override { ThreadContextManager::InitThread(nullptr); }

    // Prefixes the running test's name, so "k" in two tests gives two keys. This matters because
    // most tests leave handlers registered that capture their locals by reference; a later send on
    // the same key could reach them.
    std::string Key(const std::string& name) const
    {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." + name;
    }

    dm::engine::platform::MainThreadQueue queue;
};

// A plain function can't capture, so Receive finds the current test's vector through this pointer.
// It must be set before the first send.
std::vector<int>* g_received = nullptr;
void Receive(int v)
{
    g_received->push_back(v);
}

TEST_F(EventManagerTest, ArgumentListsAreSeparateBusesForTheSameKey)
{
    const std::string key = Key("k");
    int none = 0;
    std::vector<int> ints;
    EventManager<>::Register(key, EventManager<>::Handler::From(this, [&] { ++none; }));
    EventManager<int>::Register(key,
                                EventManager<int>::Handler::From(this, [&](int v) { ints.push_back(v); }));
    // Reaches neither handler: the key matches, but nobody registered for three ints.
    EventManager<int, int, int>::Send(key, 1, 2, 3);
    EventManager<>::Send(key);
    EventManager<int>::Send(key, 5);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(ints, std::vector<int>{5});
}

TEST_F(EventManagerTest, AHandlerRegisteredTwiceIsCalledTwiceAndOneUnRegisterRemovesOne)
{
    const std::string key = Key("k");
    std::vector<int> got;
    g_received = &got;
    EventManager<int>::Register(key, &Receive);
    EventManager<int>::Register(key, &Receive);
    EventManager<int>::Send(key, 1);
    // A function pointer equals itself wherever it is taken, so this finds one of the two
    // registrations. Value 1 therefore arrives twice, 2 once and 3 not at all.
    EventManager<int>::UnRegister(key, &Receive);
    EventManager<int>::Send(key, 2);
    EventManager<int>::UnRegister(key, &Receive);
    EventManager<int>::UnRegister(key, &Receive);  // nothing left: nothing happens
    EventManager<int>::Send(key, 3);
    EXPECT_EQ(got, (std::vector<int>{1, 1, 2}));
    EXPECT_FALSE(EventManager<int>::HasRegister(key));
}

TEST_F(EventManagerTest, AWorkerThreadSendReachesTheHandlersOnTheMainThread)
{
    const std::string key = Key("OnPingRTT");
    const auto mainId = std::this_thread::get_id();
    std::vector<int> got;
    bool onMain = true;
    EventManager<int>::Register(
        key, EventManager<int>::Handler::From(this,
                                              [&](int ms)
                                              {
                                                  got.push_back(ms);
                                                  // Accumulates with &&, so a single call on the wrong
                                                  // thread keeps it false.
                                                  onMain = onMain && std::this_thread::get_id() == mainId;
                                              }));
    std::thread worker(
        [&]
        {
            for (int ms : {40, 41, 42})
            {
                EventManager<int>::SendWithMainThread(key, ms);
            }
        });
    // Joining first makes the check below meaningful: all three sends have finished, and still no
    // handler has run.
    worker.join();
    EXPECT_TRUE(got.empty()) << "nothing runs before the main thread drains";
    queue.Drain();
    EXPECT_EQ(got, (std::vector<int>{40, 41, 42}));
    EXPECT_TRUE(onMain);
}

TEST_F(EventManagerTest, SendWithMainThreadPostsForAnEmptiedKeyButNotForANewOne)
{
    const std::string emptied = Key("emptied");
    const std::string never = Key("never");
    std::vector<int> got;
    // Kept in a variable because the same handler is registered, removed and registered again.
    auto handler = EventManager<int>::Handler::From(this, [&](int v) { got.push_back(v); });
    EventManager<int>::Register(emptied, handler);
    EventManager<int>::UnRegister(emptied, handler);
    EXPECT_FALSE(EventManager<int>::HasRegister(emptied));

    EventManager<int>::SendWithMainThread(emptied, 1);
    EventManager<int>::SendWithMainThread(never, 2);
    // Only the value 1 was posted. Unregistering the last handler leaves the key known to the bus,
    // while "never" had not been seen when its send came.
    EXPECT_EQ(queue.Pending(), 1u);
    // Handlers registered between the post and the drain are called; the never-seen key stays unposted.
    EventManager<int>::Register(emptied, handler);
    EventManager<int>::Register(never, handler);
    queue.Drain();
    EXPECT_EQ(got, std::vector<int>{1});
}

TEST_F(EventManagerTest, PostingWithoutAContextDropsTheWorkWithAnError)
{
    // Undoes the fixture's SetUp, so the send below finds no queue to post to.
    ThreadContextManager::InitThread(nullptr);
    dm::tests::LogCapture capture;
    capture.Expect(dm::engine::platform::LogType::Error, "no main-thread context");
    const std::string key = Key("k");
    EventManager<int>::Register(key, EventManager<int>::Handler::From(this, [](int) {}));
    EventManager<int>::SendWithMainThread(key, 1);
    EXPECT_EQ(capture.Count(dm::engine::platform::LogType::Error), 1u);
}

TEST(ThreadContextManager, GenUUIDCountsUpByOne)
{
    const auto first = ThreadContextManager::GenUUID();
    // The count is shared by the process and may have advanced already, so the test relies on the
    // step and not on a fixed start.
    EXPECT_GE(first, 1);
    EXPECT_EQ(ThreadContextManager::GenUUID(), first + 1);
}

TEST(MultiKeyDictionary, IndexingMakesTheInnerMapButContainsKeyNeverDoes)
{
    MultiKeyDictionary<int, std::string, int> dic;
    EXPECT_FALSE(dic.ContainsKey(1, "a"));
    EXPECT_EQ(dic.Count(), 0u);
    // Reading through the index is enough to insert an empty inner map, which raises the count
    // from 0 to 1.
    EXPECT_TRUE(dic[1].empty());
    EXPECT_EQ(dic.Count(), 1u);
    dic[1]["a"] = 5;
    EXPECT_TRUE(dic.ContainsKey(1, "a"));
    EXPECT_FALSE(dic.ContainsKey(1, "b"));
}

}  // namespace
