/*
 * Builds table blobs from drafts, loads them into a store and checks what can be read back or how
 * the load fails. Some faults sit in the drafts, others are patched into the finished bytes at
 * offsets worked out by hand. Those sums follow the layout: a table count, one offset per table,
 * the table names, then the table blocks; a block holds a skipped int, the field count, the field
 * entries, the row count, the row offsets and the rows. Numbers are stored highest byte first. A
 * layout change moves the patched places and the sums here.
 */
#include "core/storage/Utf8.h"

#include "tables/blob/BlobStore.h"
#include "tables/blob/ValueDecoder.h"
#include "tables/content/BlobWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace dm::tables
{
namespace
{

std::vector<std::uint8_t> Write(std::vector<TableDraft> tables)
{
    std::vector<std::uint8_t> blob;
    // gtest's ASSERT macros need a void function, so a failed write is only reported here and the
    // test goes on with whatever bytes came back.
    EXPECT_TRUE(BlobWriter::Write(std::move(tables), blob).ok());
    return blob;
}

// Key kind 2 finds rows by (heroId, lv). The ids 1003, 9, 4 are not sorted, heroId 3 comes twice
// with a different lv, and one heroId is negative, so stored order, the second key part and the
// sign each have a row that tests them.
TableDraft Heroes()
{
    return {"CharacterLv",
            {{"ID", 1}, {"heroId", 1}, {"lv", 1}, {"item", 7}},
            2,
            {{std::int32_t{1003}, std::int32_t{3}, std::int32_t{2}, IntArray(std::vector<std::int32_t>{5})},
             {std::int32_t{9}, std::int32_t{-1}, std::int32_t{5}, IntArray()},
             {std::int32_t{4}, std::int32_t{3}, std::int32_t{1}, IntArray()}}};
}

// The second table has no rows, but its block bounds the first one, which the row offset faults
// below rely on.
std::vector<std::uint8_t> Sample()
{
    return Write({Heroes(), TableDraft{"Empty", {{"ID", 1}}, 0, {}}});
}

// A span has no equality operator, so the ids are copied into a vector to be compared.
std::vector<std::int32_t> Ids(std::span<const std::int32_t> ids)
{
    return {ids.begin(), ids.end()};
}

// Overwrites four bytes, highest first: 1 << 30 becomes 40 00 00 00 and -8 becomes FF FF FF F8.
// The bytes must already be there, since b is not grown.
void PutInt(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        b[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (24 - 8 * i));
    }
}

TEST(BlobStore, FindsRowsByIdAndUnionKeyAndKeepsStoredOrder)
{
    BlobStore store;
    ASSERT_TRUE(store.Load(Sample()).ok());
    EXPECT_EQ(Ids(store.GetIdList("CharacterLv")), (std::vector<std::int32_t>{1003, 9, 4}));
    EXPECT_EQ(store.GetCount("Empty"), 0);
    EXPECT_EQ(store.GetIdByUnionKey("CharacterLv", 3, 2), 1003);
    EXPECT_EQ(store.GetIdByUnionKey("CharacterLv", -1, 5), 9);
    // heroId 3 is stored with lv 2 and lv 1 but not 3, and a pair without a row gives -1.
    EXPECT_EQ(store.GetIdByUnionKey("CharacterLv", 3, 3), -1);
    // The key holds lv in its upper 32 bits and heroId, taken as unsigned, in the lower: lv 5 with
    // heroId -1 is 5 * 4294967296 + 4294967295. A sign-extended -1 would spill into lv's half.
    EXPECT_EQ(store.GetTableMetaData("CharacterLv").union2keys.count(5ull * 4294967296ull + 4294967295ull),
              1u);
    EXPECT_EQ(store.GetReadStartPos("CharacterLv", 77), -1);

    store.SetReadStartPos(store.GetReadStartPos("CharacterLv", 1003));
    // Each read moves the cursor past its cell, so the codes must follow the columns: three ints
    // (1), then an int array (7).
    EXPECT_EQ(std::get<std::int32_t>(store.ReadObject(1)), 1003);
    EXPECT_EQ(std::get<std::int32_t>(store.ReadObject(1)), 3);
    EXPECT_EQ(std::get<std::int32_t>(store.ReadObject(1)), 2);
    EXPECT_EQ(std::get<IntArray>(store.ReadObject(7)), IntArray(std::vector<std::int32_t>{5}));

    EXPECT_THROW(store.GetCount("Missing"), TableException);
    // 23 is no known type code, and a refused read must not move the cursor.
    const int before = store.ReadStartPos();
    EXPECT_THROW(store.ReadObject(23), TableException);
    EXPECT_EQ(store.ReadStartPos(), before);
}

TEST(BlobStore, EmptyBlobLoadsAsAnEmptyStore)
{
    BlobStore store;
    // Four zero bytes are a table count of 0; three bytes would be too short for a count and are
    // refused.
    ASSERT_TRUE(store.Load({0, 0, 0, 0}).ok());
    EXPECT_TRUE(store.GetTBMetaDatas().empty());
    // An unknown table throws, so it cannot be mistaken for a known table without rows, whose
    // count is 0.
    EXPECT_THROW(store.GetIdList("Match"), TableException);
}

// With key kind 1 the id list still has one slot for each of the three rows, but the slots stay 0,
// and looking up the stored id 1003 gives -1.
TEST(BlobStore, KeyKindWithoutIdMapCountsRowsButFindsNone)
{
    TableDraft odd = Heroes();
    odd.keyKind = 1;
    BlobStore store;
    ASSERT_TRUE(store.Load(Write({odd})).ok());
    EXPECT_EQ(store.GetCount("CharacterLv"), 3);
    EXPECT_EQ(Ids(store.GetIdList("CharacterLv")), (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(store.GetReadStartPos("CharacterLv", 1003), -1);
}

// One damage done to a fresh Sample() and the error the load must then give.
struct Corruption
{
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    TableErrorKind kind;
    // Empty text when the fault lies in the table count or after the last table, where no single
    // table can be named.
    const char* table;
};

// Offsets in the sample: 0 count, 4 and 8 table offsets, 12 names; the first table block follows them.
std::size_t FirstTable(const std::vector<std::uint8_t>& b)
{
    // Bytes 4 to 7 hold the first table's offset. The bytes are widened before the shift, because
    // a value of 128 or more shifted by 24 does not fit an int.
    return static_cast<std::size_t>(b[4]) << 24 | static_cast<std::size_t>(b[5]) << 16 |
           static_cast<std::size_t>(b[6]) << 8 | b[7];
}

// Where "CharacterLv"'s row count sits: after the skipped int, the field count and four field entries.
std::size_t RowCountAt(const std::vector<std::uint8_t>& b)
{
    // A field entry is a 2-byte name length, the name and a 1-byte type code: "ID" takes 5 bytes,
    // "heroId" 9, "lv" 5 and "item" 7. With the 8 bytes before them the row count sits 34 bytes
    // into the block. Changing the columns of Heroes() changes this sum.
    return FirstTable(b) + 8 + (2 + 2 + 1) + (2 + 6 + 1) + (2 + 2 + 1) + (2 + 4 + 1);
}

TEST(BlobStore, RejectsMalformedBlobsWithWhereAndLeavesTheStoreUnchanged)
{
    const std::vector<Corruption> cases = {
        {"too short for a count", [](auto& b) { b.resize(3); }, TableErrorKind::OutOfRange, ""},
        {"negative table count", [](auto& b) { PutInt(b, 0, -1); }, TableErrorKind::BadCount, ""},
        {"huge table count", [](auto& b) { PutInt(b, 0, 0x7FFFFFFF); }, TableErrorKind::BadCount, ""},
        {"table offset past the end", [](auto& b) { PutInt(b, 4, 1 << 30); }, TableErrorKind::BadOffset,
         "CharacterLv"},
        {"negative table offset", [](auto& b) { PutInt(b, 4, -8); }, TableErrorKind::BadOffset,
         "CharacterLv"},
        {"huge field count", [](auto& b) { PutInt(b, FirstTable(b) + 4, 1 << 28); }, TableErrorKind::BadCount,
         "CharacterLv"},
        {"unknown type code", [](auto& b) { b[FirstTable(b) + 8 + 4] = 23; }, TableErrorKind::UnknownType,
         "CharacterLv"},
        {"negative row count", [](auto& b) { PutInt(b, RowCountAt(b), -2); }, TableErrorKind::BadCount,
         "CharacterLv"},
        {"huge row count", [](auto& b) { PutInt(b, RowCountAt(b), 1 << 29); }, TableErrorKind::BadCount,
         "CharacterLv"},
        {"row offset past the end", [](auto& b) { PutInt(b, RowCountAt(b) + 4, 1 << 30); },
         TableErrorKind::BadOffset, "CharacterLv"},
        {"row offset on the last byte",
         [](auto& b)
         { PutInt(b, RowCountAt(b) + 4, static_cast<std::int32_t>(b.size() - FirstTable(b) - 2)); },
         TableErrorKind::BadOffset, "CharacterLv"},
        {"truncated inside the directory", [](auto& b) { b.resize(RowCountAt(b) + 6); },
         TableErrorKind::BadCount, "CharacterLv"},
        // Row offsets must lead to where each row really starts: another place would decode bytes of
        // the table's own header or of another row.
        {"row offset of -1", [](auto& b) { PutInt(b, RowCountAt(b) + 4, -1); }, TableErrorKind::BadOffset,
         "CharacterLv"},
        {"row offset of 0 (the table's start)", [](auto& b) { PutInt(b, RowCountAt(b) + 4, 0); },
         TableErrorKind::BadOffset, "CharacterLv"},
        {"row offset inside the row offsets",
         [](auto& b)
         { PutInt(b, RowCountAt(b) + 4, static_cast<std::int32_t>(RowCountAt(b) - FirstTable(b))); },
         TableErrorKind::BadOffset, "CharacterLv"},
        {"second row offset on the first row",
         [](auto& b) {
             // Row offsets count from the table's start. The first row begins after the row count
             // (4), three row offsets (4 * 3) and one more byte, and the second offset is made to
             // point there too.
             PutInt(b, RowCountAt(b) + 8,
                    static_cast<std::int32_t>(RowCountAt(b) + 4 * 3 + 1 + 4 - FirstTable(b)));
         },
         TableErrorKind::BadOffset, "CharacterLv"},
        {"rows swapped",
         [](auto& b)
         {
             // Exchanges the 4 bytes of the first row offset with those of the second. Both still
             // lead to real rows, so only a check of their order can catch it.
             std::swap_ranges(b.begin() + static_cast<std::ptrdiff_t>(RowCountAt(b) + 4),
                              b.begin() + static_cast<std::ptrdiff_t>(RowCountAt(b) + 8),
                              b.begin() + static_cast<std::ptrdiff_t>(RowCountAt(b) + 8));
         },
         TableErrorKind::BadOffset, "CharacterLv"},
        {"the second table block moved one byte on",
         [](auto& b)
         {
             // Bytes 8 to 11 hold the offset of "Empty". Read one byte late, its field count takes
             // in the first byte of the name length: 00 00 00 01 turns into 00 00 01 00, so 256
             // fields are claimed where one is stored.
             PutInt(b, 8,
                    static_cast<std::int32_t>(static_cast<std::size_t>(b[8]) << 24 | b[9] << 16 | b[10] << 8 |
                                              b[11]) +
                        1);
         },
         TableErrorKind::BadCount, "Empty"},
        {"one byte after the last table", [](auto& b) { b.push_back(0); }, TableErrorKind::BadOffset, ""},
        {"a second blob after the first",
         [](auto& b)
         {
             // A vector must not be given its own range to insert, since growing it would
             // invalidate the iterators.
             const auto copy = b;
             b.insert(b.end(), copy.begin(), copy.end());
         },
         TableErrorKind::BadOffset, ""},
    };
    for (const Corruption& c : cases)
    {
        BlobStore store;
        // A good table is loaded first, so the hash and the count below show whether a failed load
        // touched it.
        ASSERT_TRUE(store.Load(Write({TableDraft{"Before", {{"ID", 1}}, 0, {{std::int32_t{1}}}}})).ok());
        const std::uint64_t before = store.StateHash();
        std::vector<std::uint8_t> blob = Sample();
        c.apply(blob);
        const TableStatus status = store.Load(blob);
        // The lines below read status.error, so a load that wrongly succeeds has to end the test
        // here.
        ASSERT_FALSE(status.ok()) << c.name;
        EXPECT_EQ(status.error->kind, c.kind) << c.name << ": " << status.error->Describe();
        EXPECT_EQ(status.error->table, c.table) << c.name;
        EXPECT_GE(status.error->offset, 0) << c.name;
        EXPECT_EQ(store.StateHash(), before) << c.name;
        EXPECT_EQ(store.GetCount("Before"), 1) << c.name;
    }
}

// Key kind 3: rows found by (k1, k2, k3); rows that share k1 and k2 differ in k3.
TableDraft Stages()
{
    // The keys (1, 2, 3) and (2, 1, 3) hold the same numbers in another order, and a negative
    // number stands in an id, in k1 and in k3, so mixing up places or losing a sign would find the
    // wrong row.
    return {"CharacterLv",
            {{"ID", 1}, {"chapter", 1}, {"stage", 1}, {"star", 1}},
            3,
            {{std::int32_t{7}, std::int32_t{1}, std::int32_t{2}, std::int32_t{3}},
             {std::int32_t{8}, std::int32_t{1}, std::int32_t{2}, std::int32_t{-4}},
             {std::int32_t{-9}, std::int32_t{-1}, std::int32_t{2}, std::int32_t{3}},
             {std::int32_t{10}, std::int32_t{2}, std::int32_t{1}, std::int32_t{3}}}};
}

TEST(BlobStore, FindsRowsByAThreeIntUnionKey)
{
    BlobStore store;
    ASSERT_TRUE(store.Load(Write({Stages()})).ok());
    EXPECT_EQ(store.GetIdByUnionKey("CharacterLv", 1, 2, 3), 7);
    EXPECT_EQ(store.GetIdByUnionKey("CharacterLv", 1, 2, -4), 8);
    // -9 is a real id, so a caller can take only -1 as "no row", not just any negative result.
    EXPECT_EQ(store.GetIdByUnionKey("CharacterLv", -1, 2, 3), -9);
    EXPECT_EQ(store.GetIdByUnionKey("CharacterLv", 2, 1, 3), 10);
    // Each of these misses shares two of its three parts with a stored key, so a lookup that
    // ignored one part would find a row.
    EXPECT_EQ(store.GetIdByUnionKey("CharacterLv", 2, 1, 4), -1);
    EXPECT_EQ(store.GetIdByUnionKey("CharacterLv", 1, 2, 5), -1);
    EXPECT_EQ(store.GetIdByUnionKey("CharacterLv", 2, 2, 3), -1);
    EXPECT_EQ(store.GetTableMetaData("CharacterLv").union3keys.size(), 4u);
}

TEST(BlobStore, RejectsDuplicateNamesIdsAndUnionKeys)
{
    TableDraft twice = Heroes();
    // The third row keeps its own key (3, 1), so the repeated id is the only fault.
    twice.rows[2][0] = std::int32_t{1003};
    TableDraft sameKey = Heroes();
    // Turns the third row's key from (3, 1) into (3, 2), which the first row has, while the ids
    // stay distinct.
    sameKey.rows[2][2] = std::int32_t{2};
    TableDraft sameKey3 = Stages();
    // The id 11 is new, but (1, 2, -4) is already the key of row 8.
    sameKey3.rows[3] = {std::int32_t{11}, std::int32_t{1}, std::int32_t{2}, std::int32_t{-4}};
    const std::vector<std::pair<std::vector<std::uint8_t>, TableErrorKind>> cases = {
        {Write({Heroes(), Heroes()}), TableErrorKind::DuplicateName},
        {Write({twice}), TableErrorKind::DuplicateId},
        {Write({sameKey}), TableErrorKind::DuplicateKey},
        {Write({sameKey3}), TableErrorKind::DuplicateKey},
    };
    for (const auto& [blob, kind] : cases)
    {
        BlobStore store;
        const TableStatus status = store.Load(blob);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error->kind, kind) << status.error->Describe();
        EXPECT_EQ(status.error->table, "CharacterLv");
        // The store was empty before the load and has to be empty after it failed, even though the
        // fault shows up only after good rows.
        EXPECT_TRUE(store.GetTBMetaDatas().empty());
    }
}

TEST(BlobStore, TablesStoredInAnyOrderAreFoundAndWalkedInNameOrder)
{
    // A column name that is not UTF-8 reads as its replacement, as text cells do.
    const std::string badName = "lv\xC3";
    BlobStore store;
    // The stored order Zeta, Alpha, Mid differs from the name order, so a lookup that took the
    // stored tables as sorted would fail here.
    ASSERT_TRUE(
        store
            .Load(Write(
                {TableDraft{"Zeta", {{"ID", 1}}, 0, {{std::int32_t{26}}}},
                 TableDraft{"Alpha", {{"ID", 1}, {badName, 1}}, 0, {{std::int32_t{1}, std::int32_t{5}}}},
                 TableDraft{"Mid", {{"ID", 1}}, 0, {{std::int32_t{13}}, {std::int32_t{14}}}}}))
            .ok());
    std::vector<std::string> names;
    for (const auto& [name, meta] : store.GetTBMetaDatas())
    {
        names.emplace_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Mid", "Zeta"}));
    EXPECT_EQ(store.GetReadStartPos("Zeta", 26) > 0, true);
    EXPECT_EQ(Ids(store.GetIdList("Mid")), (std::vector<std::int32_t>{13, 14}));
    const TableMetaData& alpha = store.GetTableMetaData("Alpha");
    ASSERT_EQ(alpha.fields.size(), 2u);
    // C3 opens a two-byte UTF-8 sequence whose second byte is missing here.
    EXPECT_EQ(alpha.fields[1], dm::core::Utf8::Sanitize(reinterpret_cast<const std::uint8_t*>(badName.data()),
                                                        badName.size()));
    // Without this check the one above would also pass if Sanitize gave its input back unchanged.
    EXPECT_NE(alpha.fields[1], badName);
    EXPECT_EQ(store.GetTBMetaDatas().find("Beta"), store.GetTBMetaDatas().end());
}

TEST(BlobStore, TheFirstFailureInStoredOrderIsTheOneReported)
{
    // "B" repeats at the third place; the second place, "A", has a bad type code and fails first.
    std::vector<std::uint8_t> blob =
        Write({TableDraft{"B", {{"ID", 1}}, 0, {}}, TableDraft{"A", {{"ID", 1}}, 0, {}},
               TableDraft{"B", {{"ID", 1}}, 0, {}}});
    BlobStore store;
    // At this point the repeated name is the only fault in the blob.
    TableStatus status = store.Load(blob);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error->kind, TableErrorKind::DuplicateName);
    EXPECT_EQ(status.error->table, "B");
    // The offsets of the three tables stand at 4, 8 and 12, so the third one is bytes 12 to 15.
    const auto third = static_cast<std::int64_t>(blob[12]) << 24 | blob[13] << 16 | blob[14] << 8 | blob[15];
    EXPECT_EQ(status.error->offset, third) << "the repeat's own block";
    const auto second = static_cast<std::size_t>(blob[8]) << 24 | blob[9] << 16 | blob[10] << 8 | blob[11];
    // The code follows the skipped int and the field count (8), the name length (2) and "ID" (2),
    // so it is 12 bytes into the block.
    blob[second + 8 + 2 + 2] = 99;  // "A"'s type code of "ID"
    status = store.Load(blob);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error->kind, TableErrorKind::UnknownType) << status.error->Describe();
    EXPECT_EQ(status.error->table, "A");
    EXPECT_EQ(status.error->column, "ID");

    // A row fault of an earlier table comes before a column fault of a later one, with or without the
    // walk of every row.
    TableDraft twice{"Z", {{"ID", 1}}, 0, {{std::int32_t{5}}, {std::int32_t{5}}}};
    blob = Write({twice, TableDraft{"A", {{"ID", 1}}, 0, {}}});
    const auto later = static_cast<std::size_t>(blob[8]) << 24 | blob[9] << 16 | blob[10] << 8 | blob[11];
    blob[later + 8 + 2 + 2] = 99;
    for (const BlobStore::Check check : {BlobStore::Check::Layout, BlobStore::Check::Rows})
    {
        status = store.Load(blob, check);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error->kind, TableErrorKind::DuplicateId) << status.error->Describe();
        EXPECT_EQ(status.error->table, "Z");
    }
}

