/*
 * Pins the byte layout of network messages in both directions: a little-endian two-byte id before
 * the body, and for full frames a four-byte length ahead of both. Expected bytes are written out
 * by hand, so a change of layout fails here even if writer and reader change together. The reading
 * tests fill a buffer, call ReadFrame with a limit of 1024 and look at the result, the bytes left
 * over or the exception. The ping test drives the same layout through a router.
 */
#include "net/frame/MsgParseException.h"
#include "net/frame/NetMsgRouter.h"
#include "net/frame/ProtobufMsgSerializer.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include "FrameTestSupport.h"

namespace
{

namespace Msg = Com::Quillmere::Framework::Protocol::Msg;
using Drakmoor2::DM2System::ByteBuffer;
using Drakmoor2::Network::MsgParseException;
using Drakmoor2::Network::ProtobufMsgSerializer;

using Bytes = std::vector<std::uint8_t>;

ByteBuffer BufferOf(const Bytes& bytes)
{
    ByteBuffer buffer;
    buffer.WriteBytes(bytes);
    return buffer;
}

}  // namespace

TEST(ProtobufMsgSerializer, WritesTheIdLittleEndianBeforeTheBody)
{
    Msg::SubDealTime empty;
    // 300 is 0x012C, so the low byte 0x2C comes first; a message with no field set adds no body
    // bytes.
    EXPECT_EQ(ProtobufMsgSerializer::Serialize(300, &empty), (Bytes{0x2C, 0x01}));
    EXPECT_TRUE(ProtobufMsgSerializer::Serialize(300, nullptr).empty());
    EXPECT_TRUE(ProtobufMsgSerializer::SerializeSimpleMsg(nullptr, 5).empty());
}

TEST(ProtobufMsgSerializer, FrameLengthCountsItsOwnFourBytes)
{
    Msg::EncryptMessage envelope;
    envelope.SetEncryptMessageBody("12345678");  // encodes to 10 bytes
    const auto frame = ProtobufMsgSerializer::TranslateSendMsg(2, envelope);
    // The body is a tag byte, a length byte and 8 characters, so 10; with 2 for the id and 4 for
    // the length itself the frame is 16.
    ASSERT_EQ(frame.size(), 16U);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 6), (Bytes{16, 0, 0, 0, 2, 0}));
}

TEST(ProtobufMsgSerializer, WaitsForWholeFramesAndTakesOneAtATime)
{
    Msg::EncryptMessage envelope;
    envelope.SetConnectStep(3);
    const auto frame = ProtobufMsgSerializer::TranslateSendMsg(2, envelope);
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool frameExpected;
        std::int32_t leftAfter;
    };
    // Three bytes are too few for a second length field, so they must stay in the buffer untouched
    // after the first frame is taken.
    Bytes withTail = frame;
    withTail.insert(withTail.end(), frame.begin(), frame.begin() + 3);
    // An incomplete frame must give null and consume nothing, not even a length that is already
    // readable; otherwise the next read would start in the middle of a frame.
    const Case cases[] = {
        {"four bytes", Bytes(frame.begin(), frame.begin() + 4), false, 4},
        {"five bytes of a longer frame", Bytes(frame.begin(), frame.begin() + 5), false, 5},
        {"all but the last byte", Bytes(frame.begin(), frame.end() - 1), false,
         static_cast<std::int32_t>(frame.size() - 1)},
        {"a frame and 3 bytes of the next", withTail, true, 3},
    };
    for (const auto& c : cases)
    {
        auto buffer = BufferOf(c.bytes);
        const auto read = ProtobufMsgSerializer::ReadFrame(buffer, 1024);
        EXPECT_EQ(read != nullptr, c.frameExpected) << c.name;
        EXPECT_EQ(buffer.ReadableBytes(), c.leftAfter) << c.name;
        if (read)
        {
            EXPECT_EQ(read->ConnectStep(), 3) << c.name;
        }
    }
}

TEST(ProtobufMsgSerializer, RefusesFramesThatCannotBeEnvelopes)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    // Every case has at least five bytes, because four alone only make ReadFrame wait. 0x01 0x04
    // is 1025, one over the limit, and 5 is less than the six bytes of length and id. In the last
    // case 0x22 0x05 announces five bytes of content, but the frame ends there.
    const Case cases[] = {
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 0x02}, "mssage length invalid!"},
        {"length inside the header", {5, 0, 0, 0, 2}, "shorter than its header"},
        {"length over the limit", {0x01, 0x04, 0, 0, 2}, "over the limit of 1024"},
        {"not an envelope", {6, 0, 0, 0, 3, 0}, "not an envelope"},
        {"envelope that does not parse", {8, 0, 0, 0, 2, 0, 0x22, 0x05}, "does not parse"},
    };
    for (const auto& c : cases)
    {
        auto buffer = BufferOf(c.bytes);
        try
        {
            ProtobufMsgSerializer::ReadFrame(buffer, 1024);
            ADD_FAILURE() << c.name << ": no error";
        }
        catch (const MsgParseException& error)
        {
            // The text is searched for inside what(), so a case can name just the part that
            // identifies its error.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

TEST(ProtobufMsgSerializer, SimpleFormOfNothingUsableGivesNone)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    // One byte cannot hold the two-byte id.
    EXPECT_EQ(ProtobufMsgSerializer::DeserializeSimpleMsg(Bytes{0x05}), nullptr);
    EXPECT_EQ(ProtobufMsgSerializer::DeserializeSimpleMsg(Bytes{0x00, 0x00, 0x08, 0x01}), nullptr);
    EXPECT_EQ(ProtobufMsgSerializer::DeserializeSimpleMsg(Bytes{0xFF, 0x7F}), nullptr);
    Msg::SubDealTime time;
    time.SetStartTime(5);
    const auto simple = ProtobufMsgSerializer::SerializeSimpleMsg(&time, 6);
    const auto back = ProtobufMsgSerializer::DeserializeSimpleMsg(simple);
    // Checks the type first, and stops on a mismatch, so that the static_cast below is valid.
    ASSERT_NE(dynamic_cast<Msg::SubDealTime*>(back.get()), nullptr);
    EXPECT_EQ(static_cast<Msg::SubDealTime&>(*back).StartTime(), 5);
}

TEST(ProtobufMsgSerializer, PingFrameMatchesTheWireBytes)
{
    dm::tests::RecordingOwner owner;
    Drakmoor2::Network::NetMsgRouter router(&owner);
    // The router needs its owner at construction, so the owner's pointer back can only be set
    // afterwards.
    owner.router = &router;
    owner.crypto = dm::tests::CompletedExchange();
    ASSERT_TRUE(owner.crypto->isCryptoSuccess());
    router.SendPing();
    ASSERT_EQ(owner.written.size(), 1U);
    // The leading 0x12 is 18, the size of the whole list, and 0x22 0x08 announces the last eight
    // bytes.
    EXPECT_EQ(owner.written[0], (Bytes{0x12, 0x00, 0x00, 0x00, 0x02, 0x00, 0x18, 0x03, 0x22, 0x08, 0x03, 0x00,
                                       0x1A, 0x04, 0x08, 0x43, 0x10, 0x01}));
}

TEST(ProtobufMsgSerializer, KeyExchangeStepRecordIsTheFourFixedBytes)
{
    Msg::EncryptMiddleMessage record;
    // An added but empty element is still written, as tag 0x12 with length 0x00; with no element
    // the body would be empty.
    record.SymmetricInfos().emplace_back();
    EXPECT_EQ(ProtobufMsgSerializer::Serialize(3, &record), (Bytes{0x03, 0x00, 0x12, 0x00}));
}
