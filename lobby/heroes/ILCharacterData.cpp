/*
 * Derives a hero's state from config rows and item counts: unlocked skills from the level, league
 * rank from the trophies, and whether a level-up or synthesis can be paid for. The two setters
 * store their results in the record, so those stay as they were until the next call, while the
 * checks ask ILHeroNeighbours for the counts each time. Lists are walked from the last index down,
 * which settles the skill or item reported when several match.
 */
#include "lobby/heroes/ILCharacterData.h"

#include "core/log/BDebug.h"

#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/heroes/ILPowerupSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <algorithm>

namespace Quillmere::UI
{

bool ILCharacterData::HoldsCost(const dm::tables::IntArray& items, const dm::tables::IntArray& amounts)
{
    if (!items)
    {
        return true;
    }
    const ILHeroNeighbours& neighbours = ILHeroNeighbours::Get();
    for (std::size_t i = items->size(); i-- > 0;)
    {
        // Items {7, 8} with amounts {5} need 5 of item 7 and 0 of item 8.
        const std::int32_t needed = amounts && i < amounts->size() ? (*amounts)[i] : 0;
        if (neighbours.GetItemCountByItemID((*items)[i]) < needed)
        {
            return false;
        }
    }
    return true;
}

void ILCharacterData::SetLevel(std::int32_t value)
{
    // A repeated level keeps the lists as they are, so cfg has to be set before the level: setting
    // it later and passing the same level again recomputes nothing.
    if (value == _level)
    {
        return;
    }
    _level = value;
    unlockSkillList.clear();
    unlockAllSkillList.clear();
    // Series already represented, shared by every record and used only here.
    static std::vector<std::int32_t> _tempdic;
    // Being static, it still holds the series of the previous call.
    _tempdic.clear();
    if (cfg != nullptr && cfg->skill && cfg->openSkillLevel)
    {
        const std::vector<std::int32_t>& skills = *cfg->skill;
        const std::vector<std::int32_t>& levels = *cfg->openSkillLevel;
        ILPowerupSystem& powerups = *ILPowerupSystem::Instance();
        // Skills {11, 12, 21} opening at {1, 5, 3}, with 11 and 12 in one series, give at level 5
        // the lists {12, 21} and {21, 12, 11}, and 12 as the active skill. At level 4, 12 is still
        // locked, so 11 stands for the series. Entries past the shorter list are ignored.
        for (std::size_t i = std::min(skills.size(), levels.size()); i-- > 0;)
        {
            if (levels[i] > value)
            {
                continue;
            }
            const std::int32_t p = skills[i];
            const ILSkillSeriesCfg* series = powerups.GetSkillSeriesCfg(p);
            // A powerup outside every series stands for itself.
            if (series == nullptr ||
                std::find(_tempdic.begin(), _tempdic.end(), series->ID) == _tempdic.end())
            {
                if (series != nullptr)
                {
                    _tempdic.push_back(series->ID);
                }
                unlockSkillList.insert(unlockSkillList.begin(), p);
            }
            unlockAllSkillList.push_back(p);
        }
    }
    _activeSkillId = unlockSkillList.empty() ? 0 : unlockSkillList.front();
}

void ILCharacterData::SetTrophy(std::int32_t value)
{
    _trophy = value;
    const ILCharacterLeagueLevelCfg* rank = ILHeroNeighbours::Get().GetCharacterLevelCfgByTrophy(value);
    rankLevel = rank != nullptr ? rank->ID : 0;
    // Relies on rank ids following one another: rank 3 looks for row 4, and finding none counts as
    // the top. With no rank found, rankLevel is 0 and row 1 is next.
    const ILCharacterLeagueLevelCfg* next = ILCfgMgr::GetILCharacterLeagueLevelCfg(rankLevel + 1);
    nextTrophy = next != nullptr ? next->beginMedal : 0;
}

bool ILCharacterData::IsMaxLv() const
{
    // A hero without a config row counts as being at the last level, so CanUpgrade turns it down.
    return cfg == nullptr || ILCfgMgr::GetILCharacterLvCfgByUnionKey(cfg->ID, _level + 1) == nullptr;
}

bool ILCharacterData::CanUpgrade() const
{
    if (id == 0 || lvcfg == nullptr || IsMaxLv())
    {
        return false;
    }
    return HoldsCost(lvcfg->item, lvcfg->itemNnumber);
}

// With items {7, 8}, needs {10, 5} and 3 and 2 held, both are short and 8 is returned. A hero
// without a row or a synthesis list also gives 0, so 0 alone does not prove that a synthesis
// exists.
std::int32_t ILCharacterData::CanSynthesis() const
{
    if (cfg == nullptr || !cfg->synthesisNeedItemIds)
    {
        return 0;
    }
    const std::vector<std::int32_t>& items = *cfg->synthesisNeedItemIds;
    const ILHeroNeighbours& neighbours = ILHeroNeighbours::Get();
    for (std::size_t i = items.size(); i-- > 0;)
    {
        const std::int32_t held = neighbours.GetItemCountByItemID(items[i]);
        BDebug::Log("数量:" + std::to_string(held));
        const std::int32_t needed = cfg->synthesisNeedItemNums && i < cfg->synthesisNeedItemNums->size()
                                        ? (*cfg->synthesisNeedItemNums)[i]
                                        : 0;
        if (held < needed)
        {
            return items[i];
        }
    }
    return 0;
}

std::int32_t ILCharacterData::GetSkillUnlockLevel(std::int32_t powerupId) const
{
    if (cfg == nullptr || !cfg->skill || !cfg->openSkillLevel)
    {
        return kNoSkill;
    }
    const std::vector<std::int32_t>& skills = *cfg->skill;
    // If a powerup is listed twice, the later entry's level is returned. The kNoSkill fallback is
    // the largest 32-bit value, so an absent skill compares as locked at any lower level.
    for (std::size_t i = std::min(skills.size(), cfg->openSkillLevel->size()); i-- > 0;)
    {
        if (skills[i] == powerupId)
        {
            return (*cfg->openSkillLevel)[i];
        }
    }
    return kNoSkill;
}

}  // namespace Quillmere::UI
