#pragma once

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

/// One logic frame of a hero's input; directions in whole ten-thousandths of a unit.
struct InputData
{
    std::int32_t frame = 0;
    bool dash = false;
    bool dashHeld = false;
    bool attack = false;
    bool inputThrow = false;
    bool throwHeld = false;
    bool ultimate = false;
    std::int64_t move_x = 0;
    std::int64_t move_y = 0;
    std::int64_t throw_x = 0;
    std::int64_t throw_y = 0;
    std::int64_t ultimate_x = 0;
    std::int64_t ultimate_y = 0;
    std::int64_t aim_x = 0;
    std::int64_t aim_y = 0;
};

/// One battle participant.
struct PlayerData
{
    std::int64_t RoleID = 0;
    TeamType Team = TeamType::None;
    std::int32_t Serial = 0;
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
