#pragma once

#include "core/pools/IPoolObject.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// One participant of a battle as the lobby registers it (BattleManager::AddMatcher); the battle makes
/// the participant's hero from it and only reads it. Pooled: Cleanup empties it for reuse.
class PlayerStaticData : public Quillmere::Resource::IPoolObject
{
public:
    /// The participant's id (a human's role id), its registry key and its hero's guid.
    std::int64_t PlayerID = 0;
    /// TeamType number: None 0, Blue 1, Red 2.
    std::int32_t Team = 0;
    /// None after Cleanup.
    std::optional<std::string> PlayerName;
    /// PlayerType number: Human 0, Bot 1.
    std::int32_t PlayerType = 0;
    std::int32_t AiDifficuId = 0;
    std::int32_t Trophy = 0;
    std::int64_t CharacterID = 0;
    std::int32_t CharacterModeID = 0;
    std::int32_t CharacterLevelID = 0;
    std::vector<std::int32_t> skills;
    std::vector<std::int32_t> skillSeries;
    std::vector<std::int32_t> characters;
    /// Battle properties by PropertyType number.
    std::map<std::int32_t, float> propertys;
    std::vector<std::int32_t> equipSkills;
    /// Treasure id, star level, granted skill id (0 for none).
    std::vector<std::array<std::int32_t, 3>> equipTreasure;

    /// Numbers 0 and the name none; every collection emptied and kept.
    void Cleanup() override;
};
