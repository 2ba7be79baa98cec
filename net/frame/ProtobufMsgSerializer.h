#pragma once

#include "protocol/runtime/IMessage.h"

#include "net/buffer/ByteBuffer.h"
#include "net/frame/NetworkMessage.h"

#include "generated/protocol/envelope.dm.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Drakmoor2::Network
{

struct CryptoInfo;

/// Frames and id-prefixed bodies. A frame is a signed 32-bit little-endian length of the whole frame
/// (its own 4 bytes included), a 16-bit little-endian message id and the message's encoding; an
/// id-prefixed body is the id followed by the encoding. Stateless: one instance serves every
/// connection and any thread.
class ProtobufMsgSerializer
{
public:
    static constexpr std::int32_t PACKAGE_LENGTH_SIZE = 4;
    static constexpr std::int32_t TYPE_LENGTH_SIZE = 2;
    static constexpr std::int32_t kEnvelopeId = 2;
    static constexpr std::int32_t kMiddleId = 3;

    /// Takes one whole frame from the buffer's read position: none (nothing consumed) while the frame
    /// is incomplete. Throws MsgParseException for a negative length, a length below the header or
    /// above `maxFrameLength`, a frame that is not an envelope, or an envelope that does not parse.
    static std::unique_ptr<Com::Quillmere::Framework::Protocol::Msg::EncryptMessage> ReadFrame(
        DM2System::ByteBuffer& buffer, std::int32_t maxFrameLength);

    /// The record of one envelope, deciphered with `cipher`. `exchangeDone` tells step answers
    /// (body: the middle envelope) from ordinary messages. False, after a log line, for a middle
    /// envelope without a `RawMessage`: the frame gives no record. Throws MsgParseException for a
    /// body that does not decipher or parse.
    static bool OpenEnvelope(const Com::Quillmere::Framework::Protocol::Msg::EncryptMessage& envelope,
                             const CryptoInfo& cipher, bool exchangeDone, std::uint32_t connectionType,
                             NetworkMessage& record);

    /// One frame holding the message (the envelope, as a rule).
    static std::vector<std::uint8_t> TranslateSendMsg(std::int32_t messageId,
                                                      const Quillmere::Protocol::IMessage& message);
    /// The id-prefixed body; empty for no message.
    static std::vector<std::uint8_t> Serialize(std::int32_t messageId,
                                               const Quillmere::Protocol::IMessage* message);
    /// The message of an id-prefixed body; none for fewer than 2 bytes, id 0 or an id nobody makes.
    /// Throws MsgParseException when the body does not parse.
    static std::unique_ptr<Quillmere::Protocol::IMessage> DeserializeByte(
        std::span<const std::uint8_t> bytes);

    /// The unframed simple form of HTTP bodies.
    static std::vector<std::uint8_t> SerializeSimpleMsg(const Quillmere::Protocol::IMessage* message,
                                                        std::int32_t messageId);
    /// As DeserializeByte.
    static std::unique_ptr<Quillmere::Protocol::IMessage> DeserializeSimpleMsg(
        std::span<const std::uint8_t> bytes);
};

}  // namespace Drakmoor2::Network
