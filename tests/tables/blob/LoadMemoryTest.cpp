// What a load allocates, against the blob's size: counts the bytes operator new hands out while a
// load runs.
#include "tables/blob/BlobStore.h"
#include "tables/content/BlobWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> counting{false};
std::atomic<std::size_t> allocated{0};
}  // namespace

void* operator new(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
    {
        allocated.fetch_add(size, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace dm::tables
{
namespace
{

// Every byte operator new gave out while `store` loaded `blob`.
std::size_t BytesToLoad(BlobStore& store, std::vector<std::uint8_t> blob, TableStatus& status)
{
    allocated = 0;
    counting = true;
    status = store.Load(std::move(blob));
    counting = false;
    return allocated;
}

void Put32(std::vector<std::uint8_t>& b, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (24 - 8 * i)));
    }
}

// One table "T" of three int columns with key kind `kind`, claiming `rows` rows whose offsets are all 0,
// with four bytes for each row after them.
std::vector<std::uint8_t> ClaimingRows(std::int32_t rows, std::uint8_t kind)
{
    std::vector<std::uint8_t> b;
    Put32(b, 1);
    Put32(b, 11);  // the block, right after the one name
    b.insert(b.end(), {0, 1, 'T'});
    Put32(b, 0);
    Put32(b, 3);
    for (int i = 0; i < 3; ++i)
    {
        b.insert(b.end(), {0, 0, 1});  // an empty name, int
    }
    Put32(b, rows);
    b.resize(b.size() + 4 * static_cast<std::size_t>(rows));
    b.push_back(kind);
    b.resize(b.size() + 4 * static_cast<std::size_t>(rows));
    return b;
}

TEST(BlobLoadMemory, ClaimedRowsTheBlobCannotHoldAreRefusedBeforeTheirKeyMapsAreMade)
{
    // The row offsets fit, and room for an id per row: an id map is made (and the offsets fail), but not
    // key maps for rows that would need two or three key ints more each.
    constexpr std::int32_t kRows = 100000;
    for (const std::uint8_t kind : {std::uint8_t{0}, std::uint8_t{2}, std::uint8_t{3}})
    {
        const std::vector<std::uint8_t> blob = ClaimingRows(kRows, kind);
        BlobStore store;
        TableStatus status;
        const std::size_t bytes = BytesToLoad(store, blob, status);
        ASSERT_FALSE(status.ok());
        if (kind == 0)
        {
            // An id alone fits in the bytes after the offsets; the rows' offsets lead nowhere.
            EXPECT_EQ(status.error->kind, TableErrorKind::BadOffset) << status.error->Describe();
        }
        else
        {
            EXPECT_EQ(status.error->kind, TableErrorKind::BadCount) << status.error->Describe();
        }
        EXPECT_LT(bytes, blob.size() * (kind == 0 ? 8 : 1)) << int{kind};
    }
}

TEST(BlobLoadMemory, ASoundBlobOfManyRowsTakesAFewTimesItsSize)
{
    TableDraft table{"Ids", {{"ID", 1}}, 0, {}};
    for (std::int32_t id = 1; id <= 50000; ++id)
    {
        table.rows.push_back({id});
    }
    std::vector<std::uint8_t> blob;
    ASSERT_TRUE(BlobWriter::Write({table}, blob).ok());
    const std::size_t size = blob.size();
    BlobStore store;
    TableStatus status;
    const std::size_t bytes = BytesToLoad(store, std::move(blob), status);
    ASSERT_TRUE(status.ok()) << status.error->Describe();
    EXPECT_EQ(store.GetCount("Ids"), 50000);
    EXPECT_LT(bytes, 8 * size);
}

}  // namespace
}  // namespace dm::tables
