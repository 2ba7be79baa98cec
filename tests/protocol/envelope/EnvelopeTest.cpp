/*
 * Compares the envelope records with golden bytes, from the innermost RawMessage through
 * EncryptMiddleMessage to the outer EncryptMessage, and checks their JSON and a round trip. The
 * layers are joined by hand: IdPrefixed serializes the inner record behind a two-byte id, and the
 * result becomes the byte string of the outer one. No encryption takes place here, so the inner
 * bytes stay readable in the expected text.
 */
#include "protocol/runtime/MessageBytes.h"

#include "tests/protocol/support/Hex.h"

#include "generated/protocol/envelope.dm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace Com::Quillmere::Framework::Protocol::Msg;
using dm::tests::protocol::EncodeHex;
using dm::tests::protocol::FromHex;
using dm::tests::protocol::JsonText;
using dm::tests::protocol::ToHex;

// Writes the id low byte first, so 3 becomes 03 00, ahead of the serialized message.
std::string IdPrefixed(int16_t id, const Quillmere::Protocol::IMessage& message)
{
    auto bytes = Quillmere::Protocol::ToBytes(message);
    bytes.insert(bytes.begin(), {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>((id >> 8) & 0xFF)});
    return std::string(bytes.begin(), bytes.end());
}

// The first six bytes are supplied by hand; the body is what is tested. 18 03 is the connect step,
// 22 08 opens eight bytes of body, 03 00 is the id prefix, 1A 04 opens the nested message, and 08
// 43 10 01 holds opcode 67 and request id 1.
TEST(EnvelopeMessages, PingFrameBodyMatchesTheGoldenBytes)
{
    EncryptMiddleMessage middle;
    middle.MutableMessage().SetOpcode(67);
    middle.MutableMessage().SetRequestId(1);
    EncryptMessage outer;
    outer.SetConnectStep(3);
    outer.SetEncryptMessageBody(IdPrefixed(3, middle));

    auto frame = FromHex("12 00 00 00 02 00");
    const auto body = Quillmere::Protocol::ToBytes(outer);
    frame.insert(frame.end(), body.begin(), body.end());
    EXPECT_EQ(ToHex(frame), "12 00 00 00 02 00 18 03 22 08 03 00 1A 04 08 43 10 01");
}

// A list element with no fields set still writes its tag and a zero length, 12 00, so the receiver
// can count it.
TEST(EnvelopeMessages, KeyExchangeStepRecordMatchesTheGoldenBytes)
{
    EncryptMiddleMessage step;
    step.SymmetricInfos().emplace_back();
    const auto prefixed = IdPrefixed(3, step);
    EXPECT_EQ(ToHex({reinterpret_cast<const uint8_t*>(prefixed.data()), prefixed.size()}), "03 00 12 00");
}

TEST(EnvelopeMessages, RequestEnvelopeMatchesTheGoldenBytes)
{
    EncryptMiddleMessage middle;
    RawMessage& raw = middle.MutableMessage();
    raw.SetOpcode(65);
    raw.SetRequestId(2);
    raw.SetMessageType(291);
    // The id 291 appears twice in the result in different forms: as the varint A3 02 in the
    // message type, and as the fixed pair 23 01 at the head of the body.
    raw.SetMessageBody(std::string("\x23\x01\x08\xE8\x07", 5));  // id 291, {clientTime 1000}
    const auto prefixed = IdPrefixed(3, middle);
    EXPECT_EQ(ToHex({reinterpret_cast<const uint8_t*>(prefixed.data()), prefixed.size()}),
              "03 00 1A 0E 08 41 10 02 18 A3 02 22 05 23 01 08 E8 07");
}

// A tag is the field number times eight plus the wire type, written as a varint. Field 16 gives
// 128, the first value that needs a second byte: 80 01.
TEST(EnvelopeMessages, RoutingFieldsPastFifteenTakeTwoByteTags)
{
    RawMessage raw;
    raw.SetFaultId(1);
    raw.SetSrcDistinctID("a");
    EXPECT_EQ(EncodeHex(raw), "80 01 01 A2 01 01 61");
    RawMessage all;
    all.SetFaultId(1);
    all.SetDestConnectType("a");
    all.SetDestDistinctID("a");
    all.SetSrcConnectType("a");
    all.SetSrcDistinctID("a");
    EXPECT_EQ(EncodeHex(all), "80 01 01 8A 01 01 61 92 01 01 61 9A 01 01 61 A2 01 01 61");
}

TEST(EnvelopeMessages, JsonNeverShowsByteStringsOrKeys)
{
    SubSymmetricEncryptInfo info;
    info.SetNid(4);
    info.SetKey("0123456789abcdef");
    info.SetIv("01234567");
    EXPECT_EQ(JsonText(info), R"({"nid":4})");

    RawMessage raw;
    raw.SetOpcode(33);
    raw.SetMessageBody("body");
    raw.DealTimes().emplace_back().SetName("db");
    raw.MutableSourceMQConsumerInfo().SetRouteKey("k");
    EXPECT_EQ(JsonText(raw),
              R"({"opcode":33,"sourceMQConsumerInfo":{"routeKey":"k"},"dealTimes":[{"name":"db"}]})");

    // The body is set, yet the text is "none": that word means nothing can be shown, not that the
    // message is empty.
    EncryptMessage outer;
    outer.SetEncryptMessageBody("secret");
    EXPECT_EQ(JsonText(outer), "none");
}

TEST(EnvelopeMessages, OneWayMessageLeavesTheSequenceIdOut)
{
    RawMessage raw;
    raw.SetOpcode(33);
    raw.SetMessageType(164);
    EXPECT_EQ(EncodeHex(raw), "08 21 18 A4 01");
}

TEST(EnvelopeMessages, NestedEnvelopesRoundTrip)
{
    RawMessage raw;
    raw.SetOpcode(65);
    raw.NestedMessages().emplace_back().SetOpcode(33);
    // The empty second element must survive the trip, hence the count of 2 below.
    raw.NestedMessages().emplace_back();
    raw.SetSenderRoleId(-2);
    raw.SetLeftSeconds(1700000000000);
    const auto bytes = Quillmere::Protocol::ToBytes(raw);
    RawMessage back;
    ASSERT_FALSE(Quillmere::Protocol::MergeFromBytes(back, bytes).has_value());
    EXPECT_EQ(back.NestedMessages().size(), 2u);
    EXPECT_EQ(EncodeHex(back), ToHex(bytes));
}

}  // namespace
