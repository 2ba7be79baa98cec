#pragma once

#include <cstdint>

namespace Drakmoor2::Info
{

/// One ping: its number and the UTC milliseconds it went out and was answered (pong 0 while unanswered).
struct PingInfo
{
    std::int32_t num = 0;
    std::int64_t ping = 0;
    std::int64_t pong = 0;
};

}  // namespace Drakmoor2::Info