TEST(BlobStore, ARowPastTheBlobBeforeANextBlockPastItIsRefusedWithoutReadingThere)
{
    // The next block's offset bounds a table's rows only once it is known to lie inside the blob.
    std::vector<std::uint8_t> blob =
        Write({TableDraft{"Zeta", {{"ID", 1}}, 0, {{std::int32_t{1}}, {std::int32_t{2}}}},
               TableDraft{"Last", {{"ID", 1}}, 0, {}}});
    const std::size_t zeta = FirstTable(blob);
    // From the block's start: 8 bytes, one field entry of 5 and the row count of 4, so the row
    // offsets begin 17 bytes in.
    const std::size_t rowOffsets = zeta + 8 + (2 + 2 + 1) + 4;
    PutInt(blob, 8, 1 << 30);
    // Sets the second row's offset, leaving the first row good. The place is 64 bytes past the end
    // of the blob; zeta is taken off because row offsets count from the table's start.
    PutInt(blob, rowOffsets + 4, static_cast<std::int32_t>(blob.size() + 64 - zeta));
    BlobStore store;
    const TableStatus status = store.Load(blob);
    ASSERT_FALSE(status.ok());
    // A row offset past the end in front of a sound next block gives BadOffset; here, with no
    // usable bound, it is OutOfRange, and the earlier table is named although the next offset is
    // bad too.
    EXPECT_EQ(status.error->kind, TableErrorKind::OutOfRange) << status.error->Describe();
    EXPECT_EQ(status.error->table, "Zeta");
}

