/*
 * Saves a small two-graph NavWorld to bytes and checks that LoadGraphs restores it exactly or
 * refuses it without changing the target. The fixture bakes the bytes once per test, and the tests
 * then load them as they are, cut short, with a flipped bit or with forged fields. A checksum in
 * the last 8 bytes guards the rest, so forged data must be stamped again before the loader's field
 * checks can be reached. StateHash is used to compare whole worlds.
 */
#include "engine/nav/NavGraphFile.h"
#include "engine/nav/NavWorld.h"

#include "tests/engine/nav/NavTestGrids.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace dm::engine::nav
{
namespace
{

using testing::AddDrawnGraph;
using testing::CellCentre;

// The result has to equal the checksum LoadGraphs computes, so the order of xor and multiply
// matters. Overflow is intended: unsigned arithmetic wraps.
std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t n)
{
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < n; ++i)
    {
        h = (h ^ data[i]) * 1099511628211ull;
    }
    return h;
}

// Re-stamps the trailing checksum, so a test can reach the checks behind it.
void Restamp(std::vector<std::uint8_t>& bytes)
{
    // The hash covers everything except the 8 bytes that store it, lowest byte first. The buffer
    // must hold at least 8 bytes, or the subtraction wraps.
    const std::uint64_t h = Fnv1a(bytes.data(), bytes.size() - 8);
    for (int i = 0; i < 8; ++i)
    {
        bytes[bytes.size() - 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(h >> (8 * i));
    }
}

// Overwrites four bytes, lowest first: 5000 is 0x1388 and becomes 88 13 00 00. There is no bounds
// check, so at + 4 must not pass the end.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

class BakedGraph : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The wall fills column 2 in rows 0 and 1, so a path between the upper corners must go
        // down through row 2.
        main_ = AddDrawnGraph(source_, {
                                           "..#..",
                                           "..#..",
                                           ".....",
                                       });
        // A tag and a penalty on two different nodes give the round trip values that a freshly
        // drawn graph would not have.
        source_.SetTag(source_.Node(main_, 0, 2), 1);
        source_.SetPenalty(source_.Node(main_, 4, 0), 77);
        AddDrawnGraph(source_, {"##", ".."}, {10.0f, 0.0f}, 0.5f, "floor");
        bytes_ = source_.SaveGraphs();
    }

    // Offsets of the first graph's fields: magic 4, version 2, count 2, name length 2, "main" 4.
    static constexpr std::size_t kOriginAt = 14;
    // The origin's two 4-byte floats fill bytes 14 to 21, then node size, width and depth take 4
    // bytes each. All these offsets depend on the first graph's name being four letters long.
    static constexpr std::size_t kNodeSizeAt = 22;
    static constexpr std::size_t kWidthAt = 26;
    static constexpr std::size_t kDepthAt = 30;
    static constexpr std::size_t kNodesAt = 47;

    NavWorld source_;
    int main_ = 0;
    std::vector<std::uint8_t> bytes_;
};

TEST_F(BakedGraph, RoundTripsEveryGraphAndNodeField)
{
    NavWorld loaded;
    // LoadGraphs returns an optional error, so an empty result means success.
    ASSERT_FALSE(loaded.LoadGraphs(bytes_).has_value());
    EXPECT_EQ(loaded.StateHash(), source_.StateHash());
    ASSERT_EQ(loaded.GraphCount(), 2);
    EXPECT_EQ(loaded.Graph(1)->Name(), "floor");
    EXPECT_EQ(loaded.Graph(1)->Def().nodeSize, 0.5f);
    EXPECT_EQ(loaded.Tag(loaded.Node(0, 0, 2)), 1);
    EXPECT_EQ(loaded.Penalty(loaded.Node(0, 4, 0)), 77u);
    // Connections and regions are rebuilt, so searches agree.
    Path a;
    Path b;
    source_.Search({.start = CellCentre(0, 0), .end = CellCentre(4, 0)}, a);
    loaded.Search({.start = CellCentre(0, 0), .end = CellCentre(4, 0)}, b);
    EXPECT_EQ(a.nodes, b.nodes);
    EXPECT_EQ(a.cost, b.cost);
    // Saving the loaded world must give the same bytes again, which catches a field that is read
    // but not written back alike.
    EXPECT_EQ(loaded.SaveGraphs(), bytes_);
}

