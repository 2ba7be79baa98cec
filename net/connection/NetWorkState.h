#pragma once

#include <cstdint>

namespace Drakmoor2::Network
{

/// A proxy's view of its connection.
enum class NetWorkState : std::int32_t
{
    NoConnect = 0,
    Connecting = 1,
    Connected = 2,
    ConnectLost = 5,
};

}  // namespace Drakmoor2::Network
