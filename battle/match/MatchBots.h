#pragma once

namespace GamePlay
{

class BattleContext;

/// The bots of a match: their brains (InstallBots), the strength modifiers the PvP runner asks for
/// (MatchServices::botModifiers over AIModifierMgr) and the PvP runner's Match row for their
/// difficulty. Once per battle, before its world is made (a LocalMatch installer).
void InstallMatchBots(BattleContext& context);

}  // namespace GamePlay
