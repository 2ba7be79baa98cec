#pragma once

#include "core/pools/ILObject.h"

#include <cstdint>
#include <utility>
#include <vector>

struct ILHeroTrialCfg;

namespace Quillmere::UI
{

/// The skills a trial hero plays with, from its "FakeCharacter" row. Both maps keep their series in the
/// order first met, which the battle entry relies on. Cleaning keeps the content.
class ILHeroTrilaSkill : public Quillmere::Core::ILObject
{
public:
    using SeriesMap = std::vector<std::pair<std::int32_t, std::int32_t>>;

    /// Series id -> how many of the fake hero's unlocked skills belong to it.
    SeriesMap skills;
    /// The series id of each unlocked skill, in skill order, repeats kept.
    std::vector<std::int32_t> ids;
    /// Series id -> the unlocked powerup of that series with the highest skill index.
    SeriesMap powerups;

    /// Refills from the trial row; a row naming no fake hero leaves the record as it was.
    void SetContent(const ILHeroTrialCfg& row);

    /// The value of a series in one of the maps, or 0.
    static std::int32_t ValueOf(const SeriesMap& map, std::int32_t series);
};

}  // namespace Quillmere::UI
