/*
 * Fills the activity, stamina, gold and growth-fund members of GameData from JSON tables and
 * answers lookups by id over the rows it stored. LoadActivities and LoadFunds each read their
 * tables inside one guarded lambda and turn a reported failure into a std::runtime_error that
 * names the table directory. Both append to the row vectors, so running one twice on the same
 * object would double its rows. The stamina and gold types are resolved to item ids through
 * items_, which therefore has to be filled before LoadActivities runs.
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

// Reads a list of two-number arrays, skipping entries of another shape: [[5, 100], [7]] gives only
// (5, 100). A missing key or a value that is not an array gives an empty list, while a two-element
// entry holding something other than numbers throws from get, which is why callers run inside the
// guard.
std::vector<std::pair<std::int32_t, std::int32_t>> Pairs(const nlohmann::json& row, const char* key)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    const auto it = row.find(key);
    if (it == row.end() || !it->is_array())
    {
        return pairs;
    }
    for (const auto& pair : *it)
    {
        if (pair.is_array() && pair.size() == 2)
        {
            pairs.emplace_back(pair[0].get<std::int32_t>(), pair[1].get<std::int32_t>());
        }
    }
    return pairs;
}

}  // namespace

void GameData::LoadActivities(const std::filesystem::path& tables)
{
    const auto missionFile = tables / "DailyMission.json";
    const auto chestFile = tables / "DailyMissionVitalityChest.json";
    const auto constFile = tables / "Const.json";
    std::string error;
    const bool read = engine::text::GuardJson(
        [&]
        {
            for (const auto& row : ReadTable(missionFile, false))
            {
                // The id is read with at(), so a row without one fails the whole load; the other
                // fields fall back to a default when absent, yet still throw when present with the
                // wrong type.
                dailyMissions_.push_back({row.at("ID").get<std::int32_t>(), row.value("missionDesNum", 0),
                                          Pairs(row, "rewards"),
                                          row.value("missionEventName", std::string())});
            }
            for (const auto& row : ReadTable(chestFile, false))
            {
                vitalityChests_.push_back({row.at("ID").get<std::int32_t>(), row.value("askResourceType", 0),
                                           row.value("askVitality", 0), Pairs(row, "rewards")});
            }
            // The sign-in days of the group of activity 1.
            std::int32_t group = -1;
            // The group starts at -1 so that, with no activity 1 in the table, sign-in rows
            // lacking a group, which read as 0, match nothing. If several rows had ID 1, the last
            // would win.
            for (const auto& row : ReadTable(tables / "Activity.json", false))
            {
                if (row.value("ID", 0) == 1)
                {
                    group = row.value("specificActivityGroup", 0);
                }
            }
            for (const auto& row : ReadTable(tables / "Signin.json", false))
            {
                if (row.value("specialActivityGroup", 0) == group)
                {
                    signinDays_.push_back(
                        {row.value("signInProgress", 0), row.value("itemId", 0), row.value("itemNum", 0)});
                }
            }
            // Table order is not relied on: the days are put in ascending order here. Rows sharing
            // a day may end up in either order, since std::sort is not stable.
            std::sort(signinDays_.begin(), signinDays_.end(),
                      [](const SigninRow& a, const SigninRow& b) { return a.day < b.day; });
            for (const auto& row : ReadTable(tables / "GrowMission.json", false))
            {
                // A mission counts as open unless the table says 0, so a row without the field is
                // kept.
                if (row.value("isOpen", 1) != 0)
                {
                    growMissions_.push_back({row.at("ID").get<std::int32_t>(),
                                             row.value("missionChapterId", 0), row.value("missionDesNum", 0),
                                             Pairs(row, "rewards")});
                }
            }
            for (const auto& row : ReadTable(tables / "MIssionChapter.json", false))
            {
                missionChapters_.push_back({row.at("ID").get<std::int32_t>(), Pairs(row, "chapterRewards")});
            }
            const auto consts = ReadTable(constFile, false);
            if (!consts.is_array() || consts.empty())
            {
                // Leaves only the lambda, not LoadActivities: the stamina and gold rules keep the
                // values they already had.
                return;
            }
            const auto& c = consts.at(0);
            StaminaRules& s = stamina_;
            // Each rule passes its present value as the fallback, so a key missing from the table
            // leaves the default in place. The type must be read here, before the item lookup
            // after the guard uses it.
            s.type = c.value("strengthType", s.type);
            s.cap = c.value("strengthUpLimit", s.cap);
            // Clamped so the recovery interval is at least one minute: a table value of 0 or -5
            // becomes 1.
            s.recoverMinutes = std::max(1, c.value("strengthRecoverRate", s.recoverMinutes));
            // Negative costs become 0, so entering a chapter or the tower can't add stamina.
            s.chapterCost = std::max(0, c.value("pveStrengthNum", s.chapterCost));
            s.towerCost = std::max(0, c.value("challengeStrengthNum", s.towerCost));
            s.buyNum = c.value("buyStrengthNum", s.buyNum);
            s.buyDailyLimit = c.value("buyStrengthDailyLimit", s.buyDailyLimit);
            if (const auto price = c.find("buyStrengthPrice");
                price != c.end() && price->is_array() && !price->empty())
            {
                // The table holds a list of prices and just its first entry is used: [50, 100]
                // gives 50. An empty or missing list keeps the default price.
                s.buyPrice = price->at(0).get<std::int32_t>();
            }
            s.advertNum = c.value("adStrengthNum", s.advertNum);
            s.advertDailyLimit = c.value("adStrengthDailyLimit", s.advertDailyLimit);
            s.dailyVitalityType = c.value("dailyVitalityType", s.dailyVitalityType);
            s.weekVitalityType = c.value("weekVitalityType", s.weekVitalityType);
            GoldRules& g = gold_;
            g.type = c.value("goldType", g.type);
            // Unlike the scalar rules around them, these two lists are assigned outright, with no
            // fallback to what was there before.
            g.prices = Ints(c, "coinPrice");
            g.amounts = Ints(c, "coinProgressIndexNum");
            g.buyDailyLimit = c.value("coinBuyDailyTimes", g.buyDailyLimit);
            g.advertDailyLimit = c.value("coinAdDailyTimes", g.advertDailyLimit);
        },
        error);
    if (!read)
    {
        throw std::runtime_error(tables.string() + ": daily missions or stamina: " + error);
    }
    // Done after the tables are read because the types may have been changed by them. An item id
    // of 0 means no item is linked to that type.
    stamina_.item = ResourceItem(stamina_.type);
    gold_.item = ResourceItem(gold_.type);
}

// Linear search returning the first row with the id, or null. The pointer aims into the vector, so
// it stays valid only while no rows are added to it.
const DailyMissionRow* GameData::DailyMission(std::int32_t id) const
{
    for (const DailyMissionRow& row : dailyMissions_)
    {
        if (row.id == id)
        {
            return &row;
        }
    }
    return nullptr;
}

// Same contract as DailyMission: null for an unknown id, otherwise a pointer into the stored rows
// that adding more would invalidate.
const VitalityChestRow* GameData::VitalityChest(std::int32_t id) const
{
    for (const VitalityChestRow& row : vitalityChests_)
    {
        if (row.id == id)
        {
            return &row;
        }
    }
    return nullptr;
}

// Finds the item that stands for a resource type: it must be of the resource item kind and link to
// that type. The first match in the order of items_ is returned, and 0 when there is none.
std::int32_t GameData::ResourceItem(std::int32_t type) const
{
    for (const auto& [id, item] : items_)
    {
        if (item.type == kResourceItemType && item.linkId == type)
        {
            return id;
        }
    }
    return 0;
}

}  // namespace dm::tests::peers::game

namespace dm::tests::peers::game
{

namespace
{

// Joins two parallel lists by position and stops at the shorter one: ids [1, 2, 3] with nums [10,
// 20] give (1, 10) and (2, 20). If either key is missing the result is empty.
std::vector<std::pair<std::int32_t, std::int32_t>> Zip(const nlohmann::json& row, const char* ids,
                                                       const char* nums)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> items;
    const auto a = row.value(ids, nlohmann::json::array());
    const auto b = row.value(nums, nlohmann::json::array());
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        items.emplace_back(a[i].get<std::int32_t>(), b[i].get<std::int32_t>());
    }
    return items;
}

}  // namespace

void GameData::LoadFunds(const std::filesystem::path& tables)
{
    std::string error;
    const bool read = engine::text::GuardJson(
        [&]
        {
            for (const auto& row : ReadTable(tables / "Fund.json", false))
            {
                FundRow fund;
                fund.id = row.at("ID").get<std::int32_t>();
                fund.type = row.value("type", 0);
                fund.stage = row.value("stage", 0);
                // A fund without a condition list gets an empty one; a condition that is not a
                // number fails the load.
                for (const auto& v : row.value("condition", nlohmann::json::array()))
                {
                    fund.condition.push_back(v.get<std::int32_t>());
                }
                fund.common = Zip(row, "baseItemIds", "baseItemNums");
                fund.advanced = Zip(row, "advanceItemIds", "advanceItemNums");
                funds_.push_back(std::move(fund));
            }
            for (const auto& row : ReadTable(tables / "Condition.json", false))
            {
                // Assigned by key, so a repeated condition ID keeps the last row's kind, whereas
                // funds with the same ID are all stored and Fund finds the first.
                conditionKinds_[row.at("ID").get<std::int32_t>()] = row.value("conditionTypes", 0);
            }
        },
        error);
    if (!read)
    {
        throw std::runtime_error(tables.string() + ": growth funds: " + error);
    }
}

const FundRow* GameData::Fund(std::int32_t id) const
{
    const auto it =
        std::find_if(funds_.begin(), funds_.end(), [id](const FundRow& row) { return row.id == id; });
    return it == funds_.end() ? nullptr : &*it;
}

std::int32_t GameData::ConditionKind(std::int32_t conditionId) const
{
    // Uses find because the method is const and must not insert. The result 0 covers both an
    // unknown condition and a row that gave no kind.
    const auto it = conditionKinds_.find(conditionId);
    return it == conditionKinds_.end() ? 0 : it->second;
}

}  // namespace dm::tests::peers::game
