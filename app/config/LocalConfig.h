#pragma once

#include "app/config/ServerAddress.h"

#include <string>

/// Developer settings: the developer server choice and the switches the battle cheat tools flip.
class LocalConfig
{
public:
    ServerAddress serverAddress = ServerAddress::LAN_SERVER_201;
    std::string customID;
    bool skipGudiance = false;
    bool AiMovement = true;
    bool AiAttack = true;
    bool Invincible = false;
    bool Backgrounder = false;
    int MatchBotCount = 5;
    /// PvP matches are formed by the match service instead of with bots on the device.
    bool serverMatching = false;

    /// Every developer server of this build runs on this machine.
    static std::string GetIP(ServerAddress address);
    static int GetPort(ServerAddress address);

    std::string getWayIp() const { return GetIP(serverAddress); }
    int getWayPort() const { return GetPort(serverAddress); }
};
