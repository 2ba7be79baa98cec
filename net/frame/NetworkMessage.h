#pragma once

#include "protocol/runtime/IMessage.h"

#include "net/frame/ENetOpcode.h"

#include "generated/protocol/envelope.dm.h"

#include <cstdint>
#include <memory>

namespace Drakmoor2::Network
{

/// One received record, as every handler and request callback sees it. Made on the receiving
/// thread, handed whole to the main thread; nothing in it is shared with the receiver afterwards.
struct NetworkMessage
{
    std::int16_t ProtocolVersion = 0;
    ENetOpcode Opcode = ENetOpcode::Unkow;
    std::uint16_t SequenceID = 0;
    std::int32_t MessageType = 0;
    /// The application message; the middle envelope for key-exchange answers; none for pings, pongs
    /// and type 0.
    std::shared_ptr<Quillmere::Protocol::IMessage> MessageBody;
    /// The inner envelope; none for key-exchange answers.
    std::shared_ptr<Com::Quillmere::Framework::Protocol::Msg::RawMessage> DM2NetMessageObject;
    /// The request's message id, set just before its fail callback runs.
    std::int32_t msgTypeID = 0;
};

}  // namespace Drakmoor2::Network
