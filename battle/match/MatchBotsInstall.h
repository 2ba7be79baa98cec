#pragma once

#include "battle/ai/BotServices.h"

#include <cstddef>
#include <span>

namespace GamePlay
{

class BattleContext;

/// The hero discs of BattleManager::activeDiscs in its order, as many as fit; the count written.
std::size_t MatchActiveDiscs(std::span<BotDisc> out);

/// The bots of a match: their brains (InstallBots), the strength modifiers the PvP runner asks for
/// (MatchServices::botModifiers over AIModifierMgr), the PvP runner's Match row for their
/// difficulty and the discs in flight. Once per battle, before its world is made (a LocalMatch installer).
void InstallMatchBots(BattleContext& context);

}  // namespace GamePlay
