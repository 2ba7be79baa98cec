#pragma once

#include <cstdint>

namespace Drakmoor2::Network
{

/// A connection manager's own state (written for diagnostics; nothing decides on it).
enum class GameNetState : std::int32_t
{
    None = 0,
    Connected = 1,
    ReConnect = 2,
    Closed = 3,
};

}  // namespace Drakmoor2::Network
