#include "core/storage/FastBytesArray.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using Ostrel::Tool::FastBytesArray;

namespace
{

FastBytesArray Over(std::vector<std::uint8_t> bytes)
{
    return FastBytesArray(std::move(bytes));
}

}  // namespace

TEST(FastBytesArray, ReadsIntegersBigEndianAndFloatsLittleEndian)
{
    auto shortBytes = Over({0x80, 0x01});
    EXPECT_EQ(shortBytes.ReadShort(0), -32767);
    EXPECT_EQ(shortBytes.ReadUShort(0), 32769);

    auto floatBytes = Over({0x00, 0x00, 0x80, 0x3F});
    EXPECT_EQ(floatBytes.ReadFloat(0), 1.0f);
    EXPECT_EQ(floatBytes.ReadInt(0), 32831);
    EXPECT_EQ(floatBytes.ReadUInt(0), 32831u);

    auto longBytes = Over({1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(longBytes.ReadLong(0), 72623859790382856);

    auto high = Over({0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
    EXPECT_EQ(high.ReadInt(0), -2);
    EXPECT_EQ(high.ReadUInt(0), 0xFFFFFFFEu);
    EXPECT_EQ(high.ReadDouble(4), 1.0);
}

TEST(FastBytesArray, BooleanIsTrueOnlyForByteOne)
{
    auto array = Over({0, 1, 2, 0xFF});
    EXPECT_FALSE(array.ReadBoolean());
    EXPECT_TRUE(array.ReadBoolean());
    EXPECT_FALSE(array.ReadBoolean());
    EXPECT_FALSE(array.ReadBoolean());
    EXPECT_EQ(array.pos, 4);
}

TEST(FastBytesArray, StringCountBelowOneIsEmptyAndAdvancesPastTheCountOnly)
{
    for (std::vector<std::uint8_t> bytes :
         {std::vector<std::uint8_t>{0x00, 0x00, 'x'}, {0xFF, 0xFF, 'x'}, {0x80, 0x00, 'x'}})
    {
        auto array = Over(bytes);
        EXPECT_EQ(array.ReadUTF(0), "");
        EXPECT_EQ(array.ReadUTF(), "");
        EXPECT_EQ(array.pos, 2);
        EXPECT_EQ(array.ReadByte(), 'x');
    }
}

TEST(FastBytesArray, CursorFormsAdvanceByTheValueSizeAndPositionFormsDoNot)
{
    FastBytesArray writer;
    writer.WriteByte(7);
    writer.WriteShort(-2);
    writer.WriteUShort(65535);
    writer.WriteInt(-123456789);
    writer.WriteFloat(-0.5f);
    writer.WriteUTF("h\xC3\xA9llo");
    writer.WriteUTF("");

    auto reader = FastBytesArray(writer.GetBytes());
    EXPECT_EQ(reader.ReadByte(), 7);
    EXPECT_EQ(reader.ReadShort(), -2);
    EXPECT_EQ(reader.ReadUShort(), 65535);
    EXPECT_EQ(reader.ReadInt(5), -123456789);
    EXPECT_EQ(reader.pos, 5);
    EXPECT_EQ(reader.ReadInt(), -123456789);
    EXPECT_EQ(reader.ReadFloat(), -0.5f);
    EXPECT_EQ(reader.ReadUTF(), "h\xC3\xA9llo");
    EXPECT_EQ(reader.pos, 13 + 2 + 6);
    EXPECT_EQ(reader.ReadUTF(), "");
    EXPECT_EQ(reader.pos, reader.BytesAvailable());
    EXPECT_EQ(reader.BytesAvailable(), 23);
}

TEST(FastBytesArray, PositionWritesEncodeLikeTheReadsExpect)
{
    auto array = Over(std::vector<std::uint8_t>(41, 0xAA));
    array.WriteLong(-3, 0);
    array.WriteDouble(2.5, 8);
    array.WriteUInt(0xDEADBEEF, 16);
    array.WriteBoolean(true, 20);
    array.WriteBoolean(false, 21);
    const std::uint8_t raw[] = {9, 8};
    EXPECT_TRUE(array.WriteBytes(raw, 22));
    EXPECT_TRUE(array.WriteUTF("abc", 24));
    array.WriteShort(-1, 29);
    array.WriteUShort(0x1234, 31);
    array.WriteInt(-7, 33);
    array.WriteFloat(3.25f, 37);

    EXPECT_EQ(array.ReadLong(0), -3);
    EXPECT_EQ(array.ReadDouble(8), 2.5);
    EXPECT_EQ(array.ReadUInt(16), 0xDEADBEEFu);
    EXPECT_TRUE(array.ReadBoolean(20));
    EXPECT_FALSE(array.ReadBoolean(21));
    EXPECT_EQ(array.ReadByte(23), 8);
    EXPECT_EQ(array.ReadUTF(24), "abc");
    EXPECT_EQ(array.ReadShort(29), -1);
    EXPECT_EQ(array.ReadUShort(31), 0x1234);
    EXPECT_EQ(array.ReadInt(33), -7);
    EXPECT_EQ(array.ReadFloat(37), 3.25f);
    EXPECT_EQ((*array.bytes)[16], 0xDE);
}

TEST(FastBytesArray, RejectsEveryReadOutsideTheBuffer)
{
    auto array = Over({0x00, 0x05, 'a', 'b', 'c'});
    const std::vector<std::pair<const char*, std::function<void()>>> reads = {
        {"byte at end", [&] { array.ReadByte(5); }},
        {"byte before start", [&] { array.ReadByte(-1); }},
        {"short across end", [&] { array.ReadShort(4); }},
        {"ushort at huge position", [&] { array.ReadUShort(INT32_MAX); }},
        {"int across end", [&] { array.ReadInt(2); }},
        {"uint across end", [&] { array.ReadUInt(2); }},
        {"long longer than buffer", [&] { array.ReadLong(0); }},
        {"float across end", [&] { array.ReadFloat(3); }},
        {"double longer than buffer", [&] { array.ReadDouble(0); }},
        {"string count runs past end", [&] { array.ReadUTF(0); }},
        {"string count itself past end", [&] { array.ReadUTF(4); }},
        {"boolean before start", [&] { array.ReadBoolean(INT32_MIN); }},
    };
    for (const auto& [name, read] : reads)
    {
        EXPECT_THROW(read(), std::out_of_range) << name;
    }

    array.pos = 0;
    EXPECT_THROW(array.ReadUTF(), std::out_of_range);
    array.pos = 3;
    EXPECT_THROW(array.ReadInt(), std::out_of_range);
    EXPECT_EQ(array.pos, 3);

    FastBytesArray empty;
    EXPECT_THROW(empty.ReadByte(), std::out_of_range);
    EXPECT_THROW(empty.ReadUTF(0), std::out_of_range);
}

TEST(FastBytesArray, OutOfRangeErrorNamesTheValueAndPosition)
{
    auto array = Over({1, 2, 3});
    try
    {
        array.ReadInt(1);
        FAIL() << "no error";
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ(e.what(), "FastBytesArray: int of 4 bytes at 1 is outside the buffer of 3 bytes");
    }
}

TEST(FastBytesArray, InvalidUtf8BecomesReplacementCharacters)
{
    const std::string replacement = "\xEF\xBF\xBD";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ok \xE2\x82\xAC", "ok \xE2\x82\xAC"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         "a" + replacement + "b"},
        {"\xC0\xAF", replacement + replacement},                    // overlong slash
        {"\xED\xA0\x80", replacement + replacement + replacement},  // surrogate
        {"\xE2\x82", replacement},                                  // truncated at the end
        {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
        // Long runs are scanned a word at a time: faults inside, at and after word boundaries.
        {"0123456789abcdef\xFFtail", "0123456789abcdef" + replacement + "tail"},
        {"abcdefg\xC3\xA9hijklmnopqrstuvw\xE2\x82", "abcdefg\xC3\xA9hijklmnopqrstuvw" + replacement},
        {"01234567\x80", "01234567" + replacement},
    };
    for (const auto& [input, expected] : cases)
    {
        FastBytesArray array;
        array.WriteUTF(input);
        EXPECT_EQ(array.ReadUTF(0), expected) << input;
    }
}

TEST(FastBytesArray, ByteLenIsUtf8CountPlusTwo)
{
    EXPECT_EQ(FastBytesArray::GetByteLen("abc"), 5);
    EXPECT_EQ(FastBytesArray::GetByteLen("\xE2\x82\xAC"), 5);
    EXPECT_EQ(FastBytesArray::GetByteLen(""), 2);
    const std::vector<std::string> texts = {"abc", "\xE2\x82\xAC", ""};
    EXPECT_EQ(FastBytesArray::GetByteLen(texts), 12);
}

TEST(FastBytesArray, SharesTheCallersBufferAndAppendsIntoANewOne)
{
    auto buffer = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0, 1});
    FastBytesArray array(buffer);
    EXPECT_EQ(array.GetBytes(), buffer);
    (*buffer)[1] = 9;
    EXPECT_EQ(array.ReadShort(0), 9);

    array.WriteByte(4);
    EXPECT_EQ(buffer->size(), 2u);
    EXPECT_EQ(array.BytesAvailable(), 3);
    EXPECT_EQ(array.ReadByte(2), 4);

    array.SetPos(1);
    array.SetBytes(buffer);
    EXPECT_EQ(array.pos, 1);
    array.Destroy();
    EXPECT_EQ(array.BytesAvailable(), 0);
}

TEST(FastBytesArray, PositionWritesRefuseMissingBufferAndRangeOutsideIt)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    FastBytesArray none;
    const std::uint8_t raw[] = {1};
    EXPECT_FALSE(none.WriteByte(1, 0));
    EXPECT_FALSE(none.WriteBoolean(true, 0));
    EXPECT_FALSE(none.WriteBytes(raw, 0));
    EXPECT_FALSE(none.WriteUTF("a", 0));
    EXPECT_THROW(none.WriteInt(1, 0), std::out_of_range);
    EXPECT_EQ(none.bytes, nullptr);
    EXPECT_EQ(log.Count(dm::engine::platform::LogType::Error), 4u);
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error, "write byte error"));
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error, "write utf error"));

    auto array = Over({0, 0, 0, 0});
    EXPECT_THROW(array.WriteInt(1, 1), std::out_of_range);
    EXPECT_THROW(array.WriteByte(1, -1), std::out_of_range);
    EXPECT_THROW(array.WriteUTF("abc", 0), std::out_of_range);
    EXPECT_THROW(array.WriteLong(1, 0), std::out_of_range);
    EXPECT_EQ(*array.bytes, (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(FastBytesArray, RefusesTextsLongerThanACountCanHold)
{
    FastBytesArray array;
    const std::string longest(FastBytesArray::kMaxUtfBytes, 'x');
    array.WriteUTF(longest);
    EXPECT_EQ(array.ReadUTF(0), longest);
    EXPECT_THROW(array.WriteUTF(longest + "x"), std::length_error);
    EXPECT_EQ(array.BytesAvailable(), FastBytesArray::kMaxUtfBytes + 2);
}
