/*
 * Plays pairs of whole matches, first one after the other and then at the same time on two
 * threads, and compares final hashes and step counts. The runs made alone supply the expected
 * values, so no fixed hashes are kept here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "LocalPlay.h"
#include "MatchFixture.h"

namespace match_test
{
namespace
{

using GamePlay::World::LocalMatchDef;
using GamePlay::World::LocalMatchResult;

struct ThreadedPair
{
    const char* name;
    LocalMatchDef a;
    LocalMatchDef b;
};

class MatchThreads : public ::testing::Test
{
protected:
    void SetUp() override { Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root()); }
    dm::tests::TempFolder storage{"match-threads"};
};

// Two whole headless matches at once, each on its own thread: each must end on the hash it gives
// alone, so nothing of one battle leaks into the other through process-wide state.
TEST_F(MatchThreads, TwoWholeMatchesOnTwoThreadsEachEndOnTheHashTheyGiveAlone)
{
    // One pair shares a mode and differs by seed, the other mixes modes, so state tied to either
    // would be noticed.
    const ThreadedPair pairs[] = {
        {"two bot matches of one mode",
         {.match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = 600},
         {.match = MatchDefinition::KingOfTheHill, .seed = 8, .maxSteps = 600}},
        {"a team match beside a monster match",
         {.match = MatchDefinition::LootExp, .team = true, .seed = 3, .bots = 3},
         {.match = MatchDefinition::Challenge, .seed = 3, .maxSteps = 600}},
    };
    for (const ThreadedPair& p : pairs)
    {
        SCOPED_TRACE(p.name);
        const LocalMatchResult aloneA = PlayLocal(p.a);
        const LocalMatchResult aloneB = PlayLocal(p.b);
        ASSERT_TRUE(aloneA.error.empty()) << aloneA.error;
        ASSERT_TRUE(aloneB.error.empty()) << aloneB.error;
        // With equal hashes, a threaded run that took on the other's state could not be told
        // apart.
        ASSERT_NE(aloneA.hash, aloneB.hash);

        LocalMatchResult threadedA;
        LocalMatchResult threadedB;
        // Each thread writes only its own result, and both are joined before either is read.
        std::thread a([&] { threadedA = PlayLocal(p.a, nullptr, false, false); });
        std::thread b([&] { threadedB = PlayLocal(p.b, nullptr, false, false); });
        a.join();
        b.join();
        EXPECT_EQ(threadedA.hash, aloneA.hash) << std::hex << threadedA.hash;
        EXPECT_EQ(threadedA.steps, aloneA.steps);
        EXPECT_EQ(threadedB.hash, aloneB.hash) << std::hex << threadedB.hash;
        EXPECT_EQ(threadedB.steps, aloneB.steps);
    }
}

}  // namespace
}  // namespace match_test
