#pragma once

#include "battle/entity/Actor.h"
#include "battle/world/RandomPowerupResult.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace dm::engine::fixmath
{
class EngineRandom;
}

namespace GamePlay
{

/// SkillSeries buildType: the role of a series in a build.
enum class BuildType : std::int32_t
{
    CoreSkill = 1,
    SecondarySkill = 2,
    AttributesSkill = 3,
};

/// The powerup offers: a few distinct candidates drawn at random, one slot steered towards the hero's
/// build or failing that towards series that suit its character. Offers decide what a hero may gain,
/// so their draws come from the battle's "offers" stream and a battle replays them from its seed.
class AbilityRandomMgr
{
public:
    static constexpr std::string_view kOfferStream = "offers";

    AbilityRandomMgr() = delete;

    /// Whether the series may be a candidate: it exists, is enabled and not refused, the hero can still
    /// gain a level of it, and no series the hero owns bars it.
    static bool AppendPowerup(const Actor& player, const SkillSeriesCfg* row);
    static RandomPowerupResult RandomPowerups(const Actor& player,
                                              const std::vector<const SkillSeriesCfg*>& candidates,
                                              std::int32_t wanted);
    /// The same into `result`, whose list keeps its room (the offer's working lists are kept per thread).
    static void RandomPowerups(const Actor& player, const std::vector<const SkillSeriesCfg*>& candidates,
                               std::int32_t wanted, RandomPowerupResult& result);
    static bool IsSameLable(const Actor& player, const SkillSeriesCfg* row);

private:
    static dm::engine::fixmath::EngineRandom& Source();
};

}  // namespace GamePlay
