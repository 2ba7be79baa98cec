/*
 * Describes one battle participant as plain data, with defaults that stand for a human without a
 * team.
 */
#pragma once

#include "battle/entity/InputData.h"
#include "battle/entity/MatchDefinition.h"

#include <cstdint>
#include <string>

namespace GamePlay
{

enum class PlayerType : std::int32_t
{
    Human = 0,
    Bot = 1,
};

/// One battle participant.
struct PlayerData
{
    std::int64_t RoleID = 0;
    TeamType Team = TeamType::None;
    std::int32_t Serial = 0;
    // The type is written with its namespace because the member has the same name and hides it
    // inside the struct.
    GamePlay::PlayerType PlayerType = GamePlay::PlayerType::Human;
    std::int32_t CharacterID = 0;
    std::int32_t EquipmentID = 0;
    std::int32_t CharacterLevel = 0;
    std::string PlayerName;
    bool isHost = false;
    std::int32_t Session = 0;
    std::int32_t Trophy = 0;
    std::int32_t AiDifficuId = 0;
};

}  // namespace GamePlay
