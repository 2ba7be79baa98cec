/*
 * Feeds damaged, oversized and deeply nested bodies to MergeFromBytes and checks that it reports a
 * failure as a value. It also pins what a failed read leaves behind, the exact nesting limit and
 * that a long packed list is still read in full.
 */
#include "protocol/runtime/MessageBytes.h"

#include "tests/protocol/support/Hex.h"

#include "generated/protocol/contract.dm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using dm::tests::protocol::FromHex;
using DmTest::Contract::AllKinds;
using DmTest::Contract::Deep;
using Quillmere::Protocol::MergeFromBytes;

struct BadCase
{
    const char* name;
    const char* input;
};

TEST(MessageBadInput, MalformedBodiesAreRefused)
{
    // "32 05 61" promises five bytes for field 6 and holds one. In "4A 01 FF 01" the block is one
    // byte long, so the varint begun by FF must not borrow the 01 behind it. 9A 06 is the tag of
    // field 99: even a field that is skipped needs its length checked.
    const std::vector<BadCase> cases = {
        {"truncated varint", "08 FF"},
        {"truncated tag", "80"},
        {"varint longer than ten bytes", "08 FF FF FF FF FF FF FF FF FF FF 01"},
        {"string length past the end", "32 05 61"},
        {"record length past the end", "42 05 08 01"},
        {"record body cut inside", "42 02 08"},
        {"packed length past the end", "4A 05 01"},
        {"packed block ending inside a varint", "4A 01 FF 01"},
        {"truncated float", "25 00 00"},
        {"truncated double", "29 00 00 00 00"},
        {"wire type 6", "0E"},
        {"wire type 7", "0F"},
        {"field number 0", "02 00"},
        {"zero tag", "00"},
        {"end group without a start", "0C"},
        {"unterminated group", "0B 08 01"},
        {"string of two gigabytes", "32 FF FF FF FF 07 61"},
        {"length above 2^31", "32 FF FF FF FF 0F 61"},
        {"packed list claiming two gigabytes", "4A FF FF FF FF 07 01"},
        {"unknown field with a length past the end", "9A 06 10 61"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new message for each case, so nothing carries over from the one before.
        AllKinds message;
        EXPECT_TRUE(MergeFromBytes(message, FromHex(c.input)).has_value());
    }
}

TEST(MessageBadInput, FieldsReadBeforeTheFaultStay)
{
    AllKinds message;
    const auto failure = MergeFromBytes(message, FromHex("08 05 32 05 61"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_GE(failure->offset, 2) << "the fault lies after the first field";
    // 08 05 fills bytes 0 and 1 and is stored before the string fails; there is no rollback.
    EXPECT_EQ(message.I32(), 5);
}

std::vector<uint8_t> Nested(int depth)
{
    // Innermost first: value 1, then `depth` wrappers of field 1.
    std::vector<uint8_t> body = {0x10, 0x01};
    for (int i = 0; i < depth; ++i)
    {
        std::vector<uint8_t> wrapped = {0x0A};
        size_t length = body.size();
        while (length >= 0x80)
        {
            // Writes the length as a varint, low seven bits first: 300 gives AC, then 02.
            wrapped.push_back(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        wrapped.push_back(static_cast<uint8_t>(length));
        wrapped.insert(wrapped.end(), body.begin(), body.end());
        body = std::move(wrapped);
    }
    return body;
}

TEST(MessageBadInput, NestingIsBoundedAtOneHundredLevels)
{
    Deep fine;
    EXPECT_FALSE(MergeFromBytes(fine, Nested(100)).has_value());
    Deep tooDeep;
    // One level past the limit is the case that pins it: 100 wrappers pass, 101 fail.
    EXPECT_TRUE(MergeFromBytes(tooDeep, Nested(101)).has_value());
    Deep far;
    EXPECT_TRUE(MergeFromBytes(far, Nested(5000)).has_value());
}

TEST(MessageBadInput, RepeatedElementsCostNoMoreThanTheirBytes)
{
    // A million one-byte packed values: the list grows with what is read, nothing is reserved ahead.
    std::vector<uint8_t> body = {0x4A, 0xC0, 0x84, 0x3D};
    // C0 84 3D above is the varint 1000000 (64 + 4 * 128 + 61 * 16384), so it must match the
    // number of bytes added here.
    body.resize(body.size() + 1000000, 0x01);
    AllKinds message;
    ASSERT_FALSE(MergeFromBytes(message, body).has_value());
    EXPECT_EQ(message.Ints().size(), 1000000u);
}

}  // namespace
