#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace Ostrel::Net
{

/// The header set of the blocking requests.
struct HttpDefaultHeader
{
    std::string Host;  ///< empty: taken from the URL
    std::string ContentType = "application/json";
    std::string Accept = "application/json";
    std::string Method = "POST";
    std::chrono::system_clock::time_point Date = std::chrono::system_clock::now();
    std::int32_t Timeout = 150000;  ///< milliseconds
};

}  // namespace Ostrel::Net
