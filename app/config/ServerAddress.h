#pragma once

#include <cstdint>

/// The developer servers a development build can point at before "gameconfig" is read.
enum class ServerAddress : std::uint8_t
{
    LAN_SERVER_DEFAULT = 0,
    LAN_SERVER_201 = 1,
    LAN_SERVER_202 = 2,
    LAN_SERVER_203 = 3,
    LAN_SERVER_204 = 4,
    LAN_SERVER_205 = 5,
    LAN_SERVER_206 = 6,
    SERVER_SingaporeQA = 7,
    SERVER_SingaporeCBT = 8,
};
