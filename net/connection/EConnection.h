/*
 * Names the connections and the reasons one can be lost; the error numbers matter, as
 * GameHallNetManager::Track compares them with 2.
 */
#pragma once

#include <cstdint>

namespace Drakmoor2::Network
{

enum class EConnection : std::uint32_t
{
    Gateway = 0,
    Gameplay = 1,
    // One past the last type, not a connection.
    Count = 2,
};

/// Why a connection was lost.
enum class EConnectionError : std::uint32_t
{
    None = 0,
    ConnectionException = 1,
    ConnectionTimeout = 2,
    ReceiveException = 3,
    ReceiveFailed = 4,
    SendException = 5,
    SendFailed = 6,
};

}  // namespace Drakmoor2::Network
