/*
 * Checks that cells survive the trip from BlobWriter through a loaded BlobStore and back. Cases()
 * lists values with their type codes, the first test lays them all out in one wide row, and Same()
 * compares what returns. The other two tests work on single values without a store: one pins exact
 * bytes and cursor steps, the other pins what Encode refuses.
 */
#include "tables/blob/BlobStore.h"
#include "tables/blob/TableMgr.h"
#include "tables/blob/ValueDecoder.h"
#include "tables/content/BlobWriter.h"

#include <gtest/gtest.h>

namespace dm::tables
{
namespace
{

// Equal cells; a time stamp compares by its text and its parsed time.
bool Same(const TableValue& a, const TableValue& b)
{
    // Must come first: std::get<X>(b) below throws when b holds another alternative.
    if (a.index() != b.index())
    {
        return false;
    }
    return std::visit(
        [&](const auto& x)
        {
            using X = std::decay_t<decltype(x)>;
            const X& y = std::get<X>(b);
            if constexpr (std::is_same_v<X, Table::Timestamp>)
            {
                return x.stamp == y.stamp && x.dateTime == y.dateTime;
            }
            else if constexpr (std::is_same_v<X, std::monostate>)
            {
                return true;
            }
            else
            {
                return x == y;
            }
        },
        a);
}

struct Case
{
    // Serves both as the column's type code for the writer and as the variant index expected of
    // the cell read back.
    int code;
    TableValue written;
    TableValue expected;  // what the reader gives back; monostate means "the same as written"
};

// The order is free, since columns are named by position, but a case's index is what a failure
// message shows.
std::vector<Case> Cases()
{
    using V = std::vector<std::int32_t>;
    using S = std::vector<std::string>;
    using F = std::vector<float>;
    // Where the result differs from what was written, the third field says so: a null int cell
    // comes back as 0, and an empty IntArray as nullopt, also inside an Int2Array. The inner lists
    // of Int3Array are plain vectors, so an empty one there stays empty and needs no third field.
    return {
        {1, std::int32_t{-7}, {}},
        {1, TableValue{}, std::int32_t{0}},
        {2, std::uint8_t{255}, {}},
        {3, std::string("h\xC3\xA9llo"), {}},
        {3, std::string(), {}},
        // Bad UTF-8 decodes to replacement characters, and the cursor still moves by the stored count.
        {3, std::string("\xFF\xFE"), std::string("\xEF\xBF\xBD\xEF\xBF\xBD")},
        {4, true, {}},
        {4, false, {}},
        {5, 1.0f, {}},
        {6, std::int64_t{72623859790382856}, {}},
        {7, IntArray(V{1, -2, 3}), {}},
        {7, IntArray(std::nullopt), {}},
        {7, IntArray(V{}), IntArray(std::nullopt)},  // stored empty reads as none
        {8, Int2Array(std::vector<IntArray>{V{1}, std::nullopt, V{2, 3}}), {}},
        {8, Int2Array(std::vector<IntArray>{V{}}), Int2Array(std::vector<IntArray>{std::nullopt})},
        {9, Int3Array(std::vector<std::vector<V>>{{V{1, 2}, V{}}, {}}), {}},
        {10, StringArray(S{"a", "", "c"}), {}},
        {11, String2Array(std::vector<S>{S{"a"}, S{}, S{"b", "c"}}), {}},
        {12, String3Array(std::vector<std::vector<S>>{{S{"x"}, S{}}, {}}), {}},
        {13, FloatArray(F{0.5f, -2.25f}), {}},
        {14, Float2Array(std::vector<FloatArray>{F{1.5f}, std::nullopt}), {}},
        {15, Float3Array(std::vector<std::vector<F>>{{F{1.0f}}, {F{}, F{2.0f}}}), {}},
        {16, Table::Timestamp::Parse(std::string_view("2026-03-04 05:06:07")), {}},
        {16, Table::Timestamp::Parse(std::string_view("not a date")), {}},
        {17, 3.25, {}},
        {18, Vector2f{1.5f, -2.0f}, {}},
        {18, Vector2f{}, {}},
        {19, Vector3f{1, 2, 3}, {}},
        {20, Vector4f{1, 2, 3, 4}, {}},
        {21, Vector2Array(std::vector<Vector2f>{{1, 2}, {3, 4}}), {}},
        {21, Vector2Array(std::nullopt), {}},
        {22, Vector3Array(std::vector<Vector3f>{{1, 2, 3}}), {}},
    };
}

// Every code, with null, empty and nested values, written by the writer between two int sentinels and read
// back: equal values, and the sentinel after it proves the cursor moved exactly past the value.
TEST(TableValueRoundTrip, EveryTypeCodeReadsBackWhatTheWriterWrote)
{
    const std::vector<Case> cases = Cases();
    TableDraft draft{"Cells", {{"ID", 1}}, 0, {}};
    // Columns run ID, c0, s0, c1, s1 and so on; the row below must be filled in the same order, as
    // cells are matched to columns by position.
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const std::string index = std::to_string(i);
        draft.columns.push_back({std::string("c").append(index), cases[i].code});
        draft.columns.push_back({std::string("s").append(index), 1});
    }
    std::vector<TableValue> row{std::int32_t{1}};
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        row.push_back(cases[i].written);
        // A different sentinel per case, 1000 + i, so that landing on a neighbour's sentinel also
        // fails.
        row.push_back(std::int32_t(1000 + static_cast<std::int32_t>(i)));
    }
    draft.rows.push_back(row);
    BlobWriter writer;
    writer.AddTable(draft);
    std::vector<std::uint8_t> blob;
    ASSERT_TRUE(writer.Write(blob).ok());

