#include "engine/scene/GameObject.h"

#include "battle/match/PvpMatch.h"
#include "ui/text/TextRe.h"

#include "tests/battle/hud/support/HudMatch.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace hud_test
{
namespace
{

nlohmann::json ReadJson(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// Every "key" a panel names, anywhere in it.
void PanelKeys(const nlohmann::json& node, std::set<std::string>& keys)
{
    if (node.is_object())
    {
        for (const auto& [name, value] : node.items())
        {
            if (name == "key" && value.is_string() && !value.get<std::string>().empty())
            {
                keys.insert(value.get<std::string>());
            }
            PanelKeys(value, keys);
        }
    }
    else if (node.is_array())
    {
        for (const auto& value : node)
        {
            PanelKeys(value, keys);
        }
    }
}

// A key the battle shows, and where it came from.
using Shown = std::map<std::string, std::string>;

// Labels also show texts as they are (a name, a number, a filled-in line): what reads as a key is one
// word joined by underscores ("HUD_ALIVE", "Skill_Tip_01").
bool LooksLikeAKey(const std::string& text)
{
    return text.find('_') != std::string::npos &&
           std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The keys on the HUD's labels while a sample battle of that mode plays.
void PlayedKeys(MatchDefinition mode, Shown& shown)
{
    HudMatch match({.match = mode, .seed = 7, .maxSteps = 450});
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    match.Run(
        [&](std::int64_t frame)
        {
            if (frame % 5 == 0)
            {
                for (const TextRe* label : match.Hud().World().FindObjectsOfType<TextRe>())
                {
                    if (label->needLocalize && LooksLikeAKey(label->localizeKey))
                    {
                        shown.emplace(label->localizeKey,
                                      "a label in mode " + std::to_string(static_cast<int>(mode)));
                    }
                }
            }
            return true;
        });
}

// What a battle puts on screen by key has a text in each language: the battle panels' labels, what the
// HUD's labels show while sample battles play, and the kill-streak alerts over a hero.
TEST(BattleTerms, EveryKeyTheBattleShowsHasATermInEachLanguage)
{
    const std::filesystem::path ui = SampleUi();
    Shown shown;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ui / "Battle"))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
        {
            continue;
        }
        std::set<std::string> keys;
        PanelKeys(ReadJson(entry.path()), keys);
        for (const std::string& key : keys)
        {
            shown.emplace(key, entry.path().filename().string());
        }
    }
    for (std::int32_t kills = 0; kills <= 8; ++kills)
    {
        if (const std::string_view key = GamePlay::World::PvpMatchRunner::GetKillTxt(kills); !key.empty())
        {
            shown.emplace(std::string(key), "the alert of " + std::to_string(kills) + " kills");
        }
    }
    for (const MatchDefinition mode :
         {MatchDefinition::KingOfTheHill, MatchDefinition::LootExp, MatchDefinition::Breakthrough})
    {
        PlayedKeys(mode, shown);
    }
    EXPECT_GT(shown.size(), 40u) << "the battle shows few keys: is the content there?";
    for (const char* language : {"en", "zh-CN"})
    {
        const auto terms = ReadJson(ui / "Terms" / (std::string(language) + ".json")).at("terms");
        for (const auto& [key, where] : shown)
        {
            EXPECT_TRUE(terms.contains(key))
                << language << " has no term for " << key << " (" << where << ")";
        }
    }
}

}  // namespace
}  // namespace hud_test
