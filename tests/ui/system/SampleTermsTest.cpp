/*
 * Checks the translated texts as plain JSON, without the engine: the term files of two languages
 * against each other, and the sample tables against both. ReadJson and Terms load the files,
 * kTextColumns names the table cells that hold term keys, and NoText filters out cells that name
 * no term.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dm::tests
{
namespace
{

const std::filesystem::path kContent = std::filesystem::path(DM_SOURCE_DIR) / "content";

// A file that cannot be opened reads as empty input, on which parse throws, so a missing file
// fails the test.
nlohmann::json ReadJson(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// Returns a copy of the "terms" object, because the parsed document is a temporary. at() throws
// when that object is absent.
nlohmann::json Terms(const std::string& language)
{
    return ReadJson(kContent / "ui" / "Terms" / (language + ".json")).at("terms");
}

// The columns of the sample tables whose values are shown to the player through a term.
const std::vector<std::pair<std::string, std::string>> kTextColumns = {
    {"Actor", "nameKey"},
    {"BattleChest", "des"},
    {"Chapter", "des"},
    {"Chapter", "firstPassText"},
    {"Chapter", "firstPassTextHard"},
    {"Character", "nameKey"},
    {"Commodity", "txtKey"},
    {"Condition", "conditionText"},
    {"Condition", "conditionTips"},
    {"Condition", "conditonText1"},
    {"DailyMission", "missionDesKey"},
    {"ErrorCode", "languageKey"},
    {"GrowMission", "missionDesKey"},
    {"HeroTrial", "heroInfo"},
    {"Item", "desc"},
    {"Item", "name"},
    {"LeagueLevel", "description"},
    {"LeagueLevel", "nameKey"},
    {"Level", "des"},
    {"Map", "nameKey"},
    {"Match", "battleStartHint"},
    {"Match", "matchNameKey"},
    {"MatchTips", "describeKey"},
    {"ModuleUnlock", "description"},
    {"ModuleUnlock", "name"},
    {"ModuleUnlock", "unlockDes"},
    {"Powerup", "describeKey"},
    {"Powerup", "nameKey"},
    {"Properties", "nameText"},
    {"SkillSeries", "describeKey"},
    {"SkillSeries", "nameKey"},
    {"StoreTab", "txtKey"},
    {"TableLevelUnlocker", "describe"},
    {"TableLevelUnlocker", "nameKey"},
    {"TreasurePlanUnlock", "unlockTxt"},
    {"Unlock", "unlock_key"},
};

// Besides the empty string, the words "null" and "NULL" count as no key. The comparison is exact,
// so "Null" would be looked up as a term.
bool NoText(const std::string& key)
{
    return key.empty() || key == "null" || key == "NULL";
}

TEST(SampleTerms, BothLanguagesHoldTheSameKeysAndNoEmptyText)
{
    const auto en = Terms("en");
    const auto zh = Terms("zh-CN");
    std::set<std::string> enKeys;
    // Checks en against zh-CN and gathers its keys for the opposite check below. One direction
    // alone would miss keys that only the other language has.
    for (const auto& [key, text] : en.items())
    {
        enKeys.insert(key);
        EXPECT_FALSE(text.get<std::string>().empty()) << "en: " << key;
        EXPECT_TRUE(zh.contains(key)) << "zh-CN lacks " << key;
    }
    for (const auto& [key, text] : zh.items())
    {
        EXPECT_FALSE(text.get<std::string>().empty()) << "zh-CN: " << key;
        EXPECT_TRUE(enKeys.contains(key)) << "en lacks " << key;
    }
}

TEST(SampleTerms, EveryTextTheTablesShowHasATermInEachLanguage)
{
    const auto en = Terms("en");
    const auto zh = Terms("zh-CN");
    std::size_t checked = 0;
    for (const auto& [table, column] : kTextColumns)
    {
        const auto rows = ReadJson(kContent / "tables" / (table + ".json"));
        ASSERT_TRUE(rows.is_array()) << table;
        for (const auto& row : rows)
        {
            const auto it = row.find(column);
            // The end test has to come first, since the later conditions read through the
            // iterator. Rows without the column, or with a value that is not a string, are passed
            // over.
            if (it == row.end() || !it->is_string() || NoText(it->get<std::string>()))
            {
                continue;
            }
            const auto key = it->get<std::string>();
            EXPECT_TRUE(en.contains(key)) << table << "." << column << ": en lacks " << key;
            EXPECT_TRUE(zh.contains(key)) << table << "." << column << ": zh-CN lacks " << key;
            // Counts cells, not distinct keys: a key used in two rows adds 2.
            ++checked;
        }
    }
    // Skipped cells raise no failure, so a renamed column would go unnoticed by the loop. This
    // floor catches a large loss of checked cells.
    EXPECT_GT(checked, 600u);
}

}  // namespace
}  // namespace dm::tests
