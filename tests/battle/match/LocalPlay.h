#pragma once

#include "battle/match/LocalMatch.h"
#include "battle/match/MatchBots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "MatchFixture.h"

namespace match_test
{

/// A whole local match on the sample tables and arenas as `drakmoor battle` plays it (the bots have
/// their brains); every step's hash goes to `hashes` when given.
inline GamePlay::World::LocalMatchResult PlayLocal(GamePlay::World::LocalMatchDef def,
                                                   std::vector<std::uint64_t>* hashes = nullptr)
{
    LoadSampleTables();
    def.levelFolder = DM_CONTENT_LEVELS_DIR;
    def.installers.push_back([](GamePlay::BattleContext& context) { GamePlay::InstallMatchBots(context); });
    GamePlay::World::LocalMatch match(std::move(def));
    std::string error;
    EXPECT_TRUE(match.Prepare(error)) << error;
    return match.Run(
        [hashes](std::int32_t, std::uint64_t hash)
        {
            if (hashes != nullptr)
            {
                hashes->push_back(hash);
            }
        });
}

}  // namespace match_test
