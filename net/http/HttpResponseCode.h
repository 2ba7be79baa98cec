#pragma once

#include <cstdint>

namespace Ostrel::Net
{

/// Codes of the JSON result envelope (not HTTP status codes).
struct HttpResponseCode
{
    static constexpr std::int32_t HTTP_OK = 1;
    /// The transport itself failed.
    static constexpr std::int32_t HTTP_ERROR = 149;
};

}  // namespace Ostrel::Net
