#pragma once

namespace GamePlay
{
class BattleContext;
}

namespace Quillmere::Tool
{

/// What the consoles reach of the battle (development builds): the cheats behind their buttons and
/// commands, and the switches a battle takes as it is set up. Main thread.
struct ILGMBattle
{
    /// Fills GMBattleCheats from the battle's cheat tools, binds the bot count to the local
    /// configuration and gives every hero's HUD its debug bar.
    static void InstallCheats();
    /// The console's switches (may bots and monsters move or attack, is the local hero hit) into a
    /// battle being set up; only a development-testing channel takes them.
    static void ApplySwitches(GamePlay::BattleContext& context);
};

}  // namespace Quillmere::Tool