TEST(BlobStore, RefusesTablesThatShareOneBlockToMultiplyTheDirectory)
{
    // Many names, every offset pointing at the same table block of 1000 rows.
    TableDraft rows{"Rows", {{"ID", 1}}, 0, {}};
    for (std::int32_t id = 1; id <= 1000; ++id)
    {
        rows.rows.push_back({id});
    }
    std::vector<TableDraft> tables{rows};
    for (int t = 1; t < 50; ++t)
    {
        tables.push_back(TableDraft{std::string("T").append(std::to_string(t)), {{"ID", 1}}, 0, {}});
    }
    std::vector<std::uint8_t> blob = Write(tables);
    const std::size_t first = FirstTable(blob);
    for (int t = 1; t < 50; ++t)
    {
        // Table t's offset stands at 4 + 4 * t, so T1's is at 8 and T49's at 200. If the load took
        // this, 50 names with 1000 rows each would make 50000 directory entries out of one block.
        PutInt(blob, 4 + 4 * static_cast<std::size_t>(t), static_cast<std::int32_t>(first));
    }
    BlobStore store;
    const TableStatus status = store.Load(blob);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error->kind, TableErrorKind::BadOffset) << status.error->Describe();
    EXPECT_EQ(status.error->table, "Rows") << "a block that ends where it begins holds no table";
}

