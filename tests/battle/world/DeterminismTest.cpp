/*
 * Steps a probe battle from a small definition and compares the hashes it returns, one for each
 * step. The tests ask that equal definitions give equal hashes, that a stored value still comes
 * out, and that two battles on two threads do not disturb each other. The battle's tables are
 * loaded once for the suite, before the first run.
 */
#include "tests/battle/world/scenario/ProbeBattle.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{

using battle_world_scenario::ProbeBattle;
using battle_world_scenario::ProbeBattleDef;

// The golden hash belongs to exactly this number of steps, so changing it changes that value as
// well.
constexpr int kSteps = 300;

class Determinism : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ProbeBattle::LoadTables(); }
};

TEST_F(Determinism, TwoRunsOfOneBattleGiveTheSameHashAtEveryStep)
{
    const std::vector<std::uint64_t> first = ProbeBattle::Run({.seed = 41}, kSteps);
    const std::vector<std::uint64_t> second = ProbeBattle::Run({.seed = 41}, kSteps);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(kSteps));
    // Comparing step by step with a fatal check names the first step at which the runs part, which
    // a comparison of the last hash could not tell.
    for (int i = 0; i < kSteps; ++i)
    {
        ASSERT_EQ(first[static_cast<std::size_t>(i)], second[static_cast<std::size_t>(i)]) << "step " << i;
    }
    // The hash follows the battle: every step moves it, and another seed gives another battle.
    for (int i = 1; i < kSteps; ++i)
    {
        ASSERT_NE(first[static_cast<std::size_t>(i)], first[static_cast<std::size_t>(i - 1)]) << "step " << i;
    }
    EXPECT_NE(ProbeBattle::Run({.seed = 42}, kSteps).back(), first.back());
}

// The probe battle's hash after 300 steps, the same in every build type. A change that moves it says
// why in its commit.
TEST_F(Determinism, TheProbeBattleKeepsItsGoldenHash)
{
    const std::vector<std::uint64_t> hashes = ProbeBattle::Run({.seed = 41}, kSteps);
    // Recorded before the check, so the test report carries the value even when the comparison
    // fails.
    RecordProperty("hash", std::to_string(hashes.back()));
    EXPECT_EQ(hashes.back(), 2962808437517813153u);
}

TEST_F(Determinism, TwoBattlesOnTwoThreadsEachGiveWhatTheyGiveAlone)
{
    const ProbeBattleDef solo{.seed = 7, .heroes = 6, .discs = 20, .teams = false};
    const ProbeBattleDef teams{.seed = 9, .heroes = 4, .discs = 8, .teams = true};
    const std::vector<std::uint64_t> soloAlone = ProbeBattle::Run(solo, kSteps);
    const std::vector<std::uint64_t> teamsAlone = ProbeBattle::Run(teams, kSteps);
    std::vector<std::uint64_t> soloThreaded;
    std::vector<std::uint64_t> teamsThreaded;
    // Each thread writes only its own vector, and both are read after the joins, so no lock is
    // needed.
    std::thread a([&] { soloThreaded = ProbeBattle::Run(solo, kSteps); });
    std::thread b([&] { teamsThreaded = ProbeBattle::Run(teams, kSteps); });
    a.join();
    b.join();
    EXPECT_EQ(soloThreaded, soloAlone);
    EXPECT_EQ(teamsThreaded, teamsAlone);
    EXPECT_NE(soloAlone.back(), teamsAlone.back());
}

}  // namespace
