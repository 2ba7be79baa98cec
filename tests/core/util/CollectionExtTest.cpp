/*
 * Checks the collection helpers on filled, empty and null lists, since the answers for the last
 * two differ in places, and checks a pooled key-value record. Filtered copies are borrowed from a
 * list pool, so the tests hand them back after reading them.
 */
#include "core/util/CollectionExt.h"
#include "core/util/KeyValueRecords.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Items = std::vector<IntKeyValue>;
// Selects by key alone, so entries with equal keys tie and their values tell which one was picked.
const auto keyOf = [](const IntKeyValue& kv) { return kv.key; };

TEST(CollectionExt, QueriesAndTheirAnswersForNoneAndEmpty)
{
    const Items items{{1, 10}, {2, 20}, {3, 30}};
    const Items empty;
    const Items* none = nullptr;
    const CollectionExt::Predicate<IntKeyValue> big = [](const IntKeyValue& kv) { return kv.value > 15; };
    const CollectionExt::Predicate<IntKeyValue> never = [](const IntKeyValue&) { return false; };

    EXPECT_EQ(CollectionExt::First(&items, big), (IntKeyValue{2, 20}));
    EXPECT_EQ(CollectionExt::First(none, big), IntKeyValue{});
    EXPECT_EQ(CollectionExt::FirstIndex(&items, never), -1);
    EXPECT_EQ(CollectionExt::FirstIndex(&items), 0);
    EXPECT_EQ(CollectionExt::FirstIndex(&empty), -1);
    EXPECT_EQ(CollectionExt::FirstIndex(none), -1);
    EXPECT_TRUE(CollectionExt::Any(&items));
    EXPECT_FALSE(CollectionExt::Any(&empty));
    // All holds for an empty list even with a predicate that never matches, but a null list
    // answers false.
    EXPECT_TRUE(CollectionExt::All(&empty, never));
    EXPECT_FALSE(CollectionExt::All(none, big));
    EXPECT_FALSE(CollectionExt::All(&items, big));
    EXPECT_EQ(CollectionExt::Count(&items, big), 2);
    EXPECT_EQ(CollectionExt::Count(none, big), 0);
    EXPECT_EQ(CollectionExt::IndexOf(items, IntKeyValue{3, 30}), 2);
    EXPECT_EQ(CollectionExt::IndexOf(items, IntKeyValue{3, 31}), -1);
}

TEST(CollectionExt, MaxAndMinKeepTheFirstOfTies)
{
    // Key 5 appears twice, with values 2 and 3; a result of 2 shows that a later equal key does
    // not replace the first.
    const Items forMax{{3, 1}, {5, 2}, {5, 3}};
    const Items forMin{{2, 1}, {1, 2}, {1, 3}};
    EXPECT_EQ(CollectionExt::Max(forMax, keyOf).value, 2);
    EXPECT_EQ(CollectionExt::Min(forMin, keyOf).value, 2);
    EXPECT_EQ(CollectionExt::Max(Items{}, keyOf), IntKeyValue{});
}

TEST(CollectionExt, FilteredCopiesComeFromTheListPool)
{
    const Items items{{1, 10}, {2, 20}, {3, 30}};
    const Items* none = nullptr;
    auto list = CollectionExt::FirstList(
        &items, CollectionExt::Predicate<IntKeyValue>([](const IntKeyValue& kv) { return kv.key != 2; }));
    EXPECT_EQ(*list, (Items{{1, 10}, {3, 30}}));
    // The contents must be read before this, since the pool may hand the same list to the next
    // caller.
    Framework::ListPoolExt::ReleaseToPool(list);

    auto fromNone = CollectionExt::FirstList(none);
    // Compares the handles, not the contents. The next check shows that the old entries 1 and 3
    // are gone.
    EXPECT_EQ(fromNone, list) << "the released list is handed out again";
    EXPECT_TRUE(fromNone->empty());
    Framework::ListPoolExt::ReleaseToPool(fromNone);
    EXPECT_EQ(CollectionExt::ToList(items)->size(), 3u);
}

TEST(CollectionExt, IndexedAndReverseWalks)
{
    const std::vector<std::any> mixed{std::any(4), std::any(std::string("x")), std::any(6)};
    std::vector<int> got;
    // Each hit is coded as index * 100 + value. The string at index 1 is skipped but still uses up
    // its index, so 6 arrives as 206, not 106.
    CollectionExt::ForIndex<int>(mixed, [&](std::int32_t i, int v) { got.push_back(i * 100 + v); });
    EXPECT_EQ(got, (std::vector<int>{4, 100, 206}));

    std::vector<int> reversed;
    CollectionExt::ForEachReverse(std::vector<int>{1, 2, 3}, [&](int v) { reversed.push_back(v); });
    EXPECT_EQ(reversed, (std::vector<int>{3, 2, 1}));
}

TEST(KeyValueRecords, PooledPairCleansToZero)
{
    Quillmere::Core::IntIntKeyValue kv(4, 5);
    kv.Cleanup();
    EXPECT_EQ(kv.key, 0);
    EXPECT_EQ(kv.value, 0);
}

}  // namespace