TEST(BlobStore, ARowThatDoesNotDecodeIsRefusedAtLoadNamingTableColumnRowAndOffset)
{
    const struct
    {
        const char* name;
        TableDraft table;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        TableErrorKind kind;
        const char* column;
        // It leads to the length or count that was refused, not to the first missing byte. The
        // text takes 2 + 6 bytes; cut by 3, its length stands 5 before the end. The int array
        // takes 2 + 4, so its count stands 6 before the end. In the nested array the inner count
        // is the one damaged: 00 01 becomes 09 01, 2305 texts, with the 3 bytes of "a" behind it.
        std::int64_t offsetFromEnd;  // of the damaged blob
    } cases[] = {
        {"a text past the end",
         TableDraft{"T", {{"ID", 1}, {"name", 3}}, 0, {{std::int32_t{1}, std::string("abcdef")}}},
         [](auto& b) { b.resize(b.size() - 3); }, TableErrorKind::OutOfRange, "name", 5},
        {"a negative array count",
         TableDraft{
             "T", {{"ID", 1}, {"ids", 7}}, 0, {{std::int32_t{1}, IntArray(std::vector<std::int32_t>{4})}}},
         [](auto& b) { b[b.size() - 6] = 0xFF; }, TableErrorKind::BadCount, "ids", 6},
        {"an array count past the end",
         TableDraft{"T",
                    {{"ID", 1}, {"names", 11}},
                    0,
                    {{std::int32_t{1}, String2Array(std::vector<std::vector<std::string>>{{"a"}})}}},
         [](auto& b) { b[b.size() - 5] = 9; }, TableErrorKind::BadCount, "names", 5},
    };
    for (const auto& c : cases)
    {
        std::vector<std::uint8_t> blob = Write({c.table});
        c.damage(blob);
        BlobStore store;
        // The store holds other tables first, so the hash shows that a fault found as late as in a
        // row's cells still changes nothing.
        ASSERT_TRUE(store.Load(Sample()).ok());
        const std::uint64_t before = store.StateHash();
        const TableStatus status = store.Load(blob);
        ASSERT_FALSE(status.ok()) << c.name;
        EXPECT_EQ(status.error->kind, c.kind) << c.name << ": " << status.error->Describe();
        EXPECT_EQ(status.error->table, "T") << c.name;
        EXPECT_EQ(status.error->column, c.column) << c.name;
        EXPECT_EQ(status.error->rowId, 1) << c.name;
        EXPECT_EQ(status.error->offset, static_cast<std::int64_t>(blob.size()) - c.offsetFromEnd) << c.name;
        EXPECT_EQ(store.StateHash(), before) << c.name;
    }
}

