#pragma once

#include <cstdint>
#include <memory>

class PlayerStaticData;

namespace GamePlay
{
class BattleContext;
}

namespace GamePlay::Scenario
{

/// A participant of a scenario battle, as the lobby would register it.
struct StandInHero
{
    std::int64_t guid = 0;
    /// TeamType number: none 0, blue 1, red 2.
    std::int32_t team = 0;
    /// PlayerType number: human 0, bot 1.
    std::int32_t type = 0;
    std::int32_t difficulty = 0;
    std::int32_t model = 1;
    std::int32_t level = 1;
    /// With the standard statistics of a level-1 hero (StandardHeroPropertys); without, none.
    bool statistics = true;
};

/// The participant's entry, from the battle's pool, registered as a matcher of the coming battle; the
/// caller may still change its statistics.
std::shared_ptr<PlayerStaticData> AddStandInHero(BattleContext& context, const StandInHero& hero);

}  // namespace GamePlay::Scenario
