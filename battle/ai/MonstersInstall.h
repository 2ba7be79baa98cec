#pragma once

#include "battle/ai/MonsterBattle.h"

namespace GamePlay
{

class BattleContext;

/// Puts the monsters into a battle, once per battle context: the world's monster factory, the
/// path-search answers at the start of each step (PreStep 10, "ai.pathAnswers"), the trees' step
/// (PreStep 30, "ai.monsterTrees"), the tree source (`content` unless one is set), the heroes' discs
/// for the hit triggers (InstallMonsterDiscs unless a disc source is set) and the trees' clock and
/// stream in the world hash ("ai.monsters").
void InstallMonsters(BattleContext& context, const MonsterContent& content = {});

}  // namespace GamePlay