TEST(BlobStore, ArrayCountsBeyondTheBlobFailBeforeAllocating)
{
    // An int[] claiming 30000 elements with 4 bytes behind it.
    const Ostrel::Tool::FastBytesArray bytes(std::vector<std::uint8_t>{0x75, 0x30, 0, 0, 0, 1});
    std::int32_t pos = 0;
    EXPECT_THROW(ValueDecoder::ReadIntArray(bytes, pos), TableException);
    // The refused read leaves the cursor at 0, and the next read starts from there.
    EXPECT_EQ(pos, 0);
    // FF FF is a count of -1. An array refuses it, whereas a text length below zero reads as empty
    // text.
    const Ostrel::Tool::FastBytesArray negative(std::vector<std::uint8_t>{0xFF, 0xFF});
    EXPECT_THROW(ValueDecoder::ReadStringArray(negative, pos), TableException);
}

// A text whose body ends exactly at the blob's end is read by every text reader; one whose body
// would run one or two bytes past it is refused, and the cursor stays where it was.
TEST(BlobStore, ATextEndingAtTheBlobsEndIsReadAndOnePastItIsRefused)
{
    using Reader = std::function<std::string(const Ostrel::Tool::FastBytesArray&, std::int32_t&)>;
    const std::pair<const char*, Reader> readers[] = {
        {"ReadUTF", [](const auto& b, std::int32_t& pos) { return ValueDecoder::ReadUTF(b, pos); }},
        {"ReadUTFInto",
         [](const auto& b, std::int32_t& pos)
         {
             // The old text has to be replaced, not added to; "stalehello" would fail the
             // comparison.
             std::string out = "stale";
             ValueDecoder::ReadUTFInto(b, pos, out);
             return out;
         }},
        {"ReadUTFView",
         [](const auto& b, std::int32_t& pos)
         {
             std::string_view view;
             // A view does not own its text, so it is copied into a string before it is returned.
             ValueDecoder::ReadUTFView(b, pos, view);
             return std::string(view);
         }},
    };
    // One byte before the text, so the text does not start at offset 0.
    const std::vector<std::uint8_t> whole{9, 0x00, 0x05, 'h', 'e', 'l', 'l', 'o'};
    for (const auto& [name, read] : readers)
    {
        SCOPED_TRACE(name);
        // Cutting 1 or 2 bytes leaves "hell" or "hel" behind a length that still says 5.
        for (std::size_t cut = 0; cut <= 2; ++cut)
        {
            SCOPED_TRACE("cut " + std::to_string(cut));
            const Ostrel::Tool::FastBytesArray bytes(
                std::vector<std::uint8_t>(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut)));
            std::int32_t pos = 1;
            if (cut == 0)
            {
                EXPECT_EQ(read(bytes, pos), "hello");
                // Start 1, length 2 and body 5 put the cursor at 8, which is the size of the
                // bytes.
                EXPECT_EQ(pos, 8);
            }
            else
            {
                EXPECT_THROW(read(bytes, pos), TableException);
                EXPECT_EQ(pos, 1);
            }
        }
    }
}

