/*
 * Picks the powerups offered to a player and the one to recommend among them. RandomPowerups
 * counts the builds the player's skills belong to and, if candidates fit the chosen build, works
 * one of them into a random offer (recommendType 2). Otherwise it looks for a candidate sharing a
 * label with the character (type 1), or leaves the offer without a recommendation (type 0).
 * Results are indexes into the candidates, not ids. All draws come from one battle stream, so
 * adding, removing or reordering a draw changes the offers that follow.
 */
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
    // A static empty list, so a player without a skill manager can still get a reference that
    // stays valid.
    static const std::vector<Skill*> none;
    return player.skillMrg != nullptr ? player.skillMrg->skillsList() : none;
}

bool Owns(const Actor& player, std::int32_t seriesId)
{
    return player.skillMrg != nullptr && player.skillMrg->skills().count(seriesId) != 0;
}

std::int32_t At(const dm::tables::IntArray& list, std::size_t i)
{
    // A missing list or a short one reads as 0, so build columns of unequal length are tolerated.
    return list && i < list->size() ? (*list)[i] : 0;
}

}  // namespace

dm::engine::fixmath::EngineRandom& AbilityRandomMgr::Source()
{
    return BattleContext::Current().Stream(kOfferStream);
}

// Tells whether a row may be offered to this player; nothing is appended here.
bool AbilityRandomMgr::AppendPowerup(const Actor& player, const SkillSeriesCfg* row)
{
    if (row == nullptr || !row->enable || PowerupCatalog::Current().Refused(row->ID) != nullptr)
    {
        return false;
    }
    if (player.skillMrg != nullptr)
    {
        const auto& owned = player.skillMrg->skills();
        // An owned series stays eligible as long as it can be upgraded.
        if (const auto it = owned.find(row->ID); it != owned.end() && !it->second->CanUpgrade())
        {
            return false;
        }
    }
    if (row->exclusionIDs)
    {
        // Checked from the candidate's side: if A lists B, owning B blocks A, but owning A blocks
        // B only if B lists A as well.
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

// One shared label is enough: a row with {a, b} matches a character with {b, c}. A null row, a
// player that is not an IHeroCombat, or no labels on either side gives false.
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

namespace
{

// The lists of one offer, kept between offers so that a level-up allocates nothing once they have grown.
struct OfferLists
{
    std::vector<std::pair<std::int32_t, std::int32_t>> counts;  // build id and count, in id order
    std::vector<std::int32_t> core;
    std::vector<std::int32_t> other;
    std::vector<std::int32_t> ownedCore;
    std::vector<std::int32_t> members;
    std::vector<std::int32_t> offer;
    std::vector<std::int32_t> matching;
    std::vector<std::pair<std::int32_t, std::int32_t>> keyed;  // key, index
};

// The lists with room for `n` candidates (grown at the first offers, before play gets far).
OfferLists& Lists(std::size_t n)
{
    // The same lists serve each offer on this thread, so their contents hold only until the next
    // one; results are copied out of them.
    thread_local OfferLists lists;
    // The capacity of keyed stands for all the lists, as they are reserved together.
    if (lists.keyed.capacity() < n)
    {
        for (auto* list :
             {&lists.core, &lists.other, &lists.ownedCore, &lists.members, &lists.offer, &lists.matching})
        {
            // Room for two entries per candidate, since a row naming several builds can be listed
            // more than once. Longer lists still grow as usual.
            list->reserve(2 * n);
        }
        lists.counts.reserve(n);
        lists.keyed.reserve(n);
    }
    return lists;
}

// How many of the hero's powerups name each build (attribute roles left out); hasCore when one is a core.
void CountBuilds(const Actor& player, bool& hasCore, OfferLists& s)
{
    hasCore = false;
    s.counts.clear();
    for (const Skill* skill : SkillsOf(player))
    {
        const SkillSeriesCfg* row = skill->skillSeriesCfg;
        if (row == nullptr || !row->buildType || row->buildType->empty())
        {
            continue;
        }
        // buildType and buildID run in parallel: entry j of one is the role the row plays in the
        // build at entry j of the other.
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
            const std::int32_t build = At(row->buildID, j);
            // Keeping the counts sorted by id makes later draws independent of the order in which
            // skills were gained. Builds 3, 1, 3 end as (1, 1), (3, 2).
            auto it = std::lower_bound(s.counts.begin(), s.counts.end(), build,
                                       [](const auto& entry, std::int32_t id) { return entry.first < id; });
            if (it == s.counts.end() || it->first != build)
            {
                it = s.counts.insert(it, {build, 0});
            }
            ++it->second;
        }
    }
}

std::int32_t DrawFrom(const std::vector<std::int32_t>& from, dm::engine::fixmath::EngineRandom& source)
{
    // The list must not be empty. The upper bound of Range is exclusive, so the result is a valid
    // index, and a value listed twice is twice as likely.
    return from[static_cast<std::size_t>(source.Range(0, static_cast<std::int32_t>(from.size())))];
}

// The build the offer steers to: a counted build a candidate is a core of, else one of the hero's cores,
// else any counted build a candidate belongs to; 0 for none.
std::int32_t ConfirmBuildId(const Actor& player, const std::vector<const SkillSeriesCfg*>& candidates,
                            OfferLists& s, dm::engine::fixmath::EngineRandom& source)
{
    // With a single build there is nothing to choose and no draw is used. It is returned even if
    // no candidate belongs to it; the caller finds that out from the empty member list.
    if (s.counts.size() == 1)
    {
        return s.counts.front().first;
    }
    s.core.clear();
    s.other.clear();
    for (const auto& [build, count] : s.counts)
    {
        // A build is pushed once per matching entry, which weights the draw: two core candidates
        // of build 1 and one of build 3 give {1, 1, 3}, so build 1 comes up two times in three.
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
                (static_cast<BuildType>(At(row->buildType, j)) == BuildType::CoreSkill ? s.core : s.other)
                    .push_back(build);
            }
        }
    }
    // A candidate that is a core of a counted build outranks everything below.
    if (!s.core.empty())
    {
        return DrawFrom(s.core, source);
    }
    // No candidate belongs to a counted build, so there is nothing to steer to.
    if (s.other.empty())
    {
        return 0;
    }
    s.ownedCore.clear();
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
                s.ownedCore.push_back(At(row->buildID, j));
            }
        }
    }
    // A core build the hero owns is preferred even if no candidate belongs to it. The member list
    // is then empty and the offer falls back to labels, with this draw already spent.
    return DrawFrom(s.ownedCore.empty() ? s.other : s.ownedCore, source);
}

