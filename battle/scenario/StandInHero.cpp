/*
 * Builds a match entry from a short scenario description and registers it.
 */
#include "battle/scenario/StandInHero.h"

#include "battle/entity/BattleContext.h"
#include "battle/player/HeroFactory.h"
#include "battle/world/BattleManager.h"
#include "battle/world/PlayerStaticData.h"

namespace GamePlay::Scenario
{

std::shared_ptr<PlayerStaticData> AddStandInHero(BattleContext& context, const StandInHero& hero)
{
    auto data = context.Pool<PlayerStaticData>().GetObj();
    data->PlayerID = hero.guid;
    data->Team = hero.team;
    data->PlayerType = hero.type;
    data->AiDifficuId = hero.difficulty;
    data->CharacterModeID = hero.model;
    data->CharacterLevelID = hero.level;
    if (hero.statistics)
    {
        data->propertys = StandardHeroPropertys();
    }
    // Registered only once the fields are filled, because the entry is filed under the guid set
    // above. The returned pointer is the same object that was registered.
    BattleManager::AddMatcher(data->PlayerID, data);
    return data;
}

}  // namespace GamePlay::Scenario