TEST_F(BakedGraph, EveryTruncationAndByteFlipIsRefusedAndChangesNothing)
{
    NavWorld target;
    // The target starts with a graph of its own, so a load that replaced or added something before
    // failing would change the hash.
    AddDrawnGraph(target, {"...", "..."});
    const std::uint64_t before = target.StateHash();
    // The loop stops one short of the full size, since the complete buffer is valid.
    for (std::size_t n = 0; n < bytes_.size(); ++n)
    {
        const auto error = target.LoadGraphs(std::span(bytes_).first(n));
        ASSERT_TRUE(error.has_value()) << n << " bytes";
        ASSERT_EQ(target.StateHash(), before);
    }
    for (std::size_t i = 0; i < bytes_.size(); ++i)
    {
        std::vector<std::uint8_t> broken = bytes_;
        // One bit is flipped in each position in turn, including the stored checksum's own bytes.
        broken[i] ^= 0x20;
        const auto error = target.LoadGraphs(broken);
        ASSERT_TRUE(error.has_value()) << "flip at " << i;
        ASSERT_EQ(target.StateHash(), before);
    }
}

TEST_F(BakedGraph, ForgedFieldsNameTheFieldAndWhereItFailed)
{
    struct Case
    {
        const char* name;
        void (*forge)(std::vector<std::uint8_t>&);
        const char* field;
        std::size_t offset;
    };
    // Each entry breaks one rule and gives the error expected for it. A width of 5000 fails the
    // limit on a side, while 2048 by 2048 passes that and fails on the total of 4,194,304 nodes. A
    // depth of 200 asks for 5 * 200 = 1000 nodes, more than the buffer holds. With the graph count
    // lowered to 1, the second graph's bytes are left over at the end.
    const Case cases[] = {
        {"wrong magic", [](auto& b) { b[0] = 'X'; }, "magic", 0},
        {"future version", [](auto& b) { b[4] = 2; }, "version", 4},
        {"no graphs", [](auto& b) { b[6] = 0; }, "graph count", 6},
        {"33 graphs", [](auto& b) { b[6] = 33; }, "graph count", 6},
        {"name too long", [](auto& b) { b[8] = 65; }, "graphs[0].name", 8},
        {"zero width", [](auto& b) { PutU32(b, kWidthAt, 0); }, "graphs[0]", kOriginAt},
        {"side too long", [](auto& b) { PutU32(b, kWidthAt, 5000); }, "graphs[0].width", kOriginAt},
        {"too many nodes", [](auto& b) { PutU32(b, kWidthAt, 2048), PutU32(b, kDepthAt, 2048); }, "graphs[0]",
         kOriginAt},
        {"more nodes than bytes", [](auto& b) { PutU32(b, kDepthAt, 200); }, "graphs[0].nodes", 47},
        {"node size not a number",
         [](auto& b)
         { PutU32(b, kNodeSizeAt, std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN())); },
         "graphs[0]", kOriginAt},
        {"walkable flag 2", [](auto& b) { b[kNodesAt] = 2; }, "graphs[0].nodes[0]", kNodesAt},
        {"tag 40", [](auto& b) { b[kNodesAt + 1] = 40; }, "graphs[0].nodes[0]", kNodesAt},
        {"a graph too few", [](auto& b) { b[6] = 1; }, "end", 0},
    };
    for (const Case& c : cases)
    {
        std::vector<std::uint8_t> forged = bytes_;
        c.forge(forged);
        // Without a new checksum every case would fail as damaged before its own field was looked
        // at.
        Restamp(forged);
        NavWorld target;
        const auto error = target.LoadGraphs(forged);
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_EQ(error->field, c.field) << c.name << ": " << error->ToString();
        // An offset of 0 in the table means it is not compared. The "wrong magic" case really
        // fails at byte 0 and goes unchecked here too.
        if (c.offset != 0)
        {
            EXPECT_EQ(error->offset, c.offset) << c.name;
        }
        EXPECT_FALSE(error->message.empty());
        EXPECT_EQ(target.GraphCount(), 0) << c.name;
    }
}

TEST_F(BakedGraph, ADamagedByteIsReportedAsADamagedFile)
{
    std::vector<std::uint8_t> broken = bytes_;
    // The checksum is left stale on purpose, so the change is reported at the stored checksum, 8
    // bytes before the end, and not at the node.
    broken[kNodesAt + 2] ^= 1;
    NavWorld target;
    const auto error = target.LoadGraphs(broken);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->field, "checksum");
    EXPECT_EQ(error->ToString(),
              "checksum at byte " + std::to_string(bytes_.size() - 8) + ": checksum mismatch (file damaged)");
}

}  // namespace
}  // namespace dm::engine::nav
