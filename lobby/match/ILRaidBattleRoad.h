#pragma once

#include "lobby/treasures/wiring/ILTreasureRaidBattle.h"

namespace Quillmere::UI
{

/// The treasure raid's road into the battle state: a granted fight's battle record becomes the one
/// participant of a TreasureZone battle, and the raid's way out leaves that battle for the hall. The
/// battle state publishes the fight's result event, which the raid reports. Main thread.
class ILRaidBattleRoad
{
public:
    ILRaidBattleRoad() = delete;

    /// Binds the raid's starter and leaver to the battle state; Unbind takes them back.
    static void Bind();
    static void Unbind();
    /// The fight answer's entry: the participant, the world's static information, then game state 2.
    /// False when the answer holds no battle record.
    static bool Start(const ILRaidBattleStart& start);
};

}  // namespace Quillmere::UI
