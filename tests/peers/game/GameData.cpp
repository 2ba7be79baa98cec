/*
 * Reads the game's JSON tables into lookup maps, then reads a seed for new roles and checks it
 * against them. The constructor does all the loading, and its order matters: heroes come before
 * their levels, chapters before their campaign levels, commodities before the shops that refer to
 * them, and the seed last. Rows that refer to an unknown hero, level or commodity are skipped,
 * while a seed naming an unknown id is refused with an exception that starts with the seed file's
 * path. The lookups afterwards return pointers into the maps, or null for an unknown id.
 */
#include "tests/peers/game/GameData.h"

#include "tests/peers/game/TableFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace dm::tests::peers::game
{

namespace
{

// Turns null or any other non-array into an empty list, so optional columns need no test at the
// call. An array holding something other than numbers still throws.
std::vector<std::int32_t> Ints(const nlohmann::json& value)
{
    return value.is_array() ? value.get<std::vector<std::int32_t>>() : std::vector<std::int32_t>{};
}

}  // namespace

GameData::GameData(const std::filesystem::path& tables, const std::filesystem::path& seedFile)
{
    const auto itemFile = tables / "Item.json";
    GuardTable(itemFile,
               [&]
               {
                   for (const auto& row : ReadTable(itemFile))
                   {
                       ItemRow item{row.at("ID").get<std::int32_t>(), row.at("type").get<std::int32_t>(),
                                    row.at("linkId").get<std::int32_t>()};
                       // On a repeated ID the first row stays, because emplace does not overwrite.
                       items_.emplace(item.id, item);
                   }
               });
    const auto commodityFile = tables / "Commodity.json";
    GuardTable(commodityFile,
               [&]
               {
                   for (const auto& row : ReadTable(commodityFile))
                   {
                       CommodityRow c;
                       c.id = row.at("ID").get<std::int32_t>();
                       c.itemIds = Ints(row.at("itemIds"));
                       c.itemNums = Ints(row.at("itemNums"));
                       c.storeTabId = row.at("storeTabId").get<std::int32_t>();
                       c.purchaseLimit = row.at("purchaseLimit").get<std::int32_t>();
                       c.currencyType = row.at("currencyType").get<std::int32_t>();
                       // In-game prices are whole; the table writes them as numbers.
                       c.price = static_cast<std::int32_t>(std::lround(row.at("currencyNum").get<double>()));
                       // A missing column falls back to 0, and LoadShops takes 0 to mean that no
                       // purchase row belongs to the commodity.
                       c.purchaseId = row.value("purchaseId", 0);
                       c.generalPara = row.value("generalPara", 0);
                       c.sortId = row.value("sortId", 0);
                       if (const auto gift = row.find("includeGift"); gift != row.end() && gift->is_array())
                       {
                           c.includeGift = Ints(*gift);
                       }
                       // Items and counts are paired by index, so lists of unequal length stop the
                       // load: two ids with one count would leave the second item without an
                       // amount.
                       if (c.itemIds.size() != c.itemNums.size())
                       {
                           throw std::runtime_error(commodityFile.string() + ": commodity " +
                                                    std::to_string(c.id) + " lists " +
                                                    std::to_string(c.itemIds.size()) + " items and " +
                                                    std::to_string(c.itemNums.size()) + " counts");
                       }
                       commodities_.emplace(c.id, std::move(c));
                   }
               });
    const auto heroFile = tables / "Character.json";
    GuardTable(heroFile,
               [&]
               {
                   for (const auto& row : ReadTable(heroFile))
                   {
                       HeroRow hero;
                       hero.id = row.at("ID").get<std::int32_t>();
                       hero.enable = row.value("enable", false);
                       // An absent column gives a null value here, which Ints turns into an empty
                       // list.
                       hero.synthesisItemIds = Ints(row.value("synthesisNeedItemIds", nlohmann::json()));
                       hero.synthesisItemNums = Ints(row.value("synthesisNeedItemNums", nlohmann::json()));
                       hero.openTrial = row.value("openTrial", false);
                       hero.trialAwardItemId = row.value("trialAwardItemId", 0);
                       hero.trialAwardItemNum = row.value("trialAwardItemNum", 0);
                       heroes_.emplace(hero.id, std::move(hero));
                   }
               });
    const auto levelFile = tables / "CharacterLv.json";
    GuardTable(levelFile,
               [&]
               {
                   for (const auto& row : ReadTable(levelFile))
                   {
                       // Levels are hung onto heroes already loaded, so this table has to follow
                       // the hero table; a row for an unknown hero is dropped.
                       const auto hero = heroes_.find(row.at("heroId").get<std::int32_t>());
                       if (hero == heroes_.end())
                       {
                           continue;
                       }
                       HeroRow::Level level{row.at("ID").get<std::int32_t>(),
                                            Ints(row.value("item", nlohmann::json())),
                                            Ints(row.value("itemNnumber", nlohmann::json()))};
                       // Keyed by the level number, not by the row's own ID, which is stored
                       // inside the level.
                       hero->second.levels.emplace(row.at("lv").get<std::int32_t>(), std::move(level));
                   }
               });
    const auto trialFile = tables / "HeroTrial.json";
    GuardTable(trialFile,
               [&]
               {
                   for (const auto& row : ReadTable(trialFile))
                   {
                       HeroTrialRow trial{row.at("ID").get<std::int32_t>(), row.value("commodity_id", 0), 0,
                                          row.value("trial_chapter_id", 0),
                                          row.value("true_character_id", 0)};
                       // A row without a fake hero to play offers nothing at a chapter's start.
                       if (row.value("character_id", 0) < 1)
                       {
                           trial.heroModel = 0;
                       }
                       // Duration type 1 counts days; the others end with their activity, which the peer
                       // does not run.
                       if (row.value("durationType", 0) == 1)
                       {
                           // A row of type 1 with value 7 lasts 7 days. Other types do not fill
                           // this field, and ReadSeed refuses a trial without a positive number of
                           // days as an offer.
                           trial.durationDays = row.value("durationValue", 0);
                       }
                       heroTrials_.push_back(trial);
                   }
               });
    const auto challengeFile = tables / "ChallengeChapter.json";
    GuardTable(challengeFile,
               [&]
               {
                   for (const auto& row : ReadTable(challengeFile))
                   {
                       challengeChapters_.push_back(row.at("ID").get<std::int32_t>());
                   }
               });
    // Puts the ids in ascending order whatever the order of the rows.
    std::sort(challengeChapters_.begin(), challengeChapters_.end());
    const auto chapterFile = tables / "Chapter.json";
    GuardTable(chapterFile,
               [&]
               {
                   const auto chapters = ReadTable(chapterFile);
                   chapterCount_ = static_cast<int>(chapters.size());
                   for (const auto& row : chapters)
                   {
                       // Turns the chapter's level list around, so that a level knows its chapter.
                       // With sort 2 and mapGroup [101, 102, 103], chapterLevels_[2] becomes 3 and
                       // level 102 gets chapterNum 2 and position 1. Chapters are keyed by sort,
                       // not by ID, and a later row with the same sort replaces the earlier one.
                       const std::vector<std::int32_t> levels = Ints(row.value("mapGroup", nlohmann::json()));
                       chapterLevels_[row.value("sort", 0)] = static_cast<std::int32_t>(levels.size());
                       chapterProgress_[row.value("sort", 0)] =
                           Ints(row.value("progressIndex", nlohmann::json()));
                       for (std::size_t j = 0; j < levels.size(); ++j)
                       {
                           // Creates the level on first sight; its rewards are filled in from the
                           // level table below. A level listed by two chapters keeps the later
                           // one.
                           CampaignLevelRow& level = campaignLevels_[levels[j]];
                           level.id = levels[j];
                           level.chapterNum = row.value("sort", 0);
                           // Counted from 0, so the first level of a chapter has position 0.
                           level.position = static_cast<std::int32_t>(j);
                       }
                   }
               });
    const auto campaignLevelFile = tables / "Level.json";
    GuardTable(campaignLevelFile,
               [&]
               {
                   for (const auto& row : ReadTable(campaignLevelFile))
                   {
                       // A level that no chapter lists has no entry yet and is skipped, so the
                       // chapter table has to be read first.
                       const auto level = campaignLevels_.find(row.at("ID").get<std::int32_t>());
                       if (level == campaignLevels_.end())
                       {
                           continue;
                       }
                       level->second.normalIds = Ints(row.value("normalRewardID", nlohmann::json()));
                       level->second.normalNums = Ints(row.value("normalRewardCount", nlohmann::json()));
                       level->second.hardIds = Ints(row.value("hardRewardID", nlohmann::json()));
                       level->second.hardNums = Ints(row.value("hardRewardCount", nlohmann::json()));
                   }
               });

    LoadPartsAndTreasures(tables);
    const auto guideFile = tables / "Guide.json";
    GuardTable(guideFile,
               [&]
               {
                   // Collects (serialNumber, ID) pairs for each group, since rows may come in any
                   // order.
                   std::map<std::int32_t, std::vector<std::pair<std::int32_t, std::int32_t>>> steps;
                   for (const auto& row : ReadTable(guideFile))
                   {
                       steps[row.at("groupId").get<std::int32_t>()].emplace_back(
                           row.at("serialNumber").get<std::int32_t>(), row.at("ID").get<std::int32_t>());
                   }
                   for (auto& [group, list] : steps)
                   {
                       // Pairs sort by serial number, then by ID. Rows (2, 41), (1, 45) and (1,
                       // 43) of one group end up as 43, 45, 41.
                       std::sort(list.begin(), list.end());
                       for (const auto& step : list)
                       {
                           guideGroups_[group].push_back(step.second);
                       }
                   }
               });
    LoadBattle(tables);
    // Needs commodities_ filled, because purchases are matched to commodities through their
    // purchaseId.
    LoadShops(tables);
    LoadActivities(tables);
    LoadCampaignModes(tables);
    LoadLottos(tables);
    LoadFunds(tables);
    const auto headFile = tables / "Head.json";
    GuardTable(headFile,
               [&]
               {
                   for (const auto& row : ReadTable(headFile))
                   {
                       const auto& condition = row.at("unlockCondition");
                       // The flag is true when the head has no condition, written either as null
                       // or as an empty list. The column itself has to be present, as at() throws
                       // without it.
                       heads_.push_back({row.at("ID").get<std::int32_t>(),
                                         condition.is_null() || (condition.is_array() && condition.empty())});
                   }
               });
    const auto constFile = tables / "Const.json";
    GuardTable(constFile,
               [&]
               {
                   const auto rows = ReadTable(constFile);
                   // Accepts both a bare object and a list of rows; of a list, the first row
                   // counts.
                   const auto& row = rows.is_array() ? rows.at(0) : rows;
                   // Passing the current value as the fallback keeps the built-in default when the
                   // table lacks the key.
                   consts_.accountDeleteProcessDay =
                       row.value("accountDeleteProcessDay", consts_.accountDeleteProcessDay);
                   consts_.bindAccountReward = row.value("bindAccountReward", consts_.bindAccountReward);
                   for (const auto& reward : row.value("MonthlyCardDailyRewards", nlohmann::json::array()))
                   {
                       // Entries with fewer than two numbers are passed over and extra ones
                       // ignored: [3, 100, 7] is stored as (3, 100).
                       if (reward.is_array() && reward.size() >= 2)
                       {
                           consts_.monthCardDailyRewards.emplace_back(reward.at(0).get<std::int32_t>(),
                                                                      reward.at(1).get<std::int32_t>());
                       }
                   }
                   consts_.viewingCumulativeNum =
                       row.value("viewingCumulativeNum", consts_.viewingCumulativeNum);
                   consts_.treasureRaidDailyBuyTimes =
                       row.value("treasureRaidDailyBuyTimes", consts_.treasureRaidDailyBuyTimes);
                   for (const auto& reward : row.value("viewingCumulativeReward", nlohmann::json::array()))
                   {
                       if (reward.is_array() && reward.size() >= 2)
                       {
                           consts_.viewingCumulativeReward.emplace_back(reward.at(0).get<std::int32_t>(),
                                                                        reward.at(1).get<std::int32_t>());
                       }
                   }
               });

    // Gathered just for the seed check and not kept. If it stays empty, ReadSeed accepts any dan
    // within range.
    std::vector<std::int32_t> dans;
    GuardTable(tables / "LeagueLevel.json",
               [&]
               {
                   for (const auto& row : ReadTable(tables / "LeagueLevel.json", false))
                   {
                       dans.push_back(row.at("ID").get<std::int32_t>());
                   }
               });
    // Comes last because the seed is checked against heads, heroes, items, missions, trials, parts
    // and treasures.
    GuardTable(seedFile, [&] { ReadSeed(seedFile, dans); });
}

// Overwrites the defaults in seed_ with what the file gives and throws at the first bad value,
// naming the file and the field. Single values are checked as they are read; the id lists for
// heroes, trials, parts and treasures are read first and looked up at the end.
void GameData::ReadSeed(const std::filesystem::path& seedFile, const std::vector<std::int32_t>& dans)
{
    constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
    const auto seed = ReadTable(seedFile);
    const auto refuse = [&seedFile](const std::string& what)
    { throw std::runtime_error(seedFile.string() + ": " + what); };
    // A whole number in [low, high]; a boolean, a fraction or one out of range is refused by name.
    const auto whole = [&refuse](const nlohmann::json& value, const std::string& field, std::int64_t low,
                                 std::int64_t high) -> std::int64_t
    {
        // A number written as 3.0 is taken as 3, while 3.5 is refused. The range is tested before
        // the cast, because casting a double that does not fit an integer is undefined.
        if (value.is_number_float())
        {
            const double number = value.get<double>();
            // Written as a negation so that a NaN, which fails every comparison, is refused here
            // too.
            if (!(number <= static_cast<double>(high)))
            {
                refuse(field + " is too large");
            }
            if (number < static_cast<double>(low))
            {
                refuse(field + " is too small");
            }
            if (number != std::floor(number))
            {
                refuse(field + " is not a whole number");
            }
            return static_cast<std::int64_t>(number);
        }
        if (!value.is_number_integer())
        {
            refuse(field + " is not a whole number");
        }
        // Tested while still unsigned: a value above the signed 64-bit maximum would turn negative
        // in the conversion below and be reported as too small.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
        {
            refuse(field + " is too large");
        }
        const auto number = value.get<std::int64_t>();
        if (number > high)
        {
            refuse(field + " is too large");
        }
        if (number < low)
        {
            refuse(field + " is too small");
        }
        return number;
    };
    // The fallback is the value already in seed_, used when the key is absent; it does not go
    // through the range check.
    const auto field = [&](const char* key, std::int64_t low, std::int64_t high, std::int64_t fallback)
    { return seed.contains(key) ? whole(seed.at(key), key, low, high) : fallback; };
    // A missing key gives an empty list. Entries have to be 1 or more; duplicates and their order
    // are kept.
    const auto list = [&](const char* key)
    {
        std::vector<std::int32_t> ids;
        // value() returns a copy, and binding it to a const reference keeps that copy alive to the
        // end of the lambda.
        const auto& values = seed.value(key, nlohmann::json::array());
        if (!values.is_array())
        {
            refuse(std::string(key) + " is not a list");
        }
        for (const auto& value : values)
        {
            ids.push_back(static_cast<std::int32_t>(whole(value, std::string(key) + " entry", 1, kInt32Max)));
        }
        return ids;
    };

    if (seed.contains("namePrefix"))
    {
        if (!seed.at("namePrefix").is_string())
        {
            refuse("namePrefix is not a text");
        }
        seed_.namePrefix = seed.at("namePrefix").get<std::string>();
    }
    // The prefix becomes every new role's name, which clients show and logs print.
    if (seed_.namePrefix.size() > 32 ||
        std::any_of(seed_.namePrefix.begin(), seed_.namePrefix.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    {
        // The limit counts bytes, so a name in UTF-8 may reach it with fewer than 32 characters.
        // Comparing as unsigned char lets bytes from 0x80 up pass; as signed ones they would be
        // negative and look like control characters. A default prefix is checked in the same way.
        refuse("namePrefix must be at most 32 bytes without control characters");
    }
    seed_.headIconId = static_cast<std::int32_t>(field("headIconId", 1, kInt32Max, seed_.headIconId));
    // Skipped when no heads were loaded, since there is then nothing to compare with. The default
    // icon is checked as well as a given one.
    if (!heads_.empty() && std::none_of(heads_.begin(), heads_.end(),
                                        [this](const HeadRow& head) { return head.id == seed_.headIconId; }))
    {
        refuse("headIconId " + std::to_string(seed_.headIconId) + " is not in the head table");
    }
    seed_.characterId = static_cast<std::int32_t>(field("characterId", 1, kInt32Max, seed_.characterId));
    // Unlike the head check, this one has no way round an empty table: without heroes, no seed is
    // accepted.
    if (Hero(seed_.characterId) == nullptr)
    {
        refuse("characterId " + std::to_string(seed_.characterId) + " is not in the hero table");
    }
    seed_.trophy = static_cast<std::int32_t>(field("trophy", 0, kInt32Max, seed_.trophy));
    seed_.dan = static_cast<std::int32_t>(field("dan", 1, kInt32Max, seed_.dan));
    // From 0 days up to 3650, which is ten years of 365 days.
    seed_.monthCardDays = static_cast<std::int32_t>(field("monthCardDays", 0, 3650, seed_.monthCardDays));
    if (!dans.empty() && std::find(dans.begin(), dans.end(), seed_.dan) == dans.end())
    {
        refuse("dan " + std::to_string(seed_.dan) + " is not in the league table");
    }
    for (const auto& entry : seed.value("items", nlohmann::json::array()))
    {
        // The id is checked before the count, as braces evaluate from left to right, so the
        // count's message names an id already known to be valid. Half the 64-bit maximum as the
        // upper limit means that two such counts can be added without overflow. A count of 0 is
        // accepted.
        const Seed::Count count{static_cast<std::int32_t>(whole(entry.at("itemId"), "itemId", 1, kInt32Max)),
                                whole(entry.at("count"), "the count of item " + entry.at("itemId").dump(), 0,
                                      std::numeric_limits<std::int64_t>::max() / 2)};
        if (Item(count.id) == nullptr)
        {
            refuse("item " + std::to_string(count.id) + " is not in the item table");
        }
        seed_.items.push_back(count);
    }
    seed_.heroes = list("heroes");
    seed_.parts = list("parts");
    seed_.treasures = list("treasures");
    seed_.heroTrialOffers = list("heroTrialOffers");
    // The type has to be 1 or 2. Chapter and level may be 0 and are checked by range alone, not
    // against the chapter table.
    for (const auto& entry : seed.value("chapters", nlohmann::json::array()))
    {
        seed_.chapters.push_back(
            {static_cast<std::int32_t>(whole(entry.at("type"), "chapter type", 1, 2)),
             static_cast<std::int32_t>(whole(entry.at("chapter"), "chapter", 0, kInt32Max)),
             static_cast<std::int32_t>(whole(entry.at("level"), "level", 0, kInt32Max))});
    }
    // Reads one list of mission progress. The caller passes the test for a known id, because daily
    // and growth missions are stored differently; a schedule of 0 is accepted.
    const auto missions = [&](std::string_view key, const auto& known)
    {
        std::vector<Seed::Count> progress;
        for (const auto& entry : seed.value(std::string(key), nlohmann::json::array()))
        {
            const Seed::Count count{
                static_cast<std::int32_t>(whole(entry.at("id"), std::string(key) + " id", 1, kInt32Max)),
                whole(entry.at("schedule"), std::string(key) + " schedule", 0, kInt32Max)};
            if (!known(count.id))
            {
                refuse(std::string(key) + " " + std::to_string(count.id) + " is not in the mission table");
            }
            progress.push_back(count);
        }
        return progress;
    };
    seed_.dailyMissions =
        missions("dailyMissions", [this](std::int32_t id) { return DailyMission(id) != nullptr; });
    seed_.growMissions =
        missions("growMissions",
                 [this](std::int32_t id)
                 {
                     // Growth missions are scanned row by row for the id.
                     return std::any_of(growMissions_.begin(), growMissions_.end(),
                                        [id](const GrowMissionRow& row) { return row.id == id; });
                 });
    // From here on the id lists read above are looked up, so that a role is not given something
    // the tables do not describe.
    for (const std::int32_t hero : seed_.heroes)
    {
        if (Hero(hero) == nullptr)
        {
            refuse("hero " + std::to_string(hero) + " is not in the hero table");
        }
    }
    for (const std::int32_t trial : seed_.heroTrialOffers)
    {
        // Two conditions apply to an offer: its row has to exist, and it has to last at least one
        // day.
        const HeroTrialRow* row = HeroTrial(trial);
        if (row == nullptr)
        {
            refuse("hero trial " + std::to_string(trial) + " is not in the hero-trial table");
        }
        // An offer ends; one whose row counts no days would end before it is shown.
        if (row->durationDays <= 0)
        {
            refuse("hero trial " + std::to_string(trial) + " counts no days");
        }
    }
    for (const std::int32_t part : seed_.parts)
    {
        if (Part(part) == nullptr)
        {
            refuse("part " + std::to_string(part) + " has no row");
        }
    }
    for (const std::int32_t treasure : seed_.treasures)
    {
        if (Treasure(treasure) == nullptr)
        {
            refuse("treasure " + std::to_string(treasure) + " has no row");
        }
    }
}

// The pointer leads into the map, so it must not outlive this object. The other lookups by id work
// in the same way.
const ItemRow* GameData::Item(std::int32_t id) const
{
    const auto found = items_.find(id);
    return found == items_.end() ? nullptr : &found->second;
}

const CommodityRow* GameData::Commodity(std::int32_t id) const
{
    const auto found = commodities_.find(id);
    return found == commodities_.end() ? nullptr : &found->second;
}

const HeroRow* GameData::Hero(std::int32_t id) const
{
    const auto found = heroes_.find(id);
    return found == heroes_.end() ? nullptr : &found->second;
}

// Goes through the items in map order and stops at the first of that type. A result of 0 means
// none was found, so callers have to test for it before using it as an id.
std::int32_t GameData::FirstItemOfType(std::int32_t type) const
{
    for (const auto& [id, item] : items_)
    {
        if (item.type == type)
        {
            return id;
        }
    }
    return 0;
}

void GameData::LoadShops(const std::filesystem::path& tables)
{
    const auto tabFile = tables / "StoreTab.json";
    GuardTable(tabFile,
               [&]
               {
                   for (const auto& row : ReadTable(tabFile))
                   {
                       StoreTabRow tab;
                       tab.id = row.at("ID").get<std::int32_t>();
                       // Just refreshType 1 counts as daily; a missing column gives false.
                       tab.daily = row.value("refreshType", 0) == 1;
                       tab.canRefresh = row.value("isCanRefresh", 0) != 0;
                       tab.freeTimes = row.value("freeTimes", 0);
                       storeTabs_.emplace(tab.id, tab);
                   }
               });
    const auto purchaseFile = tables / "Purchase.json";
    GuardTable(purchaseFile,
               [&]
               {
                   // Turns the link around: commodities name their purchase, but the rows below
                   // start from the purchase. Commodities with purchaseId 0 stay out, and if two
                   // name the same purchase, the first one met is kept.
                   std::map<std::int32_t, std::int32_t> commodityOfPurchase;
                   for (const auto& [id, commodity] : commodities_)
                   {
                       if (commodity.purchaseId != 0)
                       {
                           commodityOfPurchase.emplace(commodity.purchaseId, id);
                       }
                   }
                   for (const auto& row : ReadTable(purchaseFile))
                   {
                       // A purchase that no commodity names is left out, so its codes are later
                       // unknown to CommodityOfProduct.
                       const auto found = commodityOfPurchase.find(row.at("ID").get<std::int32_t>());
                       if (found == commodityOfPurchase.end())
                       {
                           continue;
                       }
                       // One purchase may carry several product codes, all leading to the same
                       // commodity. If commodity 12 has purchaseId 7 and row 7 lists two codes,
                       // both give 12. A code seen before keeps its first commodity.
                       for (const auto& code : row.at("code"))
                       {
                           productCommodities_.emplace(code.get<std::string>(), found->second);
                       }
                   }
               });
}

// Goes through all commodities on each call and returns pointers into the map; an unknown tab
// gives an empty list.
std::vector<const CommodityRow*> GameData::CommoditiesOf(std::int32_t storeTab) const
{
    std::vector<const CommodityRow*> rows;
    for (const auto& [id, commodity] : commodities_)
    {
        if (commodity.storeTabId == storeTab)
        {
            rows.push_back(&commodity);
        }
    }
    // The shop's own order (a bundle after its packs), then the id.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CommodityRow* a, const CommodityRow* b) { return a->sortId < b->sortId; });
    // For example, ids 5, 6 and 7 with sortId 2, 1 and 1 come back as 6, 7, 5: the stable sort
    // leaves 6 before 7.
    return rows;
}

// Goes from code to commodity id and from there to the row; an unknown code gives null.
const CommodityRow* GameData::CommodityOfProduct(const std::string& code) const
{
    const auto found = productCommodities_.find(code);
    return found == productCommodities_.end() ? nullptr : Commodity(found->second);
}

// Finds just the levels that some chapter lists. One without a row in the level table is still
// found, but with no rewards filled in.
const CampaignLevelRow* GameData::CampaignLevel(std::int32_t id) const
{
    const auto it = campaignLevels_.find(id);
    return it == campaignLevels_.end() ? nullptr : &it->second;
}

}  // namespace dm::tests::peers::game
