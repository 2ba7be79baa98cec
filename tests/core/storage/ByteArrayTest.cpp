#include "core/storage/ByteReadArray.h"
#include "core/storage/ByteWriteArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

TEST(ByteWriteArray, WritesIntegersLittleEndianAndFloatsBigEndian)
{
    ByteWriteArray w;
    w.WriteInt(1);
    w.WriteFloat(1.0f);
    w.WriteShort(std::int32_t{0x12345});  // cut to its low 16 bits
    EXPECT_EQ(w.Buffer(), (Bytes{0x01, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, 0x45, 0x23}));
}

TEST(ByteArrays, EveryScalarRoundTrips)
{
    ByteWriteArray w;
    w.WriteBoolean(true);
    w.WriteByte(200);
    w.WriteShort(std::int16_t{-2});
    w.WriteInt(-123456789);
    w.WriteUInt32(4000000000u);
    w.WriteLong(-9000000000000000000LL);
    w.WriteULong(18000000000000000000ULL);
    w.WriteFloat(-2.75f);
    w.WriteDouble(1e300);
    w.WriteUTF("h\xC3\xA9");
    const std::uint8_t raw[] = {9, 8, 7, 6};
    w.WriteBytes(raw, 1, 2);
    w.WriteBytes(raw, 0, 0);
    auto bytes = w.Buffer();
    bytes.insert(bytes.end(), {0x00, 0x41});  // the char 'A', big-endian

    ByteReadArray r(bytes);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadByte(), 200);
    EXPECT_EQ(r.ReadShort(), -2);
    EXPECT_EQ(r.ReadInt(), -123456789);
    EXPECT_EQ(r.ReadUInt32(), 4000000000u);
    EXPECT_EQ(r.ReadLong(), -9000000000000000000LL);
    EXPECT_EQ(r.ReadUlong(), 18000000000000000000ULL);
    EXPECT_EQ(r.ReadFloat(), -2.75f);
    EXPECT_EQ(r.ReadDouble(), 1e300);
    EXPECT_EQ(r.ReadUTF(), "h\xC3\xA9");
    std::uint8_t out[4] = {};
    EXPECT_EQ(r.ReadBytes(out, 1, 2), 2u);
    EXPECT_EQ(out[1], 8);
    EXPECT_EQ(out[2], 7);
    EXPECT_EQ(r.ReadChar(), u'A');
    EXPECT_EQ(r.Postion(), r.Length());
    EXPECT_THROW(r.ReadByte(), std::out_of_range);
}

TEST(ByteArrays, CellTextsBecomeArraysAndReadBack)
{
    ByteWriteArray empty;
    EXPECT_TRUE(empty.WriteIntArray(""));
    EXPECT_EQ(empty.Buffer(), (Bytes{0x00, 0x00}));
    EXPECT_FALSE(ByteReadArray(empty.Buffer()).ReadIntArray().has_value());

    ByteWriteArray two;
    two.WriteInt2Array("1,2$3");
    EXPECT_EQ(two.Buffer(), (Bytes{2, 0, 2, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 3, 0, 0, 0}));
    EXPECT_EQ(ByteReadArray(two.Buffer()).ReadInt2Array(),
              (std::vector<std::vector<std::int32_t>>{{1, 2}, {3}}));

    ByteWriteArray strings;
    strings.WriteStringArray("a,,b");
    EXPECT_EQ(ByteReadArray(strings.Buffer()).ReadStringArray(), (std::vector<std::string>{"a", "", "b"}));

    ByteWriteArray w;
    w.WriteFloat3Array("1.5,-2$+3|.25");
    w.WriteString3Array("x$|y,z");
    w.WriteFloat2Array("");
    ByteReadArray r(w.Buffer());
    EXPECT_EQ(r.ReadFloat3Array(),
              (std::vector<std::vector<std::vector<float>>>{{{1.5f, -2.0f}, {3.0f}}, {{0.25f}}}));
    EXPECT_EQ(r.ReadString3Array(),
              (std::vector<std::vector<std::vector<std::string>>>{{{"x"}, {""}}, {{"y", "z"}}}));
    EXPECT_FALSE(r.ReadFloat2Array().has_value());

    // A stream written by hand with empty inner levels reads as empty rows and planes.
    ByteReadArray inner(Bytes{2, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(inner.ReadInt3Array(), (std::vector<std::vector<std::vector<std::int32_t>>>{{}, {{}}}));
}

TEST(ByteArrays, UnparsablePiecesAreReportedAndRefusedTextsWriteNothing)
{
    ByteWriteArray ints;
    EXPECT_FALSE(ints.WriteIntArray("1,x,3"));
    EXPECT_EQ(ByteReadArray(ints.Buffer()).ReadIntArray(), (std::vector<std::int32_t>{1, 0, 3}));

    ByteWriteArray w;
    w.WriteByte(7);
    EXPECT_THROW(w.WriteFloatArray("1.5,abc"), std::invalid_argument);
    EXPECT_THROW(w.WriteInt2Array("1,2$3.5"), std::invalid_argument);
    EXPECT_THROW(w.WriteInt3Array("1|"), std::invalid_argument);
    EXPECT_THROW(w.WriteInt2Array("99999999999"), std::invalid_argument);
    EXPECT_THROW(w.WriteStringArray(std::string(32767, ',')), std::length_error);
    EXPECT_THROW(w.WriteUTF(std::string(32768, 'x')), std::length_error);
    EXPECT_EQ(w.Buffer(), Bytes{7});
}

TEST(ByteReadArray, HostileStreamsGiveErrorsOrWhatRemains)
{
    ByteReadArray empty(Bytes{0x00, 0x00});
    EXPECT_EQ(empty.ReadUTF(), "");
    EXPECT_EQ(empty.Postion(), 2u);

    ByteReadArray cut(Bytes{0x05, 0x00, 'a', 'b'});
    EXPECT_EQ(cut.ReadUTF(), "ab");

    EXPECT_THROW(ByteReadArray(Bytes{0xFF, 0xFF}).ReadUTF(), std::invalid_argument);
    EXPECT_THROW(ByteReadArray(Bytes{0x00, 0x80}).ReadIntArray(), std::invalid_argument);
    EXPECT_THROW(ByteReadArray(Bytes{0x02, 0x00, 1, 0, 0, 0}).ReadIntArray(), std::out_of_range);
    EXPECT_THROW(ByteReadArray(Bytes{0x01}).ReadShort(), std::out_of_range);

    ByteReadArray moved(Bytes{1, 2, 3});
    moved.Postion(10);
    EXPECT_THROW(moved.ReadByte(), std::out_of_range);
    EXPECT_EQ(moved.ReadUTFBytes(4), "");
    std::uint8_t out[2] = {};
    EXPECT_EQ(moved.ReadBytes(out, 0, 2), 0u);
    EXPECT_THROW(moved.ReadBytes(out, 1, 2), std::out_of_range);

    ByteReadArray bad(Bytes{0x02, 0x00, 0xC3, 0x28});
    EXPECT_EQ(bad.ReadUTF(), "\xEF\xBF\xBD(");
}

TEST(ByteWriteArray, MovingThePositionBackOverwrites)
{
    ByteWriteArray w;
    w.WriteInt(1);
    w.WriteInt(2);
    w.Postion(0);
    w.WriteInt(-1);
    EXPECT_EQ(w.Length(), 8u);
    ByteReadArray r(w.Buffer());
    EXPECT_EQ(r.ReadInt(), -1);
    EXPECT_EQ(r.ReadInt(), 2);
}
