#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace dm::tests::peers::game
{

/// The challenge tower and the adventure as the peer reads them from the sample tables.
struct CampaignModes
{
    struct Reward
    {
        std::vector<std::int32_t> ids;
        std::vector<std::int32_t> nums;
    };
    /// Chapter id to its levels in play order (every stage's levels, stage after stage).
    std::map<std::int32_t, std::vector<std::int32_t>> chapterLevels;
    std::map<std::int32_t, Reward> levelRewards;
    struct StarChest
    {
        std::int32_t chapterId = 0;
        std::int32_t star = 0;
        Reward reward;
    };
    std::map<std::int32_t, StarChest> starChests;
    /// Each hero model's skills with the level that opens each ("Character": skill, openSkillLevel).
    std::map<std::int32_t, std::vector<std::pair<std::int32_t, std::int32_t>>> heroSkills;
    /// Skill series offered at an entry, in the table's order.
    std::vector<std::int32_t> skillSeries;
    std::int32_t skillOffer = 3;
    std::int32_t freeSkillRefreshes = 0;
    std::vector<std::int32_t> skillRefreshPrice;

    struct Map
    {
        std::int32_t id = 0;
        /// The unlock condition entry ([0] none, [5, n] breakthrough chapter n passed).
        std::vector<std::int32_t> unlock;
        /// Hero slots: one condition entry each.
        std::int32_t slots = 0;
        /// Slots open from the start (their condition is [0]).
        std::int32_t freeSlots = 0;
    };
    std::map<std::int32_t, Map> maps;
    struct Event
    {
        std::int32_t id = 0;
        std::int32_t needMinutes = 0;
        Reward base;
        std::int32_t awardGroup = 0;
        std::int32_t seniorCost = 0;
    };
    std::vector<Event> events;
    /// Award group to its first row's items with their least counts.
    std::map<std::int32_t, Reward> randomAwards;
    std::int32_t dailyFree = 0;
    std::int32_t dailyMax = 0;
    std::int32_t refreshCost = 0;
    std::vector<std::int32_t> buyPrices;
    /// [threshold minutes, step seconds] rows.
    std::vector<std::pair<std::int32_t, std::int32_t>> finishBrackets;

    const Event* FindEvent(std::int32_t id) const
    {
        for (const Event& e : events)
        {
            if (e.id == id)
            {
                return &e;
            }
        }
        return nullptr;
    }
};

}  // namespace dm::tests::peers::game
