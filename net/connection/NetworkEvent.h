/*
 * Pairs a connection's type with an error, and holds the string keys that name connection events.
 */
#pragma once

#include "net/connection/EConnection.h"

namespace Drakmoor2::Network
{

/// The payload of every connection event, and the event keys.
struct NetworkEvent
{
    static constexpr const char* MESSAGE_SENT = "Event.Network.MessageSent";
    static constexpr const char* MESSAGE_RECEIVED = "Event.Network.MessageReceived";
    static constexpr const char* CONNECTION_CONNECTED = "Event.Network.ConnectionConnected";
    // The text ends in "Close", unlike the constant's name. Use the constant, since a retyped key
    // that differs by one letter finds no listener.
    static constexpr const char* CONNECTION_CLOSED = "Event.Network.ConnectionClose";
    static constexpr const char* CONNECTION_LOST = "Event.Network.ConnectionLost";
    static constexpr const char* CONNECTION_VERIFY_SUCCESS = "Event.Network.ConnectionVerifySuccess";

    NetworkEvent(EConnection type, EConnectionError err) : connectionType(type), error(err) {}

    EConnection connectionType;
    EConnectionError error;
};

}  // namespace Drakmoor2::Network
