#include "battle/entity/BattleConst.h"
#include "battle/match/LocalMatch.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "LocalPlay.h"

namespace match_test
{
namespace
{

using GamePlay::World::LocalMatchDef;
using GamePlay::World::LocalMatchResult;

class WindowedMatch : public ::testing::Test
{
protected:
    void SetUp() override { Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root()); }

    // A window's frames: `seconds` each, `frames` of them, then the window closes.
    static LocalMatchDef Windowed(std::vector<double> seconds)
    {
        LocalMatchDef def{.match = MatchDefinition::KingOfTheHill, .seed = 7, .bots = 2};
        def.nextFrame = [seconds = std::move(seconds), i = std::size_t{0}]() mutable -> std::optional<double>
        {
            if (i >= seconds.size())
            {
                return std::nullopt;
            }
            return seconds[i++];
        };
        return def;
    }

    dm::tests::TempFolder storage{"windowed"};
};

TEST_F(WindowedMatch, StepsAtFifteenHertzOfRealTimeAndClosingTheWindowQuitsTheMatch)
{
    // Ten seconds at 60 frames a second.
    std::vector<double> frames(600, 1.0 / 60.0);
    const LocalMatchResult r = PlayLocal(Windowed(frames));
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.left);
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.resultEvent, GamePlay::BattleConst::BATTLE_RESUTLE_PVP_QUIT_EVENT);
    EXPECT_EQ(r.rows.size(), 3u);
    // 150 steps of ten seconds, less the opening's few before the first.
    EXPECT_GE(r.steps, 100);
    EXPECT_LE(r.steps, 151);
    // The same frame times give the same battle.
    EXPECT_EQ(PlayLocal(Windowed(frames)).hash, r.hash);
}

TEST_F(WindowedMatch, AHeldWindowIsNoBattleThatStandsStill)
{
    // Frames of no time (a held battle) for longer than the opening may take, then some play.
    std::vector<double> frames(3000, 0.0);
    frames.insert(frames.end(), 60, 1.0 / 15.0);
    const LocalMatchResult r = PlayLocal(Windowed(frames));
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.left);
    EXPECT_GT(r.steps, 0);
}

}  // namespace
}  // namespace match_test