    BlobStore store;
    ASSERT_TRUE(store.Load(blob).ok());
    // The 1 is the ID in the row's first cell; the lookup turns it into the position where reading
    // starts.
    const std::vector<TableValue> cells = store.ReadRow("Cells", store.GetReadStartPos("Cells", 1));
    // Stops here on a wrong count, because the loop indexes cells without a check. Case 2, for
    // example, has its value in cells[5] and its sentinel, 1002, in cells[6].
    ASSERT_EQ(cells.size(), 1 + 2 * cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const TableValue& expected =
            std::holds_alternative<std::monostate>(cases[i].expected) ? cases[i].written : cases[i].expected;
        const TableValue& got = cells[1 + 2 * i];
        // Relies on TableValue listing its alternatives in code order, with monostate at 0 and
        // int32 at 1. A new code has to keep that order.
        EXPECT_EQ(got.index(), static_cast<std::size_t>(cases[i].code)) << "case " << i;
        // A null written with no stated result has nothing to compare, so only its index and
        // sentinel would be checked.
        if (!std::holds_alternative<std::monostate>(expected))
        {
            EXPECT_TRUE(Same(got, expected)) << "case " << i << " code " << cases[i].code;
        }
        EXPECT_EQ(std::get<std::int32_t>(cells[2 + 2 * i]), 1000 + static_cast<std::int32_t>(i))
            << "case " << i;
    }
}

TEST(TableValueRoundTrip, ByteLevelExamplesMatchTheFormat)
{
    // Encode appends, so the three results stand one after another in a single buffer.
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(BlobWriter::Encode(out, std::int32_t{1003}, 1).ok());
    ASSERT_TRUE(BlobWriter::Encode(out, 1.0f, 5).ok());
    ASSERT_TRUE(BlobWriter::Encode(out, Vector3f{}, 19).ok());
    // The int is big-endian, 1003 being 0x000003EB, while the float is little-endian, 1.0f being
    // 0x3F800000. The zero vector is only its two-byte marker, which makes 4 + 4 + 2 = 10 bytes.
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x00, 0x00, 0x03, 0xEB, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00}));

    // A bool byte other than 1 reads false; a Vector3 with marker 0 takes exactly 2 bytes.
    const Ostrel::Tool::FastBytesArray bytes(std::vector<std::uint8_t>{2, 0, 0, 7});
    // Both reads share this cursor: the bool moves it from 0 to 1, the vector's marker from 1 to
    // 3, and the trailing 7 stays unread.
    std::int32_t pos = 0;
    EXPECT_FALSE(ValueDecoder::ReadBoolean(bytes, pos));
    EXPECT_EQ(TableMgr::ReadVector3(bytes, pos), Vector3f{});
    EXPECT_EQ(pos, 3);
}

TEST(TableValueRoundTrip, WriterRefusesWhatTheFormatCannotHold)
{
    std::vector<std::uint8_t> out;
    // 40000 would fit an unsigned 16-bit count but is above 32767, the top of a signed one; text
    // bytes and array elements are both held to a limit below it.
    EXPECT_FALSE(BlobWriter::Encode(out, std::string(40000, 'x'), 3).ok());
    EXPECT_FALSE(BlobWriter::Encode(out, IntArray(std::vector<std::int32_t>(40000)), 7).ok());
    // Here the size is fine but the value's type does not match code 1, an int.
    EXPECT_FALSE(BlobWriter::Encode(out, std::string("text"), 1).ok());
    // A refusal must come before anything is appended, since a length left behind would shift
    // whatever is encoded next.
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace dm::tables
