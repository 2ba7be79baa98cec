#include "battle/combat/powerups/AbilityRandomMgr.h"

#include "engine/fixmath/EngineRandom.h"

#include "battle/combat/powerups/PowerupCatalog.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/IHeroCombat.h"

#include <algorithm>
#include <numeric>

namespace GamePlay
{

namespace
{

const std::vector<Skill*>& SkillsOf(const Actor& player)
{
    static const std::vector<Skill*> none;
    return player.skillMrg != nullptr ? player.skillMrg->skillsList() : none;
}

bool Owns(const Actor& player, std::int32_t seriesId)
{
    return player.skillMrg != nullptr && player.skillMrg->skills().count(seriesId) != 0;
}

std::int32_t At(const dm::tables::IntArray& list, std::size_t i)
{
    return list && i < list->size() ? (*list)[i] : 0;
}

}  // namespace

dm::engine::fixmath::EngineRandom& AbilityRandomMgr::Source()
{
    return BattleContext::Current().Stream(kOfferStream);
}

bool AbilityRandomMgr::AppendPowerup(const Actor& player, const SkillSeriesCfg* row)
{
    if (row == nullptr || !row->enable || PowerupCatalog::Current().Refused(row->ID) != nullptr)
    {
        return false;
    }
    if (player.skillMrg != nullptr)
    {
        const auto& owned = player.skillMrg->skills();
        if (const auto it = owned.find(row->ID); it != owned.end() && !it->second->CanUpgrade())
        {
            return false;
        }
    }
    if (row->exclusionIDs)
    {
        for (const std::int32_t id : *row->exclusionIDs)
        {
            if (Owns(player, id))
            {
                return false;
            }
        }
    }
    return true;
}

bool AbilityRandomMgr::IsSameLable(const Actor& player, const SkillSeriesCfg* row)
{
    if (row == nullptr || !row->randomPowerupLabel)
    {
        return false;
    }
    const auto* hero = dynamic_cast<const IHeroCombat*>(&player);
    const CharacterCfg* character = hero != nullptr ? hero->Character() : nullptr;
    if (character == nullptr || !character->randomPowerupLabel || character->randomPowerupLabel->empty())
    {
        return false;
    }
    for (const std::string& label : *row->randomPowerupLabel)
    {
        const auto& mine = *character->randomPowerupLabel;
        if (std::find(mine.begin(), mine.end(), label) != mine.end())
        {
            return true;
        }
    }
    return false;
}

std::map<std::int32_t, std::int32_t> AbilityRandomMgr::GetBuildCount(const Actor& player, bool& hasCore)
{
    hasCore = false;
    std::map<std::int32_t, std::int32_t> counts;
    for (const Skill* skill : SkillsOf(player))
    {
        const SkillSeriesCfg* row = skill->skillSeriesCfg;
        if (row == nullptr || !row->buildType || row->buildType->empty())
        {
            continue;
        }
        for (std::size_t j = 0; j < row->buildType->size(); ++j)
        {
            const auto role = static_cast<BuildType>((*row->buildType)[j]);
            if (role == BuildType::AttributesSkill)
            {
                continue;
            }
            if (role == BuildType::CoreSkill)
            {
                hasCore = true;
            }
            ++counts[At(row->buildID, j)];
        }
    }
    return counts;
}

std::int32_t AbilityRandomMgr::ConfirmBuildId(const Actor& player,
                                              const std::map<std::int32_t, std::int32_t>& counts,
                                              const std::vector<const SkillSeriesCfg*>& candidates)
{
    if (counts.size() == 1)
    {
        return counts.begin()->first;
    }
    std::vector<std::int32_t> core;
    std::vector<std::int32_t> other;
    for (const auto& [build, count] : counts)
    {
        for (const SkillSeriesCfg* row : candidates)
        {
            if (row == nullptr || !row->buildID)
            {
                continue;
            }
            for (std::size_t j = 0; j < row->buildID->size(); ++j)
            {
                if ((*row->buildID)[j] != build)
                {
                    continue;
                }
                (static_cast<BuildType>(At(row->buildType, j)) == BuildType::CoreSkill ? core : other)
                    .push_back(build);
            }
        }
    }
    if (!core.empty())
    {
        return core[static_cast<std::size_t>(Source().Range(0, static_cast<std::int32_t>(core.size())))];
    }
    if (other.empty())
    {
        return 0;
    }
    std::vector<std::int32_t> ownedCore;
    for (const Skill* skill : SkillsOf(player))
    {
        const SkillSeriesCfg* row = skill->skillSeriesCfg;
        if (row == nullptr || !row->buildType)
        {
            continue;
        }
        for (std::size_t j = 0; j < row->buildType->size(); ++j)
        {
            if (static_cast<BuildType>((*row->buildType)[j]) == BuildType::CoreSkill)
            {
                ownedCore.push_back(At(row->buildID, j));
            }
        }
    }
    const std::vector<std::int32_t>& from = ownedCore.empty() ? other : ownedCore;
    return from[static_cast<std::size_t>(Source().Range(0, static_cast<std::int32_t>(from.size())))];
}

std::vector<std::int32_t> AbilityRandomMgr::GetBuildSkillList(
    const std::vector<const SkillSeriesCfg*>& candidates, std::int32_t build)
{
    std::vector<std::int32_t> members;
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        const SkillSeriesCfg* row = candidates[i];
        if (row == nullptr || !row->buildID)
        {
            continue;
        }
        for (const std::int32_t id : *row->buildID)
        {
            if (id == build)
            {
                members.push_back(static_cast<std::int32_t>(i));
            }
        }
    }
    return members;
}

