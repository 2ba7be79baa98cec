/*
 * Checks the static ObjectPool and the per-instance InstancePool: when objects are cleaned, how
 * the cap limits storage, and in which order objects come out. The static pool keeps its stack and
 * cap per record type, so tests use separate Record<N> types and reset what they change.
 * InstancePool shares only the cap between instances.
 */
#include "core/pools/InstancePool.h"
#include "core/pools/ResourceObjectPool.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Quillmere::Resource::InstancePool;
using Quillmere::Resource::IPoolObject;
using Quillmere::Resource::ObjectPool;

// Each test takes a record type of its own: the static pools hold one set of state per type.
template <int N>
struct Record : IPoolObject
{
    int value = 0;
    // Counts the Cleanup calls and is not reset by them, so a test can tell a second cleaning from
    // the first.
    int cleaned = 0;
    void Cleanup() override
    {
        value = 0;
        ++cleaned;
    }
};

TEST(ResourceObjectPool, DoubleRecycleCleansTwiceAndStoresOnce)
{
    using R = Record<1>;
    auto obj = ObjectPool<R>::GetObj();
    obj->value = 7;
    ObjectPool<R>::Recycle(obj);
    ObjectPool<R>::Recycle(obj);
    EXPECT_EQ(obj->cleaned, 2);
    EXPECT_EQ(obj->value, 0);
    EXPECT_EQ(ObjectPool<R>::GetSize(), 1);
    EXPECT_EQ(ObjectPool<R>::GetObj(), obj);
    // The object was stored once, so the pool is empty after the first GetObj and this one has to
    // make a new object.
    EXPECT_NE(ObjectPool<R>::GetObj(), obj);
}

TEST(ResourceObjectPool, KeepsItsCapAndCleansWhatItDrops)
{
    using R = Record<2>;
    struct Case
    {
        int held;
        int init;
        int expected;
    };
    // Init pushes min(init, cap) whatever is already held, so a pool past its cap only grows by Init.
    for (const Case c : {Case{0, 80, 50}, Case{45, 10, 55}, Case{0, -3, 0}})
    {
        // The pool is static, so what the previous case left has to go first.
        ObjectPool<R>::Cleanup();
        ObjectPool<R>::Init(c.held);
        // With the cap at 50, Init(80) on an empty pool adds 50, Init(10) on top of 45 gives 55,
        // and Init(-3) adds nothing.
        ObjectPool<R>::Init(c.init);
        EXPECT_EQ(ObjectPool<R>::GetSize(), c.expected) << c.held << " held, Init(" << c.init << ")";
    }
    ObjectPool<R>::Cleanup();
    ObjectPool<R>::Init(80);
    auto extra = std::make_shared<R>();
    // The pool is full at 50, so the object is not stored, yet it is still cleaned and lets go of
    // its state.
    ObjectPool<R>::Recycle(extra);
    EXPECT_EQ(extra->cleaned, 1);
    EXPECT_EQ(ObjectPool<R>::GetSize(), 50);

    ObjectPool<R>::setMaxCount(3);
    EXPECT_EQ(ObjectPool<R>::GetSize(), 50) << "lowering the cap trims nothing";
    ObjectPool<R>::Cleanup();
    // Now the lowered cap applies: min(10, 3) = 3.
    ObjectPool<R>::Init(10);
    EXPECT_EQ(ObjectPool<R>::GetSize(), 3);
    // The cap outlives the test, so it is set back to 50.
    ObjectPool<R>::setMaxCount(50);
    ObjectPool<R>::Cleanup();
}

TEST(ResourceObjectPool, HandsOutLastInFirstOutAndIgnoresNull)
{
    using R = Record<3>;
    auto a = ObjectPool<R>::GetObj();
    auto b = ObjectPool<R>::GetObj();
    ObjectPool<R>::Recycle(a);
    ObjectPool<R>::Recycle(b);
    ObjectPool<R>::Recycle(nullptr);
    EXPECT_EQ(ObjectPool<R>::GetSize(), 2);
    EXPECT_EQ(ObjectPool<R>::GetObj(), b);
    EXPECT_EQ(ObjectPool<R>::GetObj(), a);
    EXPECT_EQ(a->cleaned, 1) << "not cleaned again on the way out";
}

TEST(InstancePool, SharesItsCapAcrossInstancesButNotItsStack)
{
    using R = Record<4>;
    InstancePool<R> first;
    InstancePool<R> second;
    first.setMaxCount(2);
    EXPECT_EQ(second.maxCount(), 2);
    first.Init(5);
    EXPECT_EQ(first.GetSize(), 2);
    EXPECT_EQ(second.GetSize(), 0);

    auto obj = second.GetObj();
    second.Recycle(obj);
    second.Recycle(obj);
    EXPECT_EQ(obj->cleaned, 2);
    EXPECT_EQ(second.GetSize(), 1);
    // Set through either instance, the cap is common to all pools of this type, so it goes back to
    // 50 here.
    first.setMaxCount(50);
}

}  // namespace
