#include "battle/combat/powerups/AbilityRandomMgr.h"

#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <set>

#include "PowerupFixture.h"

using namespace combat_test;
using namespace dm::engine::physics;

namespace
{

using namespace powerup_test;
using GamePlay::AbilityRandomMgr;

constexpr std::int32_t kCore = 1;
constexpr std::int32_t kSecondary = 2;
constexpr std::int32_t kAttributes = 3;

struct Offers : ::testing::Test
{
    void SetUp() override
    {
        std::vector<Series> series = {
            {.id = 1, .levels = {101}, .type = "MoveFaster", .buildID = {7}, .buildType = {kSecondary}},
            {.id = 2, .levels = {201}, .type = "MoveFaster", .buildID = {7}, .buildType = {kCore}},
            {.id = 3, .levels = {301}, .type = "MoveFaster", .labels = {"ice"}},
            {.id = 4, .levels = {401}, .type = "MoveFaster", .buildID = {8}, .buildType = {kAttributes}},
            {.id = 5, .levels = {501}, .type = "MoveFaster", .enable = false},
            {.id = 6, .levels = {601}, .type = "MoveFaster", .exclusion = {4}},
        };
        std::vector<Level> levels;
        for (std::int32_t id = 7; id <= 16; ++id)
        {
            series.push_back({.id = id, .levels = {id * 100 + 1}, .type = "MoveFaster"});
        }
        for (const Series& s : series)
        {
            levels.push_back({.id = s.levels[0]});
        }
        LoadSkillTables(series, levels);
    }
    std::vector<const SkillSeriesCfg*> Rows(std::initializer_list<std::int32_t> ids)
    {
        std::vector<const SkillSeriesCfg*> rows;
        for (const std::int32_t id : ids)
        {
            rows.push_back(CfgMgr::GetSkillSeriesCfg(id));
        }
        return rows;
    }
    static void ExpectWellFormed(const RandomPowerupResult& r, std::size_t size)
    {
        EXPECT_EQ(r.resultIndexs.size(), size);
        EXPECT_EQ(std::set<std::int32_t>(r.resultIndexs.begin(), r.resultIndexs.end()).size(), size);
    }
};

TEST_F(Offers, AdmissionLeavesOutTopLevelBarredAndDisabledSeries)
{
    PowerupArena arena;
    Hero& hero = arena.AddHero();
    PowerupArena::Skills(hero).AddSkill(1);  // a series of one level: at its top
    PowerupArena::Skills(hero).AddSkill(4);
    for (const auto& [id, admitted] :
         std::vector<std::pair<std::int32_t, bool>>{{1, false}, {2, true}, {5, false}, {6, false}, {9, true}})
    {
        EXPECT_EQ(AbilityRandomMgr::AppendPowerup(hero, CfgMgr::GetSkillSeriesCfg(id)), admitted) << id;
    }
    EXPECT_FALSE(AbilityRandomMgr::AppendPowerup(hero, nullptr));
}

TEST_F(Offers, PlainDrawsAreDistinctDeterministicAndNeverMoreThanTheCandidates)
{
    std::vector<std::vector<std::int32_t>> runs;
    for (int run = 0; run < 2; ++run)
    {
        PowerupArena arena(99);
        Hero& hero = arena.AddHero();
        const RandomPowerupResult two = AbilityRandomMgr::RandomPowerups(hero, Rows({9, 10}), 3);
        ExpectWellFormed(two, 2);
        EXPECT_EQ(two.recommendType, 0);
        const RandomPowerupResult three =
            AbilityRandomMgr::RandomPowerups(hero, Rows({9, 10, 11, 12, 13, 14}), 3);
        ExpectWellFormed(three, 3);
        EXPECT_EQ(three.recommendType, 0);
        runs.push_back(three.resultIndexs);
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Another seed, another sequence of offers.
    PowerupArena other(100);
    Hero& hero = other.AddHero();
    bool differs = false;
    for (int i = 0; i < 8 && !differs; ++i)
    {
        differs =
            AbilityRandomMgr::RandomPowerups(hero, Rows({9, 10, 11, 12, 13, 14}), 3).resultIndexs != runs[0];
    }
    EXPECT_TRUE(differs);
    EXPECT_TRUE(AbilityRandomMgr::RandomPowerups(hero, {}, 3).resultIndexs.empty());
}

TEST_F(Offers, ABuildWithoutACoreSkillSteersItsCoreSeriesIn)
{
    for (std::uint32_t seed = 1; seed <= 12; ++seed)
    {
        PowerupArena arena(seed);
        Hero& hero = arena.AddHero();
        PowerupArena::Skills(hero).AddSkill(1);  // build 7, secondary
        // Candidate 5 is the build's core series.
        const RandomPowerupResult r =
            AbilityRandomMgr::RandomPowerups(hero, Rows({9, 10, 11, 12, 13, 2, 14, 15}), 3);
        ExpectWellFormed(r, 3);
        EXPECT_EQ(r.recommendType, 2);
        EXPECT_EQ(r.recommendIndex, 5);
        EXPECT_NE(std::find(r.resultIndexs.begin(), r.resultIndexs.end(), 5), r.resultIndexs.end());
    }
}

// A level-up's offer works in lists kept between offers: once they have grown, an offer into a kept
// result (label-steered or build-steered) allocates nothing.
TEST_F(Offers, AnOfferIntoAKeptResultAllocatesNothingOnceWarm)
{
    CharacterCfg character;
    character.randomPowerupLabel = std::vector<std::string>{"ice"};
    const auto steered = Rows({9, 10, 11, 12, 13, 2, 14, 15});
    const auto labelled = Rows({9, 10, 11, 3, 12, 13});
    PowerupArena arena(5);
    Hero& hero = arena.AddHero();
    hero.character = &character;
    RandomPowerupResult kept;
    AbilityRandomMgr::RandomPowerups(hero, labelled, 3, kept);
    PowerupArena::Skills(hero).AddSkill(1);  // build 7, secondary
    AbilityRandomMgr::RandomPowerups(hero, steered, 3, kept);
    for (int i = 0; i < 4; ++i)
    {
        const std::int64_t before = dm::tests::AllocationCount();
        AbilityRandomMgr::RandomPowerups(hero, steered, 3, kept);
        EXPECT_EQ(dm::tests::AllocationCount() - before, 0) << i;
        ExpectWellFormed(kept, 3);
        EXPECT_EQ(kept.recommendType, 2);
        EXPECT_EQ(kept.recommendIndex, 5);
    }
    hero.character = nullptr;
}

TEST_F(Offers, ASeriesSharingTheCharactersLabelIsRecommended)
{
    CharacterCfg character;
    character.randomPowerupLabel = std::vector<std::string>{"fire", "ice"};
    for (std::uint32_t seed = 1; seed <= 12; ++seed)
    {
        PowerupArena arena(seed);
        Hero& hero = arena.AddHero();
        hero.character = &character;
        const RandomPowerupResult r = AbilityRandomMgr::RandomPowerups(hero, Rows({9, 10, 11, 3, 12, 13}), 2);
        ExpectWellFormed(r, 2);
        EXPECT_EQ(r.recommendType, 1);
        EXPECT_EQ(r.recommendIndex, 3);
        EXPECT_NE(std::find(r.resultIndexs.begin(), r.resultIndexs.end(), 3), r.resultIndexs.end());
        hero.character = nullptr;
    }
}

}  // namespace
