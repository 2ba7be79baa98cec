#pragma once

#include <cstdint>

namespace Drakmoor2::Network
{

/// The client's list of envelope operations (the `opcode` of `RawMessage`).
enum class ENetOpcode : std::int32_t
{
    Unkow = 0,
    Connect = 1,
    ConnectResponse = 2,
    ConnectEstablished = 3,
    Disconnect = 4,
    Interrupt = 5,
    Resume = 6,
    Error = 7,
    Send = 33,
    SequenceID = 64,
    Request = 65,
    Response = 66,
    Ping = 67,
    Pong = 68,
    Forward = 129,
    Publish = 130,
    Subscribe = 131,
    Unsubscribe = 132,
    Nested = 133,
};

}  // namespace Drakmoor2::Network
