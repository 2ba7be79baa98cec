#pragma once

#include <cstdint>
#include <string>

namespace Drakmoor2::Network
{

/// The stored route answer (every field of the route message, copied by the log-in road).
struct RCxRouteRespondData
{
    std::int32_t sessionID = 0;
    std::string gateIP;
    std::int32_t gatePort = 0;
    std::string gateV6Ip;
    std::string roleIP;
    std::string country;
    std::string province;
    std::string city;
    std::string httpUrl;
    bool isGateway = false;
    bool isJumpIp = false;
    bool isNoAccelerationIp = false;
    std::string gameMaintenanceKey;
};

}  // namespace Drakmoor2::Network
