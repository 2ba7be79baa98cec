#pragma once

#include <cstdint>
#include <vector>

namespace Drakmoor2::Network
{

/// One whole frame waiting to be written.
struct NetOutMessage
{
    std::vector<std::uint8_t> stream;
    std::int32_t deliveryMethod = 67;
    std::int32_t channel = 0;
};

}  // namespace Drakmoor2::Network
