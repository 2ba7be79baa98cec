#pragma once

#include "battle/monsterabilities/MonsterAbilities.h"

namespace GamePlay
{

class BattleContext;

/// Gives the monsters of the battle their abilities: each monster's set-up loads the abilities its row
/// names from the battle's ability documents, and the ability actions reach the monster, its ability
/// manager and its modifier manager (AbilityActionServices::monster/abilities/modifiers and
/// AbilityBattle::modifiers). Without a document source set (AbilityBattle::texts) the battle reads
/// `content.abilityFolder`. Once per battle context, after InstallMonsters.
void InstallMonsterAbilities(BattleContext& context, const MonsterAbilityContent& content = {});

}  // namespace GamePlay
