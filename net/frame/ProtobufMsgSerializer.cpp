#include "net/frame/ProtobufMsgSerializer.h"

#include "core/crypto/CryptoError.h"
#include "core/log/BDebug.h"

#include "protocol/runtime/MessageBytes.h"

#include "net/frame/CryptoInfo.h"
#include "net/frame/MsgParseException.h"
#include "net/frame/NetCryptoManager.h"
#include "net/frame/ProtobufMessageFactory.h"

#include <chrono>
#include <ctime>
#include <string>

namespace Drakmoor2::Network
{

namespace Msg = Com::Quillmere::Framework::Protocol::Msg;

namespace
{

std::span<const std::uint8_t> AsBytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string LocalTimeText()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    char full[40];
    std::snprintf(full, sizeof full, "%s.%03d", text, static_cast<int>(millis));
    return full;
}

}  // namespace

std::unique_ptr<Msg::EncryptMessage> ProtobufMsgSerializer::ReadFrame(DM2System::ByteBuffer& buffer,
                                                                      std::int32_t maxFrameLength)
{
    if (buffer.ReadableBytes() <= PACKAGE_LENGTH_SIZE)
    {
        return nullptr;
    }
    const std::int32_t start = buffer.ReaderIndex();
    const std::int32_t length = buffer.GetInt(start);
    if (length < 0)
    {
        throw MsgParseException("mssage length invalid!");
    }
    if (length < PACKAGE_LENGTH_SIZE + TYPE_LENGTH_SIZE)
    {
        throw MsgParseException("frame length " + std::to_string(length) + " is shorter than its header");
    }
    if (length > maxFrameLength)
    {
        throw MsgParseException("frame length " + std::to_string(length) + " is over the limit of " +
                                std::to_string(maxFrameLength));
    }
    if (buffer.ReadableBytes() < length)
    {
        return nullptr;
    }
    buffer.SkipBytes(PACKAGE_LENGTH_SIZE);
    const std::int32_t id = static_cast<std::uint16_t>(buffer.ReadShort());
    const std::int32_t bodyLength = length - PACKAGE_LENGTH_SIZE - TYPE_LENGTH_SIZE;
    const auto body = buffer.Readable().first(static_cast<std::size_t>(bodyLength));
    buffer.SkipBytes(bodyLength);
    if (id != kEnvelopeId)
    {
        throw MsgParseException("frame at " + std::to_string(start) + " holds message id " +
                                std::to_string(id) + ", not an envelope");
    }
    auto envelope = std::make_unique<Msg::EncryptMessage>();
    if (auto failure = Quillmere::Protocol::MergeFromBytes(*envelope, body))
    {
        throw MsgParseException("envelope does not parse at byte " + std::to_string(failure->offset) + ": " +
                                failure->what);
    }
    return envelope;
}

bool ProtobufMsgSerializer::OpenEnvelope(const Msg::EncryptMessage& envelope, const CryptoInfo& cipher,
                                         bool exchangeDone, std::uint32_t connectionType,
                                         NetworkMessage& record)
{
    std::vector<std::uint8_t> plain;
    try
    {
        plain = NetCryptoManager::getDecryptInfio(cipher, AsBytes(envelope.EncryptMessageBody()));
    }
    catch (const dm::core::CryptoError& error)
    {
        throw MsgParseException(std::string("envelope body does not decipher: ") + error.what());
    }
    auto inner = DeserializeByte(plain);
    auto* middle = dynamic_cast<Msg::EncryptMiddleMessage*>(inner.get());
    if (inner != nullptr && middle == nullptr)
    {
        throw MsgParseException("envelope body is not a middle envelope");
    }
    record = NetworkMessage{};
    if (!exchangeDone)
    {
        if (middle == nullptr)
        {
            throw MsgParseException("key-exchange answer without a middle envelope");
        }
        record.MessageBody = std::shared_ptr<Quillmere::Protocol::IMessage>(std::move(inner));
        return true;
    }
    if (middle == nullptr || middle->Message() == nullptr)
    {
        BDebug::LogError(
            "connectionType" + std::to_string(connectionType) +
            (middle == nullptr ? " _midmessage is NULL  time:" : " _midmessage.Message is NULL  time:") +
            LocalTimeText());
        return false;
    }
    auto raw = std::make_shared<Msg::RawMessage>(std::move(middle->MutableMessage()));
    record.Opcode = static_cast<ENetOpcode>(raw->Opcode());
    record.SequenceID = static_cast<std::uint16_t>(raw->RequestId());
    record.MessageType = raw->MessageType();
    const bool keepAlive = record.Opcode == ENetOpcode::Ping || record.Opcode == ENetOpcode::Pong;
    if (!keepAlive && record.MessageType != 0)
    {
        record.MessageBody =
            std::shared_ptr<Quillmere::Protocol::IMessage>(DeserializeByte(AsBytes(raw->MessageBody())));
    }
    record.DM2NetMessageObject = std::move(raw);
    return true;
}

std::vector<std::uint8_t> ProtobufMsgSerializer::Serialize(std::int32_t messageId,
                                                           const Quillmere::Protocol::IMessage* message)
{
    if (message == nullptr)
    {
        return {};
    }
    // Encoded straight behind the id: one buffer, no copy.
    const auto size = static_cast<std::size_t>(message->CalculateSize());
    std::vector<std::uint8_t> out(TYPE_LENGTH_SIZE + size);
    out[0] = static_cast<std::uint8_t>(messageId & 0xFF);
    out[1] = static_cast<std::uint8_t>((messageId >> 8) & 0xFF);
    message->WriteToArray(out.data() + TYPE_LENGTH_SIZE);
    return out;
}

std::vector<std::uint8_t> ProtobufMsgSerializer::TranslateSendMsg(
    std::int32_t messageId, const Quillmere::Protocol::IMessage& message)
{
    const auto body = Serialize(messageId, &message);
    const auto length = static_cast<std::uint32_t>(body.size()) + PACKAGE_LENGTH_SIZE;
    std::vector<std::uint8_t> frame;
    frame.reserve(length);
    for (int shift = 0; shift < 32; shift += 8)
    {
        frame.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

std::unique_ptr<Quillmere::Protocol::IMessage> ProtobufMsgSerializer::DeserializeByte(
    std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < static_cast<std::size_t>(TYPE_LENGTH_SIZE))
    {
        return nullptr;
    }
    const std::int32_t id = bytes[0] | (bytes[1] << 8);
    if (id == 0)
    {
        return nullptr;
    }
    auto message = ProtobufMessageFactory::Instance().NewInstance(id);
    if (message == nullptr)
    {
        return nullptr;
    }
    if (auto failure = Quillmere::Protocol::MergeFromBytes(*message, bytes.subspan(TYPE_LENGTH_SIZE)))
    {
        BDebug::LogError("DeserializeByte Error : Type = " + std::to_string(id));
        throw MsgParseException("message " + std::to_string(id) + " does not parse at byte " +
                                std::to_string(failure->offset) + ": " + failure->what);
    }
    return message;
}

std::vector<std::uint8_t> ProtobufMsgSerializer::SerializeSimpleMsg(
    const Quillmere::Protocol::IMessage* message, std::int32_t messageId)
{
    return Serialize(messageId, message);
}

std::unique_ptr<Quillmere::Protocol::IMessage> ProtobufMsgSerializer::DeserializeSimpleMsg(
    std::span<const std::uint8_t> bytes)
{
    return DeserializeByte(bytes);
}

}  // namespace Drakmoor2::Network
