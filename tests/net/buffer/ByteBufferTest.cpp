#include "net/buffer/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

using Drakmoor2::DM2System::ByteBuffer;

TEST(ByteBuffer, WritesLongLittleEndianAndReadsItBack)
{
    ByteBuffer buffer;
    buffer.WriteLong(0x0102030405060708);
    EXPECT_EQ(buffer.ToArray(), (std::vector<std::uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(buffer.GetLong(0), 0x0102030405060708);
    EXPECT_EQ(buffer.ReadLong(), 0x0102030405060708);
    EXPECT_EQ(buffer.ReadableBytes(), 0);
}

TEST(ByteBuffer, RoundTripsEveryScalarKind)
{
    ByteBuffer buffer;
    buffer.WriteBoolean(true).WriteByte(0xFE).WriteShort(-2).WriteUnsignedShort(0xFFFE).WriteChar(u'\u00e9');
    buffer.WriteInt(-7).WriteUnsignedInt(0xFFFFFFF9U).WriteDouble(-1.25);
    EXPECT_TRUE(buffer.ReadBoolean());
    EXPECT_EQ(buffer.ReadByte(), 0xFE);
    EXPECT_EQ(buffer.ReadShort(), -2);
    EXPECT_EQ(buffer.ReadUnsignedShort(), 0xFFFE);
    EXPECT_EQ(buffer.ReadChar(), u'\u00e9');
    EXPECT_EQ(buffer.ReadInt(), -7);
    EXPECT_EQ(buffer.ReadUnsignedInt(), 0xFFFFFFF9U);
    EXPECT_EQ(buffer.ReadDouble(), -1.25);
}

TEST(ByteBuffer, CalculatesNewCapacityByTheGrowthRule)
{
    struct Case
    {
        std::int32_t asked;
        std::int32_t max;
        std::int32_t expected;
    };
    const Case cases[] = {
        {1, ByteBuffer::kDefaultMaxCapacity, 64},
        {64, ByteBuffer::kDefaultMaxCapacity, 64},
        {65, ByteBuffer::kDefaultMaxCapacity, 128},
        {4194304, ByteBuffer::kDefaultMaxCapacity, 4194304},
        {4194305, ByteBuffer::kDefaultMaxCapacity, 8388608},
        {8388608, ByteBuffer::kDefaultMaxCapacity, 12582912},
        {65, 100, 100},
        {4194305, 5000000, 5000000},
    };
    for (const auto& c : cases)
    {
        ByteBuffer buffer(0, c.max);
        EXPECT_EQ(buffer.CalculateNewCapacity(c.asked), c.expected) << c.asked << " max " << c.max;
    }
}

TEST(ByteBuffer, RejectsNegativeEnsureWritableAndGrowthPastTheMaximum)
{
    ByteBuffer buffer(0, 100);
    try
    {
        buffer.EnsureWritable(-1);
        FAIL() << "no error";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "expected minWritableBytes to be greater than zero");
    }
    buffer.WriteInt(1);
    EXPECT_EQ(buffer.Capacity(), 64);
    EXPECT_THROW(buffer.WriteBytes(std::vector<std::uint8_t>(97)), std::out_of_range);
    EXPECT_EQ(buffer.WriterIndex(), 4);
    EXPECT_EQ(buffer.EnsureWritable(200, true), 3);
    EXPECT_EQ(buffer.Capacity(), 100);
    EXPECT_EQ(buffer.EnsureWritable(200, true), 1);
    EXPECT_EQ(buffer.EnsureWritable(2, false), 0);
}

TEST(ByteBuffer, ShortReadFailsAndKeepsTheReaderIndex)
{
    ByteBuffer buffer;
    buffer.WriteByte(1).WriteByte(2).WriteByte(3);
    EXPECT_THROW(buffer.ReadInt(), std::out_of_range);
    EXPECT_EQ(buffer.ReaderIndex(), 0);
    EXPECT_THROW(buffer.SkipBytes(4), std::out_of_range);
    EXPECT_THROW(buffer.SetReaderIndex(4), std::out_of_range);
    EXPECT_THROW(buffer.SetIndex(2, 1), std::out_of_range);
    EXPECT_EQ(buffer.ReadableBytes(), 3);
}

TEST(ByteBuffer, ReadBytesTakesOnlyReadableBytesNotStaleCapacity)
{
    ByteBuffer buffer(64, ByteBuffer::kDefaultMaxCapacity);
    buffer.WriteLong(0x0102030405060708);
    buffer.Clear();
    buffer.WriteInt(0x0A0B0C0D);
    for (const std::int32_t length : {16, 5, -1})
    {
        EXPECT_THROW(buffer.ReadBytes(length), std::out_of_range) << length;
        EXPECT_EQ(buffer.ReaderIndex(), 0) << length;
    }
    const ByteBuffer taken = buffer.ReadBytes(4);
    EXPECT_EQ(taken.ToArray(), (std::vector<std::uint8_t>{0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(buffer.ReaderIndex(), 4);
    EXPECT_EQ(buffer.ReadableBytes(), 0);
}

TEST(ByteBuffer, SliceMovesTheUnreadBytesToTheStartOfTheSameStorage)
{
    ByteBuffer buffer;
    const std::vector<std::uint8_t> received{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    buffer.WriteBytes(received, 0, 10);
    const auto* storage = buffer.GetBuffer().data();
    buffer.MarkReaderIndex();
    buffer.SkipBytes(6);
    buffer.Slice();
    EXPECT_EQ(buffer.ReaderIndex(), 0);
    EXPECT_EQ(buffer.WriterIndex(), 4);
    EXPECT_EQ(buffer.ToArray(), (std::vector<std::uint8_t>{6, 7, 8, 9}));
    EXPECT_EQ(buffer.GetBuffer().data(), storage);
}

TEST(ByteBuffer, CharBelowZeroFailsOnAbsoluteRead)
{
    ByteBuffer buffer;
    buffer.WriteShort(-1);
    EXPECT_THROW(buffer.GetChar(0), std::out_of_range);
    EXPECT_EQ(buffer.ReadChar(), u'\uffff');
}

TEST(ByteBuffer, ShrinkingKeepsReadableBytesAtTheirOffsets)
{
    ByteBuffer buffer;
    buffer.WriteInt(0x04030201).WriteInt(0x08070605);
    buffer.SkipBytes(2);
    buffer.AdjustCapacity(6);
    EXPECT_EQ(buffer.Capacity(), 6);
    EXPECT_EQ(buffer.ReaderIndex(), 2);
    EXPECT_EQ(buffer.ToArray(), (std::vector<std::uint8_t>{3, 4, 5, 6}));
    buffer.AdjustCapacity(1);
    EXPECT_EQ(buffer.ReaderIndex(), 1);
    EXPECT_EQ(buffer.WriterIndex(), 1);
}
