#pragma once

#include <string_view>

namespace GamePlay
{

/// The battle's named random streams of this target (BattleContext::Stream): every draw of the bot
/// brains (difficulty picks, state and action choices, chance tests) comes from the first, every draw of
/// the monsters' path seekers from the second, so a match replays exactly from its seed.
inline constexpr std::string_view kBotBrainStream = "botBrain";
inline constexpr std::string_view kMonsterSeekerStream = "monsterSeeker";

}  // namespace GamePlay
