#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Drakmoor2::Network
{

/// What the network client takes from configuration rather than from code.
struct NetworkSettings
{
    /// A frame announcing more bytes than this is refused and its connection closes.
    std::int32_t maxFrameLength = 4 * 1024 * 1024;
    /// The 32-bit value every key-exchange step carries; agreed with the servers.
    std::int32_t verificationCode = 0;
    /// Loads the packaged text resource "public" (the server's RSA key in XML key-value form);
    /// none when it cannot be loaded.
    std::function<std::optional<std::string>()> loadPublicKey;
};

}  // namespace Drakmoor2::Network
