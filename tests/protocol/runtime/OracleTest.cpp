/*
 * Checks the project's message classes against the protobuf library's own by passing random
 * messages between them. Filler builds a message from a seed, ToBytes encodes it, and
 * StockReencode parses and writes those bytes with the stock class; the two hex strings must
 * match. The reverse test lets the stock side change and write the message, then reads it with
 * MergeFromBytes. Filler keeps to values that both sides treat alike, so the cases where they part
 * are built by hand at the end.
 */
#include "protocol/runtime/MessageBytes.h"

#include "tests/protocol/support/Hex.h"

#include "generated/protocol/contract.dm.h"
#include "generated/protocol/envelope.dm.h"

#include <contract.pb.h>
#include <envelope.pb.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

// Our classes against the stock protoc classes of the same .proto files: same bytes both ways,
// except where our contract deliberately differs (each difference has its own test below).
namespace
{

using dm::tests::protocol::FromHex;
using dm::tests::protocol::ToHex;
using DmTest::Contract::AllKinds;
using Quillmere::Protocol::MergeFromBytes;
using Quillmere::Protocol::ToBytes;
namespace Stock = oracle::DmTest::Contract;
namespace StockEnvelope = oracle::Com::Quillmere::Framework::Protocol::Msg;

// Each draw advances one shared generator, so a message depends on the seed and on the order of
// the calls in the Fill methods; adding or moving a draw changes the data that a seed gives.
class Filler
{
public:
    explicit Filler(uint32_t seed) : random_(seed) {}

    bool Chance() { return (random_() & 1) != 0; }

    int32_t Int32()
    {
        // 127 and 128, and 16383 and 16384, lie either side of the points where a varint grows to
        // two and then three bytes. Negative values take ten.
        static const int32_t edges[] = {0,
                                        1,
                                        -1,
                                        127,
                                        128,
                                        16383,
                                        16384,
                                        std::numeric_limits<int32_t>::max(),
                                        std::numeric_limits<int32_t>::min()};
        return Chance() ? edges[random_() % std::size(edges)] : static_cast<int32_t>(random_());
    }

    int64_t Int64()
    {
        // 1 << 35 is the smallest value that needs a sixth varint byte, as five bytes carry 35
        // bits.
        static const int64_t edges[] = {0,
                                        1,
                                        -1,
                                        int64_t{1} << 35,
                                        std::numeric_limits<int64_t>::max(),
                                        std::numeric_limits<int64_t>::min()};
        return Chance() ? edges[random_() % std::size(edges)]
                        : static_cast<int64_t>((uint64_t{random_()} << 32) | random_());
    }

    float Float()
    {
        // Negative zero is left out because the two sides write it differently, as tested below.
        static const float edges[] = {0.0f, 1.5f, -2.25f, std::numeric_limits<float>::infinity(),
                                      std::numeric_limits<float>::denorm_min()};
        return edges[random_() % std::size(edges)];
    }

    // The smallest denormal float is an ordinary double, so the product keeps its value exactly;
    // infinity stays infinity and 0 stays positive.
    double Double() { return static_cast<double>(Float()) * 3.0; }

    std::string Text()
    {
        // About one text in four has 200 letters, enough for a two-byte length prefix; the rest
        // have 0 to 5, so empty ones occur too.
        std::string text(random_() % 4 == 0 ? 200 : random_() % 6, 'a');
        for (auto& c : text)
        {
            // Plain letters are valid UTF-8, which the stock parser demands of string fields.
            c = static_cast<char>('a' + random_() % 26);
        }
        return text;
    }

    void Fill(DmTest::Contract::Leaf& leaf)
    {
        if (Chance())
        {
            leaf.SetValue(Int32());
        }
        if (Chance())
        {
            leaf.SetText(Text());
        }
    }

    void Fill(AllKinds& m)
    {
        if (Chance())
            m.SetI32(Int32());
        if (Chance())
            m.SetI64(Int64());
        if (Chance())
            m.SetFlag(Chance());
        if (Chance())
            m.SetF32(Float());
        if (Chance())
            m.SetF64(Double());
        if (Chance())
            m.SetText(Text());
        if (Chance())
            m.SetBlob(Text());
        // MutableLeaf makes the record present before it is filled; when both draws inside say no,
        // a present empty record goes out as 42 00.
        if (Chance())
            Fill(m.MutableLeaf());
        for (int n = static_cast<int>(random_() % 4); n > 0; --n)
            m.Ints().push_back(Int32());
        for (int n = static_cast<int>(random_() % 4); n > 0; --n)
            m.Longs().push_back(Int64());
        for (int n = static_cast<int>(random_() % 3); n > 0; --n)
            m.Texts().push_back(Text());
        for (int n = static_cast<int>(random_() % 3); n > 0; --n)
            Fill(m.Leaves().emplace_back());
        if (Chance())
            m.SetToken(Text());
        if (Chance())
            m.MutableInner().SetX(Int32());
        if (Chance())
            m.SetHigh(Int32());
        if (Chance())
            m.SetFar(Text());
    }

