/*
 * Checks the counters, callbacks, double-release assertion and thread use of
 * Framework::ObjectPool, then the list and dictionary pools, which hand collections back empty.
 * Objects move between caller and pool as shared pointers, so comparing pointers shows whether one
 * was reused. The collection pools are static, so their state carries over between tests.
 */
#include "core/pools/DictionaryPool.h"
#include "core/pools/FrameworkObjectPool.h"
#include "core/pools/ListPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{

struct Item
{
    int value = 0;
};

TEST(FrameworkObjectPool, CountsWhatItCreatesAndWhatIsOut)
{
    Framework::ObjectPool<Item> pool;
    auto a = pool.Get();
    auto b = pool.Get();
    EXPECT_EQ(pool.countAll(), 2);
    EXPECT_EQ(pool.countActive(), 2);
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.countInactive(), 2);
    EXPECT_EQ(pool.countActive(), 0);
    // b was released last and comes out first.
    EXPECT_EQ(pool.Get(), b);

    // Elements still out when the pool is cleared make countActive negative on their way back.
    auto c = pool.Get();
    // Both objects are out at this point: b, and a under the name c. Clear sets the total to 0,
    // and the two releases then store two objects, so active is 0 - 2 = -2.
    pool.Clear();
    EXPECT_EQ(pool.countAll(), 0);
    pool.Release(b);
    pool.Release(c);
    EXPECT_EQ(pool.countActive(), -2);
}

TEST(FrameworkObjectPool, RunsGetCallbackAfterAndReleaseCallbackBeforeStoring)
{
    std::vector<std::string> calls;
    Framework::ObjectPool<Item> pool([&](Item& i) { calls.push_back("get " + std::to_string(i.value)); },
                                     [&](Item& i)
                                     {
                                         // Logged before the reset, so "release 5" shows that the
                                         // callback sees the object as the caller left it. The
                                         // reset is why the second Get logs 0.
                                         calls.push_back("release " + std::to_string(i.value));
                                         i.value = 0;
                                     });
    auto item = pool.Get();
    item->value = 5;
    pool.Release(item);
    pool.Get();
    EXPECT_EQ(calls, (std::vector<std::string>{"get 0", "release 5", "get 0"}));
}

TEST(FrameworkObjectPoolDeathTest, AssertsOnADoubleReleaseInDebugBuilds)
{
    Framework::ObjectPool<Item> pool;
    auto item = pool.Get();
    pool.Release(item);
    // Without debug assertions this macro simply runs the statement and expects no death, so the
    // second release really takes place there.
    EXPECT_DEBUG_DEATH(pool.Release(item), "released twice");
}

TEST(FrameworkObjectPool, IsSafeFromSeveralThreads)
{
    Framework::ObjectPool<Item> pool;
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&pool]
            {
                for (int i = 0; i < kRounds; ++i)
                {
                    auto item = pool.Get();
                    // Needs no lock: between Get and Release the object belongs to this thread
                    // alone.
                    ++item->value;
                    // Moved, so the thread keeps no reference to an object that another thread may
                    // take next.
                    pool.Release(std::move(item));
                }
            });
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    // A thread holds at most one object at a time, so four threads never need more than four,
    // however many of the 8000 rounds overlap.
    EXPECT_LE(pool.countAll(), kThreads);
    EXPECT_EQ(pool.countActive(), 0);
}

TEST(ListPool, HandsBackReleasedCollectionsEmpty)
{
    auto list = Framework::ListPool<int>::Get();
    list->assign({1, 2, 3});
    Framework::ListPoolExt::ReleaseToPool(list);
    auto again = Framework::ListPool<int>::Get();
    // The same vector comes back, which shows that it was emptied and not replaced.
    EXPECT_EQ(again, list);
    EXPECT_TRUE(again->empty());

    using TextPool = Framework::DictionaryPool<std::string, std::string>;
    auto dic = TextPool::Get();
    (*dic)["a"] = "b";
    TextPool::Release(dic);
    EXPECT_TRUE(TextPool::Get()->empty());
}

TEST(ListPool, RefusesANullListNamingTheArgument)
{
    // The pool for double is shared by the process, so the test compares with the earlier count
    // instead of expecting 0.
    const int before = Framework::ListPool<double>::Pool().countInactive();
    try
    {
        // The element type is spelled out because it cannot be deduced from nullptr.
        Framework::ListPoolExt::ReleaseToPool<double>(nullptr);
        FAIL() << "expected invalid_argument";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "source");
    }
    EXPECT_EQ(Framework::ListPool<double>::Pool().countInactive(), before);
}

}  // namespace