// The candidates' indexes that belong to the build (once per naming).
void BuildMembers(const std::vector<const SkillSeriesCfg*>& candidates, std::int32_t build,
                  std::vector<std::int32_t>& members)
{
    members.clear();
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
                // Stored as a candidate index, the same form the offer uses, so SteerOffer can
                // compare the two directly.
                members.push_back(static_cast<std::int32_t>(i));
            }
        }
    }
}

// The members whose first role is a core.
void CoreMembers(const std::vector<const SkillSeriesCfg*>& candidates,
                 const std::vector<std::int32_t>& members, std::vector<std::int32_t>& core)
{
    core.clear();
    for (const std::int32_t i : members)
    {
        // No null test is needed: BuildMembers lists only rows that exist and have build ids.
        const SkillSeriesCfg* row = candidates[static_cast<std::size_t>(i)];
        if (static_cast<BuildType>(At(row->buildType, 0)) == BuildType::CoreSkill)
        {
            core.push_back(i);
        }
    }
}

// One of the members joins the offer (in place of its last, at a drawn place) unless it is in already.
void SteerOffer(std::vector<std::int32_t>& offer, RandomPowerupResult& result,
                const std::vector<std::int32_t>& members, dm::engine::fixmath::EngineRandom& source)
{
    if (members.empty())
    {
        result.resultIndexs.assign(offer.begin(), offer.end());
        return;
    }
    const std::int32_t pick = DrawFrom(members, source);
    // A pick already in the offer stays where it is, and no place is drawn.
    if (std::find(offer.begin(), offer.end(), pick) == offer.end() && !offer.empty())
    {
        // Dropping the last entry first keeps the offer's size, and the + 1 below lets the pick
        // land at the end too. Offer {4, 2, 7} with pick 5 becomes {4, 2}; place 1 then gives {4,
        // 5, 2}.
        offer.pop_back();
        const std::int32_t at = source.Range(0, static_cast<std::int32_t>(offer.size()) + 1);
        offer.insert(offer.begin() + at, pick);
    }
    result.recommendIndex = pick;
    result.resultIndexs.assign(offer.begin(), offer.end());
}