std::vector<std::int32_t> AbilityRandomMgr::GetSkillListPrecedence(
    const std::vector<const SkillSeriesCfg*>& candidates, const std::vector<std::int32_t>& members)
{
    std::vector<std::int32_t> core;
    for (const std::int32_t i : members)
    {
        const SkillSeriesCfg* row = candidates[static_cast<std::size_t>(i)];
        if (static_cast<BuildType>(At(row->buildType, 0)) == BuildType::CoreSkill)
        {
            core.push_back(i);
        }
    }
    return core;
}

void AbilityRandomMgr::RandomSkill(std::vector<std::int32_t>& offer, RandomPowerupResult& result,
                                   const std::vector<std::int32_t>& members)
{
    if (members.empty())
    {
        result.resultIndexs = offer;
        return;
    }
    const std::int32_t pick =
        members[static_cast<std::size_t>(Source().Range(0, static_cast<std::int32_t>(members.size())))];
    if (std::find(offer.begin(), offer.end(), pick) == offer.end() && !offer.empty())
    {
        offer.pop_back();
        const std::int32_t at = Source().Range(0, static_cast<std::int32_t>(offer.size()) + 1);
        offer.insert(offer.begin() + at, pick);
    }
    result.recommendIndex = pick;
    result.resultIndexs = offer;
}

std::vector<std::int32_t> AbilityRandomMgr::Draw(std::int32_t n, std::int32_t k)
{
    if (n <= 0 || k <= 0)
    {
        return {};
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> keyed;  // key, index
    keyed.reserve(static_cast<std::size_t>(n));
    dm::engine::fixmath::EngineRandom& source = Source();
    for (std::int32_t i = 0; i < n; ++i)
    {
        keyed.emplace_back(source.Range(0, 10 * n), i);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < std::min(k, n); ++i)
    {
        out.push_back(keyed[static_cast<std::size_t>(i)].second);
    }
    return out;
}

RandomPowerupResult AbilityRandomMgr::RandomPowerups(const Actor& player,
                                                     const std::vector<const SkillSeriesCfg*>& candidates,
                                                     std::int32_t wanted)
{
    RandomPowerupResult result;
    const auto n = static_cast<std::int32_t>(candidates.size());
    bool hasCore = false;
    const std::map<std::int32_t, std::int32_t> counts = GetBuildCount(player, hasCore);
    if (!counts.empty())
    {
        const std::int32_t build = ConfirmBuildId(player, counts, candidates);
        const std::vector<std::int32_t> members =
            build != 0 ? GetBuildSkillList(candidates, build) : std::vector<std::int32_t>{};
        if (!members.empty())
        {
            std::vector<std::int32_t> offer = Draw(n, wanted);
            std::vector<std::int32_t> steer = members;
            if (!hasCore)
            {
                std::vector<std::int32_t> core = GetSkillListPrecedence(candidates, members);
                if (!core.empty())
                {
                    steer = std::move(core);
                }
            }
            RandomSkill(offer, result, steer);
            result.recommendType = 2;
            return result;
        }
    }
    std::vector<std::int32_t> offer = Draw(n, wanted);
    for (const std::int32_t i : offer)
    {
        if (IsSameLable(player, candidates[static_cast<std::size_t>(i)]))
        {
            result.recommendType = 1;
            result.recommendIndex = i;
            result.resultIndexs = offer;
            return result;
        }
    }
    std::vector<std::int32_t> matching;
    for (std::int32_t i = 0; i < n; ++i)
    {
        if (std::find(offer.begin(), offer.end(), i) == offer.end() &&
            IsSameLable(player, candidates[static_cast<std::size_t>(i)]))
        {
            matching.push_back(i);
        }
    }
    if (!matching.empty() && !offer.empty())
    {
        const std::int32_t k = Source().Range(0, static_cast<std::int32_t>(matching.size()));
        const std::int32_t at = Source().Range(0, static_cast<std::int32_t>(offer.size()));
        offer.insert(offer.begin() + at, matching[static_cast<std::size_t>(k)]);
        offer.pop_back();
        result.recommendType = 1;
        result.recommendIndex = matching[static_cast<std::size_t>(k)];
    }
    result.resultIndexs = offer;
    return result;
}

}  // namespace GamePlay
