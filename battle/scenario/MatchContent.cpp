/*
 * Puts content into a match definition by setting its level folder and adding installers around
 * those it already holds: with A and B present, a PvE match ends up with bots, A, B, monsters.
 */
#include "battle/scenario/MatchContent.h"

#include "battle/entity/BattleUtil.h"
#include "battle/match/MatchBotsInstall.h"
#include "battle/match/MatchMonsters.h"
#include "battle/match/MatchMonstersInstall.h"

namespace GamePlay::Scenario
{

void PlayOnContent(World::LocalMatchDef& def, const MatchContent& content)
{
    def.levelFolder = content.levels;
    if (content.brains)
    {
        def.installers.insert(def.installers.begin(),
                              [](BattleContext& context) { InstallMatchBots(context); });
    }
    if (content.monsters && BattleUtil::IsPve(static_cast<int>(def.match)))
    {
        // The folder is captured by copy, because the installer runs later, when content may no
        // longer exist.
        def.installers.push_back([texts = content.texts](BattleContext& context)
                                 { World::InstallMatchMonsters(context, texts); });
    }
}

}  // namespace GamePlay::Scenario
