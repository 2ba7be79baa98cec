/*
 * Loads the challenge and adventure tables into campaign_, all inside one guarded lambda whose
 * failure becomes a std::runtime_error. Stages are read into a local map first, because chapters
 * are flattened into plain level lists through it. Constants come last, and without them the
 * lambda simply ends early. Rows stored before a failure stay in campaign_, so the object is only
 * partly filled when the exception leaves.
 */
#include "engine/text/SafeJson.h"

#include "tests/peers/game/GameData.h"
#include "tests/peers/game/TableFiles.h"

#include <algorithm>
#include <stdexcept>

namespace dm::tests::peers::game
{

namespace
{

// Keeps just the integer entries and drops the rest without failing: [3, "x", 4.5, 5] gives [3,
// 5]. A missing key or a value that is not an array gives an empty list.
std::vector<std::int32_t> IntList(const nlohmann::json& row, const char* key)
{
    std::vector<std::int32_t> out;
    const auto it = row.find(key);
    if (it != row.end() && it->is_array())
    {
        for (const auto& v : *it)
        {
            if (v.is_number_integer())
            {
                out.push_back(v.get<std::int32_t>());
            }
        }
    }
    return out;
}

}  // namespace

void GameData::LoadCampaignModes(const std::filesystem::path& tables)
{
    CampaignModes& c = campaign_;
    std::string error;
    const bool read = engine::text::GuardJson(
        [&]
        {
            // Needed only while loading: it maps a stage to its levels so that the chapter pass
            // can resolve stage ids. It must be complete before the chapters are read.
            std::map<std::int32_t, std::vector<std::int32_t>> stageLevels;
            for (const auto& row : ReadTable(tables / "ChallengeStage.json", false))
            {
                stageLevels[row.at("ID").get<std::int32_t>()] = IntList(row, "levelIdGroup");
            }
            for (const auto& row : ReadTable(tables / "ChallengeChapter.json", false))
            {
                // The entry is created even when the chapter lists no stages, so such a chapter is
                // present with an empty list.
                auto& levels = c.chapterLevels[row.at("ID").get<std::int32_t>()];
                for (const std::int32_t stage : IntList(row, "stageIdGroup"))
                {
                    // Levels follow the stage order of the chapter: stages with levels [11, 12]
                    // and [21] give [11, 12, 21]. A stage absent from the stage table gets an
                    // empty list from operator[] and adds nothing.
                    const auto& list = stageLevels[stage];
                    levels.insert(levels.end(), list.begin(), list.end());
                }
            }
            for (const auto& row : ReadTable(tables / "ChallengeLevel.json", false))
            {
                c.levelRewards[row.at("ID").get<std::int32_t>()] = {IntList(row, "rewardId"),
                                                                    IntList(row, "rewardNum")};
            }
            for (const auto& row : ReadTable(tables / "ChallengeStarReward.json", false))
            {
                c.starChests[row.at("ID").get<std::int32_t>()] = {
                    row.value("chapterId", 0),
                    row.value("star", 0),
                    {IntList(row, "rewardId"), IntList(row, "rewardNum")}};
            }
            for (const auto& row : ReadTable(tables / "Character.json", false))
            {
                const auto skills = IntList(row, "skill");
                const auto levels = IntList(row, "openSkillLevel");
                auto& list = c.heroSkills[row.at("ID").get<std::int32_t>()];
                for (std::size_t i = 0; i < skills.size(); ++i)
                {
                    // Skills lead and unlock levels are matched by position, with 1 for those
                    // beyond the level list: skills [5, 6, 7] with levels [1, 10] give (5, 1), (6,
                    // 10) and (7, 1).
                    list.emplace_back(skills[i], i < levels.size() ? levels[i] : 1);
                }
            }
            for (const auto& row : ReadTable(tables / "SkillSeries.json", false))
            {
                // A series without the flag counts as enabled. The flag has to be a JSON boolean,
                // since value() throws when a number stands there.
                if (row.value("enable", true))
                {
                    c.skillSeries.push_back(row.at("ID").get<std::int32_t>());
                }
            }
            for (const auto& row : ReadTable(tables / "AdventureMap.json", false))
            {
                CampaignModes::Map map;
                map.id = row.at("ID").get<std::int32_t>();
                map.unlock = IntList(row, "mapUnlockCondition");
                if (const auto slots = row.find("indexUnlockConditions");
                    slots != row.end() && slots->is_array())
                {
                    map.slots = static_cast<std::int32_t>(slots->size());
                    for (const auto& entry : *slots)
                    {
                        // Only the unbroken run of leading entries that start with 0 is counted as
                        // free. For [[0], [0], [3, 1], [0]] the map has 4 slots and 2 free ones,
                        // because the third entry ends the count.
                        if (!entry.is_array() || entry.empty() || entry[0] != 0)
                        {
                            break;
                        }
                        ++map.freeSlots;
                    }
                }
                c.maps[map.id] = map;
            }
            for (const auto& row : ReadTable(tables / "AdventureEvent.json", false))
            {
                c.events.push_back({row.at("ID").get<std::int32_t>(),
                                    row.value("needTime", 1),
                                    {IntList(row, "baseAwardItemIds"), IntList(row, "baseAwardItemNum")},
                                    row.value("randomAwardGroupId", 0),
                                    row.value("advancedStartDiamondCostNum", 0)});
            }
            for (const auto& row : ReadTable(tables / "AdventureAward.json", false))
            {
                const std::int32_t group = row.value("awardGroupId", 0);
                // The first row of an award group is kept and later rows of the same group are
                // skipped, so a group has one fixed reward.
                if (c.randomAwards.contains(group))
                {
                    continue;
                }
                CampaignModes::Reward reward{IntList(row, "itemIds"), {}};
                if (const auto nums = row.find("itemNums"); nums != row.end() && nums->is_array())
                {
                    for (const auto& range : *nums)
                    {
                        // Each amount is given as a range and its first number is taken: [5, 9]
                        // gives 5. An entry that is not an array, or is empty, counts as 1.
                        reward.nums.push_back(
                            range.is_array() && !range.empty() ? range[0].get<std::int32_t>() : 1);
                    }
                }
                c.randomAwards[group] = reward;
            }
            const auto consts = ReadTable(tables / "Const.json", false);
            if (!consts.is_array() || consts.empty())
            {
                return;
            }
            const auto& k = consts.at(0);
            // This one keeps its built-in default when the key is missing; the scalars after it
            // drop to 0 instead.
            c.skillOffer = k.value("challengeSkillTotalNum", c.skillOffer);
            c.freeSkillRefreshes = k.value("challengeSkillRefreshFree", 0);
            c.skillRefreshPrice = IntList(k, "challengeSkillRefreshPrice");
            c.dailyFree = k.value("dailyFreeAdventureNum", 0);
            c.dailyMax = k.value("dailyMaxAdventureNum", 0);
            c.refreshCost = k.value("diamondCostForOnceRefreshAdventure", 0);
            c.buyPrices = IntList(k, "diamondCostForBuyFreeAdventure");
            if (const auto brackets = k.find("diamondCostListForAdventureCompleteImmediately");
                brackets != k.end() && brackets->is_array())
            {
                for (const auto& b : *brackets)
                {
                    // Brackets whose second number is zero or negative are left out, so code
                    // reading finishBrackets can count on it being positive: [[30, 5], [60, 0]]
                    // keeps only (30, 5).
                    if (b.is_array() && b.size() == 2 && b[1].get<std::int32_t>() > 0)
                    {
                        c.finishBrackets.emplace_back(b[0].get<std::int32_t>(), b[1].get<std::int32_t>());
                    }
                }
            }
        },
        error);
    if (!read)
    {
        throw std::runtime_error(tables.string() + ": challenge or adventure: " + error);
    }
}

}  // namespace dm::tests::peers::game
