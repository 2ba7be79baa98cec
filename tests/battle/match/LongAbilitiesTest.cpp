#include "battle/entity/GameWorldFactory.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchMonsters.h"
#include "battle/match/MatchMonstersInstall.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LocalPlay.h"
#include "MatchFixture.h"

namespace match_test
{
namespace
{

using GamePlay::World::LocalMatchDef;
using GamePlay::World::LocalMatchResult;

// Every number written for a length of time (a key ending in "uration") times `factor`; expressions
// stay as they are.
void Scale(nlohmann::ordered_json& node, double factor)
{
    if (node.is_array())
    {
        for (auto& item : node)
        {
            Scale(item, factor);
        }
        return;
    }
    if (!node.is_object())
    {
        return;
    }
    for (auto& [key, value] : node.items())
    {
        const bool length = key.size() >= 7 && key.compare(key.size() - 7, 7, "uration") == 0;
        if (length && value.is_number())
        {
            value = value.get<double>() * factor;
        }
        else if (length && value.is_string())
        {
            const std::string text = value.get<std::string>();
            std::size_t used = 0;
            try
            {
                const double seconds = std::stod(text, &used);
                if (used == text.size())
                {
                    value = std::to_string(seconds * factor);
                }
            }
            catch (const std::exception&)
            {
                // An expression or a name: left alone.
            }
        }
        else
        {
            Scale(value, factor);
        }
    }
}

// The sample trees and abilities with every length of time of the abilities ten times as long.
void WriteLongAbilities(const std::filesystem::path& to)
{
    const std::filesystem::path from = DM_CONTENT_TEXT_DIR;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(from))
    {
        if (!entry.is_regular_file())
        {
            continue;
        }
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), from);
        std::filesystem::create_directories((to / relative).parent_path());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        if (*relative.begin() == "AbilitySystem")
        {
            auto doc = nlohmann::ordered_json::parse(text);
            Scale(doc, 10.0);
            text = doc.dump(2);
        }
        std::ofstream(to / relative, std::ios::binary) << text;
    }
}

class LongAbilities : public ::testing::Test
{
protected:
    void SetUp() override { Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root()); }
    dm::tests::TempFolder storage{"long-abilities"};
    dm::tests::TempFolder texts{"long-abilities-texts"};
};

// Effects that outlast their casters (a push held for seconds on a hero whose caster, a monster, is gone
// with its round) must not reach the caster once it is freed. Run under the address sanitizer.
TEST_F(LongAbilities, EveryPveModePlaysToItsEndWhenEveryAbilityLastsTenTimesAsLong)
{
    WriteLongAbilities(texts.Root());
    const MatchDefinition modes[] = {MatchDefinition::Breakthrough, MatchDefinition::BreakthroughTutorial,
                                     MatchDefinition::Challenge, MatchDefinition::HeroTrial,
                                     MatchDefinition::TreasureZone};
    for (const MatchDefinition mode : modes)
    {
        for (const std::uint32_t seed : {1u, 3u})
        {
            SCOPED_TRACE(std::string(GamePlay::GameWorldFactory::MatchName(mode)) + " seed " +
                         std::to_string(seed));
            LocalMatchDef def{.match = mode, .seed = seed};
            const std::filesystem::path folder = texts.Root();
            def.installers.push_back([folder](GamePlay::BattleContext& context)
                                     { GamePlay::World::InstallMatchMonsters(context, folder); });
            // Hashed every step: the hash reads every buff's caster.
            std::vector<std::uint64_t> hashes;
            const LocalMatchResult r = PlayLocal(def, &hashes, true);
            EXPECT_TRUE(r.error.empty()) << r.error;
            EXPECT_TRUE(r.ended);
        }
    }
}

}  // namespace
}  // namespace match_test
