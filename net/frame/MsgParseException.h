#pragma once

#include <stdexcept>
#include <string>

namespace Drakmoor2::Network
{

/// Received bytes that cannot be a frame of this protocol; the connection that read them closes.
class MsgParseException : public std::runtime_error
{
public:
    explicit MsgParseException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Drakmoor2::Network
