#include "battle/ai/MonsterDropMgr.h"
#include "battle/entity/BattleContext.h"
#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"

#include "tests/battle/ai/monsters/MonsterArena.h"
#include "tests/battle/ai/scenario/BotArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace monster_test
{
namespace
{

using GamePlay::MonsterDropMgr;

// Loot 1: independent draws; 2: picks without repetition, more asked than there are; 3: weights of
// 0 only; 4: a choice of loot rows, one of which gives nothing; 5: a rare item.
const char* kLoot = R"([
  {"ID": 1, "lootType": 1, "randomType": 1, "randomTimes": 3, "randomLootIdList": null, "randomLootWeightList": null},
  {"ID": 2, "lootType": 1, "randomType": 2, "randomTimes": 5, "randomLootIdList": null, "randomLootWeightList": null},
  {"ID": 3, "lootType": 1, "randomType": 1, "randomTimes": 1, "randomLootIdList": null, "randomLootWeightList": null},
  {"ID": 4, "lootType": 2, "randomType": 2, "randomTimes": 2, "randomLootIdList": [1, 3], "randomLootWeightList": [60, 40]},
  {"ID": 5, "lootType": 1, "randomType": 1, "randomTimes": 1, "randomLootIdList": null, "randomLootWeightList": null}
])";

const char* kLootItem = R"([
  {"ID": 1, "lootId": 1, "itemId": 85, "weight": 70, "numLower": 100, "numUpper": 300, "isRare": 0, "isShow": 1},
  {"ID": 2, "lootId": 1, "itemId": 86, "weight": 30, "numLower": 5, "numUpper": 5, "isRare": 0, "isShow": 1},
  {"ID": 3, "lootId": 2, "itemId": 85, "weight": 10, "numLower": 1, "numUpper": 2, "isRare": 0, "isShow": 1},
  {"ID": 4, "lootId": 2, "itemId": 86, "weight": 20, "numLower": 1, "numUpper": 1, "isRare": 0, "isShow": 1},
  {"ID": 5, "lootId": 2, "itemId": 1001, "weight": 30, "numLower": 3, "numUpper": 4, "isRare": 0, "isShow": 1},
  {"ID": 6, "lootId": 3, "itemId": 85, "weight": 0, "numLower": 1, "numUpper": 1, "isRare": 0, "isShow": 1},
  {"ID": 7, "lootId": 5, "itemId": 86, "weight": 10, "numLower": 1, "numUpper": 1, "isRare": 1, "isShow": 1}
])";

// The published draw rule over the standard generator, written out independently.
struct Reference
{
    explicit Reference(std::uint32_t seed) : mt(seed) {}
    std::int64_t Next(std::int64_t min, std::int64_t max)
    {
        if (min > max)
        {
            std::swap(min, max);
        }
        const auto bits = static_cast<std::int64_t>(mt() >> 1);
        return max == min ? min : min + bits % (max - min);
    }
    int Weighted(const std::vector<int>& weights, int total)
    {
        std::int64_t r = Next(1, total + 1);
        for (std::size_t i = 0; i < weights.size(); ++i)
        {
            r -= weights[i];
            if (r < 1)
            {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    std::mt19937 mt;
};

std::string Text(const std::optional<std::vector<IntKeyValue>>& loot)
{
    if (!loot)
    {
        return "none";
    }
    std::string s;
    for (const auto& p : *loot)
    {
        s += std::to_string(p.key) + "x" + std::to_string(p.value) + " ";
    }
    return s;
}

class MonsterDrops : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        bot_scenario::BotArena::LoadSampleTables({{"Loot.json", kLoot}, {"LootItem.json", kLootItem}});
    }
    static void TearDownTestSuite() { bot_scenario::BotArena::LoadSampleTables(); }

    GamePlay::BattleContext battle{3};
    GamePlay::BattleContextScope bound{battle};
};

TEST_F(MonsterDrops, ItemListsFollowTheDrawRuleOfTheSeededGenerator)
{
    constexpr std::uint32_t kSeed = 20261227;
    MonsterDropMgr::Initialize(static_cast<std::int32_t>(kSeed));
    Reference ref(kSeed);

    // Loot 1: three independent picks, then the counts in pick order (86 is 5..5, still one draw).
    std::vector<int> picks;
    for (int i = 0; i < 3; ++i)
    {
        picks.push_back(ref.Weighted({70, 30}, 100));
    }
    std::string expected;
    for (const int p : picks)
    {
        expected += p == 0 ? "85x" + std::to_string(ref.Next(100, 301)) + " "
                           : "86x" + std::to_string(ref.Next(5, 6)) + " ";
    }
    EXPECT_EQ(Text(MonsterDropMgr::GetLoot(1)), expected);

    // Loot 2: a score per candidate (draw, then weight), every candidate once in score order.
    struct Scored
    {
        int item;
        std::int64_t score;
        int lower;
        int upper;
    };
    std::vector<Scored> scored{{85, 0, 1, 2}, {86, 0, 1, 1}, {1001, 0, 3, 4}};
    const int weights[] = {10, 20, 30};
    for (std::size_t i = 0; i < scored.size(); ++i)
    {
        scored[i].score = ref.Next(0, 60) + weights[i] + 1;
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const Scored& a, const Scored& b) { return a.score > b.score; });
    expected.clear();
    for (const auto& s : scored)
    {
        expected += std::to_string(s.item) + "x" + std::to_string(ref.Next(s.lower, s.upper + 1)) + " ";
    }
    EXPECT_EQ(Text(MonsterDropMgr::GetLoot(2)), expected);

