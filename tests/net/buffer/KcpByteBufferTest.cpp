#include "net/buffer/KcpByteBuffer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using KcpProject::ByteBuffer;

TEST(KcpByteBuffer, NumbersAreLittleEndianAndReadBack)
{
    auto b = ByteBuffer::Allocate(4, false);
    b->WriteLong(0x0102030405060708).WriteShort(-2).WriteBoolean(true).WriteFloat(1.5f).WriteChar(u'x');
    EXPECT_EQ(std::vector<std::uint8_t>(b->RawBuffer(), b->RawBuffer() + 8),
              (std::vector<std::uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(b->GetLong(), 0x0102030405060708);
    EXPECT_EQ(b->ReaderIndex(), 0) << "absolute reads leave the position";
    EXPECT_EQ(b->ReadLong(), 0x0102030405060708);
    EXPECT_EQ(b->ReadShort(), -2);
    EXPECT_TRUE(b->ReadBoolean());
    EXPECT_EQ(b->ReadFloat(), 1.5f);
    EXPECT_EQ(b->ReadChar(), u'x');
    EXPECT_EQ(b->ReadableBytes(), 0);
    for (const ByteBuffer::DataType type : {ByteBuffer::DataType::BYTE, ByteBuffer::DataType::SHORT,
                                            ByteBuffer::DataType::INT, ByteBuffer::DataType::LONG})
    {
        b->Clear();
        b->WriteValue(-5, type);
        EXPECT_EQ(b->ReadValue(type), type == ByteBuffer::DataType::BYTE ? 251 : -5);
    }
}

TEST(KcpByteBuffer, GrowsByPowersOfTwoAndMovesUnreadBytesToTheFront)
{
    EXPECT_EQ(ByteBuffer::FixLength(0), 1);
    EXPECT_EQ(ByteBuffer::FixLength(5), 8);
    EXPECT_EQ(ByteBuffer::FixLength(8), 8);
    auto b = ByteBuffer::Allocate(0, false);
    b->WriteByte(1);
    EXPECT_EQ(b->Capacity(), 2) << "an empty array grows to 2";
    b->WriteInt(7);
    EXPECT_EQ(b->Capacity(), 16)
        << "twice the power of two of what is needed, when twice the old one is short";
    b->WriteBytes(std::vector<std::uint8_t>(12, 3));
    EXPECT_EQ(b->Capacity(), 32) << "twice the power of two of the old length";
    const std::vector<std::uint8_t> many(100, 9);
    b->WriteBytes(many, 0);
    EXPECT_EQ(b->WriterIndex(), 17) << "a length below 1 writes nothing";
    b->WriteBytes(many);
    EXPECT_EQ(b->Capacity(), 256);
    b->ReadBytes(50);
    b->DiscardReadBytes();
    EXPECT_EQ(b->ReaderIndex(), 0);
    EXPECT_EQ(b->WriterIndex(), 67);
    EXPECT_EQ(b->GetByte(0), 9);
}

TEST(KcpByteBuffer, ReadsPastTheWrittenBytesAreRefusedAndMoveNothing)
{
    auto b = ByteBuffer::Allocate(64, false);
    b->WriteInt(1);
    b->Clear();
    b->WriteShort(2);
    EXPECT_THROW(b->ReadInt(), std::out_of_range) << "stale bytes past the writer are not readable";
    EXPECT_THROW(b->ReadBytes(3), std::out_of_range);
    EXPECT_THROW(b->GetLong(0), std::out_of_range);
    EXPECT_THROW(b->ReadBytes(-1), std::out_of_range);
    EXPECT_EQ(b->ReaderIndex(), 0);
    EXPECT_EQ(b->ReadShort(), 2);
}

TEST(KcpByteBuffer, TextPrefixesCutLongTextsToWhatTheyHold)
{
    auto b = ByteBuffer::Allocate(0, false);
    const std::string text(40000, 'a');
    b->WriteUTF(text);
    EXPECT_EQ(b->GetShort(0), 32767);
    EXPECT_EQ(b->WriterIndex(), 2 + 32767);
    EXPECT_EQ(b->ReadUTF(), std::string(32767, 'a'));
    b->Clear();
    b->WriteUTF8String(text, ByteBuffer::DataType::BYTE).WriteUTF8String("whole", ByteBuffer::DataType::INT);
    EXPECT_EQ(b->ReadUTF8String(ByteBuffer::DataType::BYTE), std::string(255, 'a'));
    EXPECT_EQ(b->ReadUTF8String(ByteBuffer::DataType::INT), "whole");
    b->Clear();
    b->WriteShort(30);
    b->WriteByte(1);
    EXPECT_THROW(b->ReadUTF(), std::out_of_range) << "a prefix longer than what follows";
    EXPECT_EQ(b->ReaderIndex(), 0);
}

TEST(KcpByteBuffer, ThePoolKeepsAtMostTwoHundredAndHandsOutWhatItKept)
{
    // Empty the pool of what other tests left.
    std::vector<ByteBuffer::Handle> held;
    while (ByteBuffer::PoolCount() > 0)
    {
        held.push_back(ByteBuffer::Allocate(1, true));
    }
    held.clear();
    const int before = ByteBuffer::PoolCount();
    for (int i = 0; i < ByteBuffer::poolMaxCount + 1 - before; ++i)
    {
        held.push_back(ByteBuffer::Allocate(16, true));
    }
    held.push_back(ByteBuffer::Allocate(16, false));
    held.clear();  // 201 pooled ones and one of its own
    EXPECT_EQ(ByteBuffer::PoolCount(), ByteBuffer::poolMaxCount);

    auto reused = ByteBuffer::Allocate(1, true);
    EXPECT_EQ(reused->Capacity(), 16) << "a pooled buffer keeps the capacity it had";
    EXPECT_EQ(reused->WriterIndex(), 0);
    EXPECT_EQ(ByteBuffer::PoolCount(), ByteBuffer::poolMaxCount - 1);
    auto copy = reused->WriteInt(5).Copy();
    reused.reset();
    EXPECT_EQ(ByteBuffer::PoolCount(), ByteBuffer::poolMaxCount);
    copy.reset();
    EXPECT_EQ(ByteBuffer::PoolCount(), ByteBuffer::poolMaxCount) << "a copy is not pooled";
}

}  // namespace
