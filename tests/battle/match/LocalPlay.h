#pragma once

#include "battle/match/LocalMatch.h"
#include "battle/scenario/MatchContent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "MatchFixture.h"

namespace match_test
{

/// A whole local match on the sample tables and arenas as `drakmoor battle` plays it (the bots have
/// their brains, a PvE mode the content's monsters unless `standIns`); every step's hash goes to
/// `hashes` when given. The caller's installers run after the bots' one, so they may replace its services.
inline GamePlay::World::LocalMatchResult PlayLocal(GamePlay::World::LocalMatchDef def,
                                                   std::vector<std::uint64_t>* hashes = nullptr,
                                                   bool standIns = false, bool loadTables = true)
{
    // Loading rebinds the process's tables: threaded callers load them once before their threads.
    if (loadTables)
    {
        LoadSampleTables();
    }
    GamePlay::Scenario::PlayOnContent(
        def, {.levels = DM_CONTENT_LEVELS_DIR, .texts = DM_CONTENT_TEXT_DIR, .monsters = !standIns});
    GamePlay::World::LocalMatch match(std::move(def));
    std::string error;
    EXPECT_TRUE(match.Prepare(error)) << error;
    if (hashes == nullptr)
    {
        // Hashing is observation only, but the command hashes between the steps only when traced.
        return match.Run(std::function<void(std::int32_t)>());
    }
    return match.Run([hashes](std::int32_t, std::uint64_t hash) { hashes->push_back(hash); });
}

/// The sample challenge level on the content, its hero standing still until the level's time runs out (a
/// defeat), kept after its end as the lobby keeps it under its result window. Loads the tables.
inline GamePlay::World::LocalMatchDef LostChallenge(std::uint32_t seed)
{
    LoadSampleTables();
    GamePlay::World::LocalMatchDef def{.match = MatchDefinition::Challenge, .seed = seed};
    GamePlay::Scenario::PlayOnContent(def, {.levels = DM_CONTENT_LEVELS_DIR, .texts = DM_CONTENT_TEXT_DIR});
    std::string error;
    def.input = GamePlay::World::ParseInputScript(R"({"frames": [{"step": 0, "move": [0, 0]}]})", error);
    EXPECT_TRUE(def.input.has_value()) << error;
    def.leaveAtEnd = false;
    return def;
}

}  // namespace match_test
