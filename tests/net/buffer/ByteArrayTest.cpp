#include "net/buffer/ByteArray.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Drakmoor2::Network::ByteArray;

TEST(ByteArray, WritesAndReadsLittleEndianThroughOnePosition)
{
    ByteArray a;
    a.WriteInt(0x01020304);
    a.WriteShort(-3);
    a.WriteBoolean(true);
    a.WriteVector3(1.0f, -2.0f, 0.5f);
    a.WriteUTF("h\xC3\xA9");
    a.WriteLong(-7);
    EXPECT_EQ(a.Length(), 4 + 2 + 1 + 12 + 2 + 3 + 8);
    const std::vector<std::uint8_t> buffer = a.Buffer();
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 4),
              (std::vector<std::uint8_t>{4, 3, 2, 1}));
    a.Postion(0);
    EXPECT_EQ(a.ReadInt(), 0x01020304);
    EXPECT_EQ(a.ReadShort(), -3);
    EXPECT_TRUE(a.ReadBool());
    const auto v = a.ReadVector3();
    EXPECT_EQ(v.y, -2.0f);
    EXPECT_EQ(a.ReadUTF(), "h\xC3\xA9");
    EXPECT_EQ(a.ReadLong(), -7);
    // Writing mid-stream overwrites, and past the end extends.
    a.Postion(4);
    a.WriteUShort(0xFFFF);
    a.Postion(4);
    EXPECT_EQ(a.ReadUnsignedShort(), 0xFFFF);
    EXPECT_EQ(a.Deflate(), a.Length());
    a.Clear();
    EXPECT_EQ(a.Length(), 0);
    EXPECT_EQ(a.Postion(), 0);
}

TEST(ByteArray, ReadsPastTheEndAreRefusedAndKeepThePosition)
{
    ByteArray a(std::vector<std::uint8_t>{5, 0, 'a', 'b'});
    EXPECT_THROW(a.ReadUTF(), std::out_of_range) << "a length of 5 with 2 bytes behind it";
    EXPECT_EQ(a.Postion(), 0);
    EXPECT_THROW(a.ReadLong(), std::out_of_range);
    EXPECT_EQ(a.ReadUByte(), 5);
    EXPECT_THROW(a.ReadUTFBytes(-1), std::out_of_range);
    EXPECT_THROW(a.Postion(-1), std::out_of_range);
    a.Postion(10);
    EXPECT_THROW(a.ReadByte(), std::out_of_range);
    EXPECT_THROW(a.WriteUTF(std::string(70000, 'x')), std::length_error);
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    EXPECT_THROW(a.WriteBytes(bytes, 2, 2), std::out_of_range);
}

}  // namespace