    // A second run from the same seed repeats both.
    MonsterDropMgr::Initialize(static_cast<std::int32_t>(kSeed));
    const std::string again = Text(MonsterDropMgr::GetLoot(1)) + "| " + Text(MonsterDropMgr::GetLoot(2));
    MonsterDropMgr::Initialize(static_cast<std::int32_t>(kSeed));
    EXPECT_EQ(Text(MonsterDropMgr::GetLoot(1)) + "| " + Text(MonsterDropMgr::GetLoot(2)), again);
}

TEST_F(MonsterDrops, WeightsOfZeroGiveNothingAndDrawNothing)
{
    MonsterDropMgr::Initialize(5);
    EXPECT_EQ(Text(MonsterDropMgr::GetLoot(3)), "none");
    EXPECT_EQ(MonsterDropMgr::RandomWeight({0, 0}, 0), -1);
    EXPECT_TRUE(MonsterDropMgr::RandomWeightWithNoPepeat(2, 1, 0, [](std::int32_t) { return 0; }).empty());
    // The generator was not touched: the next loot is the first loot of a fresh generator.
    const std::string after = Text(MonsterDropMgr::GetLoot(1));
    MonsterDropMgr::Initialize(5);
    EXPECT_EQ(Text(MonsterDropMgr::GetLoot(1)), after);
}

TEST_F(MonsterDrops, AChoiceOfRowsGivesAListEvenWhenTheChosenRowsGiveNothing)
{
    MonsterDropMgr::Initialize(11);
    // Both rows are chosen (two picks without repetition); row 3 adds nothing, row 1 its three items.
    const auto loot = MonsterDropMgr::GetLoot(4);
    ASSERT_TRUE(loot.has_value());
    EXPECT_EQ(loot->size(), 3u);
    EXPECT_EQ(Text(MonsterDropMgr::GetLoot(99)), "none");
}

TEST_F(MonsterDrops, LootBeforeInitializeOrAfterDisposeIsNone)
{
    EXPECT_EQ(Text(MonsterDropMgr::GetLoot(1)), "none");
    MonsterDropMgr::Initialize(1);
    MonsterDropMgr::Dispose();
    EXPECT_EQ(Text(MonsterDropMgr::GetLoot(1)), "none");
}

TEST(MonsterDropBonus, TheRareBonusStaysFiniteAndBounded)
{
    struct Case
    {
        std::int32_t weight;
        std::int32_t totalRare;
        float bonus;
        std::int32_t atLeast;
        std::int32_t atMost;
    };
    const Case cases[] = {
        {10, 30, 0.0f, 10, 10},                            // no bonus
        {10, 30, -0.5f, 10, 10},                           // a negative bonus is none
        {10, 20, 0.998f, 0, MonsterDropMgr::kMaxWeight},   // divisor (about) 0
        {10, 20, 0.9981f, 0, MonsterDropMgr::kMaxWeight},  // negative divisor
        {100, 1, 0.9998f, MonsterDropMgr::kMaxWeight, MonsterDropMgr::kMaxWeight},  // a huge bonus
        {10, 0, 0.5f, 10, MonsterDropMgr::kMaxWeight},                              // no rare weight at all
    };
    for (const Case& c : cases)
    {
        const std::int32_t w = MonsterDropMgr::RareWeight(c.weight, c.totalRare, c.bonus);
        EXPECT_GE(w, c.atLeast) << c.totalRare << " " << c.bonus;
        EXPECT_LE(w, c.atMost) << c.totalRare << " " << c.bonus;
    }
    // A plain bonus follows the formula: 10 + round((10 / 30) × (0.2 × 10000 / (0.8 − 0.003))).
    EXPECT_EQ(MonsterDropMgr::RareWeight(10, 30, 0.2f), 10 + 836);
}

// The local hero's drop bonus raises a rare item's weight, and the draw covers the raised weights: the rare
// item (10 of 100 without the bonus) then comes almost every time, and never past the list's end.
TEST(MonsterDropBonus, TheDrawRangeCoversTheRaisedWeights)
{
    auto def = MonsterArena::DefaultDef();
    def.tables = {
        {"Loot.json",
         R"([{"ID": 1, "lootType": 1, "randomType": 1, "randomTimes": 1, "randomLootIdList": null, "randomLootWeightList": null}])"},
        {"LootItem.json", R"([
  {"ID": 1, "lootId": 1, "itemId": 85, "weight": 90, "numLower": 1, "numUpper": 1, "isRare": 0, "isShow": 1},
  {"ID": 2, "lootId": 1, "itemId": 86, "weight": 10, "numLower": 1, "numUpper": 1, "isRare": 1, "isShow": 1}
])"},
    };
    {
        MonsterArena arena(def);
        ASSERT_EQ(BattleManager::mPlayer(), &arena.Hero());
        struct Case
        {
            float bonus;
            int rareAtLeast;
            int rareAtMost;
        };
        for (const Case c : {Case{0.0f, 1, 25}, Case{0.5f, 190, 200}})
        {
            arena.Hero().skill_dropHighestProbability = dm::engine::fixmath::Fixed::FromFloat(c.bonus);
            MonsterDropMgr::Initialize(9);
            int rare = 0;
            for (int i = 0; i < 200; ++i)
            {
                const auto loot = MonsterDropMgr::GetLoot(1);
                ASSERT_TRUE(loot.has_value() && loot->size() == 1u) << "a pick every time";
                rare += loot->front().key == 86 ? 1 : 0;
            }
            EXPECT_GE(rare, c.rareAtLeast) << c.bonus;
            EXPECT_LE(rare, c.rareAtMost) << c.bonus;
        }
    }
    bot_scenario::BotArena::LoadSampleTables();
}

}  // namespace
}  // namespace monster_test
