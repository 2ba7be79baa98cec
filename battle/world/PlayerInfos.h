#pragma once

#include <cstdint>

/// What the local account tells the battle. One value per battle context (the lobby sets it on the
/// main thread's context at log-in; a verification host sets its own).
struct PlayerInfosData
{
    /// The local account's role id.
    std::int64_t RoleID = 0;
    /// The account may skip adverts.
    bool isFreeAdvertising = false;
};

/// The local account's identity, as facades over the calling thread's battle context.
class PlayerInfos
{
public:
    PlayerInfos() = delete;
    static PlayerInfosData& Data();
    static std::int64_t RoleID() { return Data().RoleID; }
    static void RoleID(std::int64_t value) { Data().RoleID = value; }
    static bool isFreeAdvertising() { return Data().isFreeAdvertising; }
    static void isFreeAdvertising(bool value) { Data().isFreeAdvertising = value; }
};
