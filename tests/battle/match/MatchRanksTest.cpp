#include "battle/entity/Actor.h"
#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/GameWorldFactory.h"
#include "battle/match/LocalMatch.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LocalPlay.h"
#include "MatchFixture.h"

namespace match_test
{
namespace
{

using GamePlay::World::LocalMatch;
using GamePlay::World::LocalMatchResult;
using GamePlay::World::LocalMatchRow;

// Positions of the PvP result array the lobby reads.
constexpr std::size_t kResultType = 1;
constexpr std::size_t kRanking = 6;
// A round ended by its rules, not by its time, ends within this many steps of the deciding death (the
// slow round end and its transition).
constexpr std::int32_t kEndAfterDeath = 60;

struct Death
{
    std::int32_t frame;
    std::int64_t guid;
};

struct PlayedRun
{
    LocalMatchResult result;
    std::vector<Death> deaths;
};

PlayedRun Play(MatchDefinition match, bool team, std::uint32_t seed, std::int32_t bots)
{
    auto deaths = std::make_shared<std::vector<Death>>();
    GamePlay::World::LocalMatchDef def{.match = match, .team = team, .seed = seed, .bots = bots};
    def.installers.push_back(
        [deaths](GamePlay::BattleContext&)
        {
            GamePlay::BattleBus::Current().Register<GamePlay::Actor*>(
                GamePlay::BattleConst::PLAYER_DEATH,
                [deaths](GamePlay::Actor* dead)
                {
                    const auto* world = BattleManager::world();
                    deaths->push_back({world != nullptr ? world->frame() : -1, dead->guid});
                });
        });
    PlayedRun run{PlayLocal(def), {}};
    run.deaths = *deaths;
    return run;
}

std::int64_t SideOf(const LocalMatchRow& r, bool team)
{
    return team ? std::int64_t{r.team} : r.guid;
}

class MatchRanks : public ::testing::Test
{
protected:
    void SetUp() override { Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root()); }
    dm::tests::TempFolder storage{"ranks"};
};

// Each mode ranks its sides (a hero alone, or a team) the way its result event reports the local one:
// team-mates share their side's place, the local row's place is the event's ranking, and the event's
// result follows from the places.
TEST_F(MatchRanks, EverySideIsRankedAsTheResultEventReportsTheLocalOne)
{
    const struct
    {
        MatchDefinition match;
        bool team;
        std::uint32_t seed;
        std::int32_t bots;
    } cases[] = {
        {MatchDefinition::KingOfTheHill, false, 1, 5}, {MatchDefinition::KingOfTheHill, false, 3, 5},
        {MatchDefinition::KingOfTheHill, false, 7, 5}, {MatchDefinition::KingOfTheHill, true, 1, 3},
        {MatchDefinition::KingOfTheHill, true, 4, 3},  {MatchDefinition::KingOfTheHill, true, 7, 5},
        {MatchDefinition::LootExp, false, 1, 5},       {MatchDefinition::LootExp, true, 2, 5},
        {MatchDefinition::LootExp, true, 3, 5},        {MatchDefinition::Tutorial, true, 3, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(GamePlay::GameWorldFactory::MatchName(c.match)) + (c.team ? " team" : "") +
                     " seed " + std::to_string(c.seed));
        const PlayedRun run = Play(c.match, c.team, c.seed, c.bots);
        const LocalMatchResult& r = run.result;
        ASSERT_TRUE(r.error.empty()) << r.error;
        ASSERT_TRUE(r.ended);
        ASSERT_EQ(r.rows.size(), static_cast<std::size_t>(c.bots) + 1);
        ASSERT_GT(r.resultArray.size(), kRanking);
        const bool team = c.team || c.match == MatchDefinition::Tutorial;
        std::map<std::int64_t, std::int32_t> sides;
        const LocalMatchRow* local = nullptr;
        for (const LocalMatchRow& row : r.rows)
        {
            EXPECT_GE(row.rank, 1) << row.name;
            const auto [it, first] = sides.emplace(SideOf(row, team), row.rank);
            EXPECT_EQ(it->second, row.rank) << row.name << " shares its side's place";
            local = row.guid == LocalMatch::kLocalGuid ? &row : local;
        }
        ASSERT_NE(local, nullptr);
        std::int32_t firsts = 0;
        for (const auto& [side, rank] : sides)
        {
            firsts += rank == 1 ? 1 : 0;
        }
        EXPECT_EQ(r.resultArray[kRanking], local->rank);
        const std::int32_t expected = firsts > 1 ? 0 : local->rank == 1 ? 1 : -1;
        EXPECT_EQ(r.resultArray[kResultType], expected) << "local place " << local->rank;
        if (c.match == MatchDefinition::KingOfTheHill)
        {
            std::set<std::int64_t> dead;
            for (const Death& d : run.deaths)
            {
                // In teams a team-mate may revive a fallen hero, who can then fall again.
                if (!team)
                {
                    EXPECT_TRUE(dead.insert(d.guid).second) << "hero " << d.guid << " died twice";
                }
            }
            // Ended before its time: one side stands, and the death that left it alone ended the round.
            if (r.steps < 15 * 180 && !run.deaths.empty())
            {
                EXPECT_EQ(firsts, 1);
                EXPECT_LE(r.steps - run.deaths.back().frame, kEndAfterDeath);
            }
        }
    }
}

}  // namespace
}  // namespace match_test
