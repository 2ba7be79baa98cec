#pragma once

#include "lobby/base/unlock/LocationToMgr.h"

#include <vector>

namespace Quillmere::UI
{

/// Joins the part, treasure and raid systems to the lobby they run in: the heroes, the player record and
/// the reward road reach them through the start's neighbours (ILHeroLobbyNeighbours,
/// ILLobbyPlayerNeighbours, ILLobbyInventory), the log-in chain's steps 255, 272, 279 and 470 fill them,
/// their badges replace the stand-ins, and a granted raid fight goes to `ILTreasureRaidBattle`. Main
/// thread only.
class ILEquipmentLobby
{
public:
    ILEquipmentLobby() = delete;

    /// The steps, badges and the raid's battle road; before the systems start.
    static void Install();
    /// Starts the part and treasure systems (in the lobby's order: parts, treasures; the raid after the
    /// badges is `InitRaid`).
    static void InitSystems();
    static void InitRaid();
    /// The jumps these systems take: 11 parts, 13 and 14 treasures, 35 the raid.
    static std::vector<Quillmere::Core::LocationToMgr::Entry> Jumps();
    /// Unbinds the steps and the raid's battle road (log-out, tests).
    static void Uninstall();
};

}  // namespace Quillmere::UI