    void Fill(Com::Quillmere::Framework::Protocol::Msg::RawMessage& m, int depth)
    {
        if (Chance())
            m.SetOpcode(Int32());
        if (Chance())
            m.SetRequestId(Int32());
        if (Chance())
            m.SetMessageType(Int32());
        if (Chance())
            m.SetMessageBody(Text());
        if (Chance())
            m.SetPublishTopic(Text());
        // Depth bounds the recursion: from 2, a message has at most two children and four
        // grandchildren, and at 0 the list stays empty without a draw.
        for (int n = depth > 0 ? static_cast<int>(random_() % 3) : 0; n > 0; --n)
        {
            Fill(m.NestedMessages().emplace_back(), depth - 1);
        }
        if (Chance())
            m.SetSenderRoleId(Int64());
        if (Chance())
            m.MutableSourceMQConsumerInfo().SetExchangeName(Text());
        if (Chance())
            m.SetResultType(Int32());
        for (int n = static_cast<int>(random_() % 3); n > 0; --n)
        {
            auto& deal = m.DealTimes().emplace_back();
            deal.SetName(Text());
            deal.SetStartTime(Int64());
        }
        if (Chance())
            m.SetLeftSeconds(Int64());
        if (Chance())
            m.SetFaultId(Int32());
        if (Chance())
            m.SetSrcDistinctID(Text());
    }

private:
    std::mt19937 random_;
};

// The refusal text is not hex, so it can stand for a failed parse without being mistaken for an
// encoding.
template <typename StockMessage>
std::string StockReencode(const std::vector<uint8_t>& bytes)
{
    StockMessage stock;
    if (!stock.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
    {
        return "stock refused";
    }
    const std::string out = stock.SerializeAsString();
    return ToHex({reinterpret_cast<const uint8_t*>(out.data()), out.size()});
}

TEST(MessageOracle, StockClassesReadAndWriteOurBytesUnchanged)
{
    for (uint32_t seed = 1; seed <= 500; ++seed)
    {
        SCOPED_TRACE(seed);
        Filler filler(seed);
        AllKinds ours;
        filler.Fill(ours);
        const auto bytes = ToBytes(ours);
        ASSERT_EQ(StockReencode<Stock::AllKinds>(bytes), ToHex(bytes));

        Com::Quillmere::Framework::Protocol::Msg::RawMessage raw;
        filler.Fill(raw, 2);
        const auto rawBytes = ToBytes(raw);
        ASSERT_EQ(StockReencode<StockEnvelope::RawMessage>(rawBytes), ToHex(rawBytes));
    }
}

TEST(MessageOracle, WeReadAndWriteStockBytesUnchanged)
{
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        SCOPED_TRACE(seed);
        Filler filler(seed);
        AllKinds source;
        filler.Fill(source);
        Stock::AllKinds stock;
        const auto seedBytes = ToBytes(source);
        // The stock message gets its content by parsing our bytes, so this test relies on the
        // direction checked above.
        ASSERT_TRUE(stock.ParseFromArray(seedBytes.data(), static_cast<int>(seedBytes.size())));
        stock.add_ints(-7);  // appended by the stock side, so the bytes are its own
        stock.mutable_leaf()->set_value(11);
        const std::string stockBytes = stock.SerializeAsString();
        const std::vector<uint8_t> bytes(stockBytes.begin(), stockBytes.end());

        AllKinds ours;
        ASSERT_FALSE(MergeFromBytes(ours, bytes).has_value());
        EXPECT_EQ(ToHex(ToBytes(ours)), ToHex(bytes));
        EXPECT_EQ(ours.CalculateSize(), static_cast<int32_t>(stock.ByteSizeLong()));
    }
}

// The differences, one by one.

TEST(MessageOracle, DiffersInNotWritingNegativeZero)
{
    // -0.0 equals 0 but has its sign bit set, which is the 80 at the end of each little-endian
    // value. Ours counts it as the default and writes nothing.
    AllKinds ours;
    ours.SetF32(-0.0f);
    ours.SetF64(-0.0);
    Stock::AllKinds stock;
    stock.set_f32(-0.0f);
    stock.set_f64(-0.0);
    EXPECT_EQ(ToHex(ToBytes(ours)), "");
    const std::string stockBytes = stock.SerializeAsString();
    EXPECT_EQ(ToHex({reinterpret_cast<const uint8_t*>(stockBytes.data()), stockBytes.size()}),
              "25 00 00 00 80 29 00 00 00 00 00 00 00 80");
}

TEST(MessageOracle, DiffersInDroppingUnknownFields)
{
    // 98 06 05 is field 99 with value 5; stock keeps unknown fields and writes them back.
    const auto input = FromHex("08 01 98 06 05");
    AllKinds ours;
    ASSERT_FALSE(MergeFromBytes(ours, input).has_value());
    EXPECT_EQ(ToHex(ToBytes(ours)), "08 01");
    EXPECT_EQ(StockReencode<Stock::AllKinds>(input), "08 01 98 06 05");
}

TEST(MessageOracle, DiffersInKeepingAClearedRecordPresent)
{
    AllKinds ours;
    ours.MutableLeaf().SetValue(3);
    // Leaves the leaf present and empty, hence 42 00; the stock Clear makes it absent.
    ours.Clear();
    Stock::AllKinds stock;
    stock.mutable_leaf()->set_value(3);
    stock.Clear();
    EXPECT_EQ(ToHex(ToBytes(ours)), "42 00");
    EXPECT_EQ(stock.SerializeAsString(), "");
}

TEST(MessageOracle, DiffersInAcceptingAnyBytesAsText)
{
    // FF and FE never occur in valid UTF-8. Ours stores the bytes as they came, while the stock
    // parser rejects the whole message.
    const auto input = FromHex("32 02 FF FE");
    AllKinds ours;
    EXPECT_FALSE(MergeFromBytes(ours, input).has_value());
    EXPECT_EQ(ours.Text(), "\xFF\xFE");
    EXPECT_EQ(StockReencode<Stock::AllKinds>(input), "stock refused");
}

}  // namespace