TEST(BlobStore, ANegativeTextLengthReadsEmptyAndTheRestOfTheRowStaysInPlace)
{
    std::vector<std::uint8_t> blob =
        Write({TableDraft{"T",
                          {{"ID", 1}, {"name", 3}, {"level", 1}, {"tags", 10}, {"last", 1}},
                          0,
                          {{std::int32_t{7}, std::string(), std::int32_t{42},
                            StringArray(std::vector<std::string>{"", "x"}), std::int32_t{-9}}}}});
    BlobStore store;
    ASSERT_TRUE(store.Load(blob).ok());
    // The patches below keep the blob's size and offsets, so this position also holds after the
    // second load.
    const auto row = static_cast<std::size_t>(store.GetReadStartPos("T", 7));
    // Row: id (4), name length (2), level (4), tags count (2), first tag length (2), "x" (2 + 1), last (4).
    for (const std::size_t at : {row + 4, row + 12})
    {
        blob[at] = 0xFF;  // -5 and -1 as int16
        // The name length at row + 4 becomes FF FB (-5), and the first tag's length at row + 12
        // becomes FF FF (-1).
        blob[at + 1] = at == row + 4 ? 0xFB : 0xFF;
    }
    ASSERT_TRUE(store.Load(blob).ok());
    const std::vector<TableValue> cells = store.ReadRow("T", static_cast<std::int32_t>(row));
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(std::get<std::string>(cells[1]), "");
    // Had the -5 been added to the cursor, level would be read from the wrong bytes.
    EXPECT_EQ(std::get<std::int32_t>(cells[2]), 42);
    EXPECT_EQ(std::get<StringArray>(cells[3]), StringArray(std::vector<std::string>{"", "x"}));
    EXPECT_EQ(std::get<std::int32_t>(cells[4]), -9);
    // The row takes 4 + 2 + 4 + 2 + 2 + 3 + 4 = 21 bytes: a negative length uses up its own 2
    // bytes and nothing more.
    EXPECT_EQ(store.ReadStartPos(), static_cast<std::int32_t>(row) + 21);
}

}  // namespace
}  // namespace dm::tables
