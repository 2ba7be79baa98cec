/*
 * Empties a participant record for reuse by the pool; a field left out here would carry over into
 * the next participant.
 */
#include "battle/world/PlayerStaticData.h"

void PlayerStaticData::Cleanup()
{
    PlayerID = 0;
    Team = 0;
    PlayerName.reset();
    PlayerType = 0;
    AiDifficuId = 0;
    Trophy = 0;
    CharacterID = 0;
    CharacterModeID = 0;
    CharacterLevelID = 0;
    skills.clear();
    skillSeries.clear();
    characters.clear();
    propertys.clear();
    equipSkills.clear();
    equipTreasure.clear();
    IPoolObject::Cleanup();
}
