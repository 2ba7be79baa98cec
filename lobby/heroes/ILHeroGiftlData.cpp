/*
 * Resolves a trial id through three tables, from the trial to its fake hero and on to the real
 * hero, then picks the skills which that fake hero has unlocked at its fixed level.
 */
#include "lobby/heroes/ILHeroGiftlData.h"

#include "lobby/heroes/ILPowerupSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <algorithm>

namespace Quillmere::UI
{

void ILHeroGiftlData::Init()
{
    cfg = ILCfgMgr::GetILHeroTrialCfg(HeroTrialId);
    if (cfg == nullptr)
    {
        return;
    }
    fcfg = ILCfgMgr::GetILFakeCharacterCfg(cfg->character_id);
    if (fcfg == nullptr)
    {
        return;
    }
    ccfg = ILCfgMgr::GetILCharacterCfg(fcfg->character_id);
    if (ccfg == nullptr)
    {
        return;
    }
    skills.clear();
    powerups.clear();
    if (!ccfg->skill || !ccfg->openSkillLevel)
    {
        return;
    }
    const std::vector<std::int32_t>& skillIds = *ccfg->skill;
    const std::vector<std::int32_t>& levels = *ccfg->openSkillLevel;
    ILPowerupSystem& catalogue = *ILPowerupSystem::Instance();
    // Going from the last index down lets the highest unlocked member of a series win. With unlock
    // levels 1, 3, 5, a fake hero of level 4 and one shared series, index 2 is locked, index 1 is
    // taken and index 0 is dropped as a duplicate.
    for (std::size_t i = std::min(skillIds.size(), levels.size()); i-- > 0;)
    {
        if (levels[i] > fcfg->character_level)
        {
            continue;
        }
        const ILSkillSeriesCfg* series = catalogue.GetSkillSeriesCfg(skillIds[i]);
        if (series == nullptr || std::find(skills.begin(), skills.end(), series->ID) != skills.end())
        {
            continue;
        }
        skills.push_back(series->ID);
        powerups.push_back(skillIds[i]);
    }
}

void ILHeroGiftlData::Cleanup()
{
    HeroTrialId = 0;
    FinishTimeStamp = 0;
    CommodityId = 0;
    // All three rows go, so a record used again never shows a row of its last offer.
    cfg = nullptr;
    fcfg = nullptr;
    ccfg = nullptr;
    skills.clear();
    powerups.clear();
    ILObject::Cleanup();
}

}  // namespace Quillmere::UI
