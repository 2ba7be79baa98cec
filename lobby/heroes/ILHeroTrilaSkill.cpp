/*
 * Works out which skills a trial's fake hero has unlocked. The trial row leads to a fake
 * character, which gives a level and a hero; the hero's skill ids are filtered by that level and
 * grouped by series through ILPowerupSystem. That catalogue must be initialised first, because an
 * id it cannot place in a series is skipped.
 */
#include "lobby/heroes/ILHeroTrilaSkill.h"

#include "lobby/heroes/ILPowerupSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <algorithm>

namespace Quillmere::UI
{

namespace
{

// The reference points into the vector, so another insertion may invalidate it; use it at once.
std::int32_t& Slot(ILHeroTrilaSkill::SeriesMap& map, std::int32_t series)
{
    const auto it =
        std::find_if(map.begin(), map.end(), [series](const auto& entry) { return entry.first == series; });
    if (it != map.end())
    {
        return it->second;
    }
    return map.emplace_back(series, 0).second;
}

}  // namespace

std::int32_t ILHeroTrilaSkill::ValueOf(const SeriesMap& map, std::int32_t series)
{
    const auto it =
        std::find_if(map.begin(), map.end(), [series](const auto& entry) { return entry.first == series; });
    return it == map.end() ? 0 : it->second;
}

void ILHeroTrilaSkill::SetContent(const ILHeroTrialCfg& row)
{
    const ILFakeCharacterCfg* fake = ILCfgMgr::GetILFakeCharacterCfg(row.character_id);
    if (fake == nullptr)
    {
        return;
    }
    // Clearing waits until the fake row is found, but comes before the hero check: a hero without
    // skill lists leaves the record empty.
    skills.clear();
    ids.clear();
    powerups.clear();
    const ILCharacterCfg* hero = ILCfgMgr::GetILCharacterCfg(fake->character_id);
    if (hero == nullptr || !hero->skill || !hero->openSkillLevel)
    {
        return;
    }
    const std::vector<std::int32_t>& skillIds = *hero->skill;
    const std::vector<std::int32_t>& levels = *hero->openSkillLevel;
    ILPowerupSystem& catalogue = *ILPowerupSystem::Instance();
    // The lists are paired by index, so entries beyond the shorter one are ignored.
    for (std::size_t i = 0; i < std::min(skillIds.size(), levels.size()); ++i)
    {
        if (levels[i] > fake->character_level)
        {
            continue;
        }
        const ILSkillSeriesCfg* series = catalogue.GetSkillSeriesCfg(skillIds[i]);
        if (series == nullptr)
        {
            continue;  // a skill outside every series has nothing to count
        }
        Slot(skills, series->ID) += 1;
        ids.push_back(series->ID);
        // Overwriting lets the last unlocked id win: ids 11 and 12, both of series 5, give a count
        // of 2, `ids` 5, 5 and powerup 12.
        Slot(powerups, series->ID) = skillIds[i];
    }
}

}  // namespace Quillmere::UI