// Distinct indexes of [0, n), min(k, n) of them: each index gets a key in [0, 10n), the largest keys first
// (ties by the lower index).
void Draw(std::int32_t n, std::int32_t k, OfferLists& s, dm::engine::fixmath::EngineRandom& source)
{
    s.offer.clear();
    // Nothing to choose from or nothing wanted: the offer stays empty and the stream does not
    // move.
    if (n <= 0 || k <= 0)
    {
        return;
    }
    s.keyed.clear();
    for (std::int32_t i = 0; i < n; ++i)
    {
        // One draw per candidate, however few are wanted. For n = 3 and k = 2, keys 12, 25, 12
        // sort to indexes 1, 0, 2 and the offer is {1, 0}.
        s.keyed.emplace_back(source.Range(0, 10 * n), i);
    }
    // Ties by the lower index, as a stable sort of the keys would leave them (without its buffer).
    std::sort(s.keyed.begin(), s.keyed.end(),
              [](const auto& a, const auto& b)
              { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    for (std::int32_t i = 0; i < std::min(k, n); ++i)
    {
        s.offer.push_back(s.keyed[static_cast<std::size_t>(i)].second);
    }
}

}  // namespace

RandomPowerupResult AbilityRandomMgr::RandomPowerups(const Actor& player,
                                                     const std::vector<const SkillSeriesCfg*>& candidates,
                                                     std::int32_t wanted)
{
    RandomPowerupResult result;
    RandomPowerups(player, candidates, wanted, result);
    return result;
}

// Fills a result owned by the caller, whose index list can keep its storage from one offer to the
// next.
void AbilityRandomMgr::RandomPowerups(const Actor& player,
                                      const std::vector<const SkillSeriesCfg*>& candidates,
                                      std::int32_t wanted, RandomPowerupResult& result)
{
    // Cleared first, so nothing of an earlier offer remains. With recommendType 0 the index 0 is
    // not a recommendation.
    result.recommendType = 0;
    result.recommendIndex = 0;
    result.resultIndexs.clear();
    OfferLists& s = Lists(std::max<std::size_t>(candidates.size(), 64));
    dm::engine::fixmath::EngineRandom& source = Source();
    const auto n = static_cast<std::int32_t>(candidates.size());
    bool hasCore = false;
    CountBuilds(player, hasCore, s);
    if (!s.counts.empty())
    {
        const std::int32_t build = ConfirmBuildId(player, candidates, s, source);
        s.members.clear();
        if (build != 0)
        {
            BuildMembers(candidates, build, s.members);
        }
        if (!s.members.empty())
        {
            // The offer is drawn from all candidates, not just the members; the build is sure of
            // one place, and others may fall to it by chance.
            Draw(n, wanted, s, source);
            const std::vector<std::int32_t>* steer = &s.members;
            // A hero without a core yet is steered to one if the build has a core among the
            // candidates. s.core is free for reuse here because ConfirmBuildId has finished with
            // it.
            if (!hasCore)
            {
                CoreMembers(candidates, s.members, s.core);
                if (!s.core.empty())
                {
                    steer = &s.core;
                }
            }
            SteerOffer(s.offer, result, *steer, source);
            result.recommendType = 2;
            return;
        }
    }
    Draw(n, wanted, s, source);
    std::vector<std::int32_t>& offer = s.offer;
    // The first offered entry with a shared label is recommended and the offer stays as drawn,
    // with no further draws.
    for (const std::int32_t i : offer)
    {
        if (IsSameLable(player, candidates[static_cast<std::size_t>(i)]))
        {
            result.recommendType = 1;
            result.recommendIndex = i;
            result.resultIndexs.assign(offer.begin(), offer.end());
            return;
        }
    }
    s.matching.clear();
    for (std::int32_t i = 0; i < n; ++i)
    {
        // Gathers matching candidates that were left out of the offer, so the one inserted below
        // cannot be a duplicate.
        if (std::find(offer.begin(), offer.end(), i) == offer.end() &&
            IsSameLable(player, candidates[static_cast<std::size_t>(i)]))
        {
            s.matching.push_back(i);
        }
    }
    if (!s.matching.empty() && !offer.empty())
    {
        const std::int32_t k = source.Range(0, static_cast<std::int32_t>(s.matching.size()));
        // Here the insertion comes before the removal, so the place is drawn below the present
        // size; the new entry then cannot be the last one, which is dropped. Offer {4, 2, 7} with
        // 5 at place 2 becomes {4, 2, 5, 7} and then {4, 2, 5}.
        const std::int32_t at = source.Range(0, static_cast<std::int32_t>(offer.size()));
        offer.insert(offer.begin() + at, s.matching[static_cast<std::size_t>(k)]);
        offer.pop_back();
        result.recommendType = 1;
        result.recommendIndex = s.matching[static_cast<std::size_t>(k)];
    }
    // Also reached when no candidate matched: the plain offer goes out with recommendType 0.
    result.resultIndexs.assign(offer.begin(), offer.end());
}

}  // namespace GamePlay
