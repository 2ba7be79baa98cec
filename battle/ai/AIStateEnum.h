#pragma once

#include <cstdint>

/// The bot brain's enumerations: its nine states, the kinds of threat and desirable it scores, and its
/// virtual buttons.
namespace AIStateEnum
{

enum class AIState : std::int32_t
{
    Wandering = 0,
    Collecting = 1,
    Attacking = 2,
    Fleeing = 3,
    Diverting = 4,
    Retrieving = 5,
    FlickingSwitch = 6,
    Idle = 7,
    Dead = 8,
};

enum class ThreatType : std::int32_t
{
    Player = 0,
    Explosive = 1,
    Fire = 2,
};

enum class DesirableType : std::int32_t
{
    Corpse = 0,
    Powerup = 1,
    DroppedDisc = 2,
    DroppedEXP = 3,
};

enum class ButtonType : std::int32_t
{
    dash = 0,
    attack = 1,
    throwdisc = 2,
    ultimate = 3,
};

}  // namespace AIStateEnum

namespace MatchEnum
{

enum class BotDifficulty : std::int32_t
{
    easy = 0,
    medium = 1,
    hard = 2,
    impossible = 3,
};

}  // namespace MatchEnum
