/*
 * Plays two seeded matches undrawn, then plays both again with drawing on separate threads and
 * expects the same hashes, so neither drawing nor the neighbouring match may alter the simulation.
 */
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <future>

#include "DrawnPlay.h"

namespace battle_view_test
{
namespace
{

// Each battle's views, scene, camera and pools are its own; only the art is shared, read-only.
TEST_F(DrawnMatch, TwoBattlesDrawnOnTwoThreadsShareNothingButTheArt)
{
    const auto play = [](std::uint32_t seed)
    {
        return PlayDrawn({.match = MatchDefinition::KingOfTheHill, .seed = seed, .maxSteps = 240}, 40,
                         nullptr, false)
            .hash;
    };
    // Tables and art are loaded before either thread starts, because play passes false for
    // loadTables.
    match_test::LoadSampleTables();
    (void)SampleArt();
    const std::uint64_t alone7 =
        match_test::PlayLocal({.match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = 240}).hash;
    const std::uint64_t alone8 =
        match_test::PlayLocal({.match = MatchDefinition::KingOfTheHill, .seed = 8, .maxSteps = 240}).hash;
    // The async policy forces real threads; a deferred call would run inside get.
    auto a = std::async(std::launch::async, play, 7u);
    auto b = std::async(std::launch::async, play, 8u);
    EXPECT_EQ(a.get(), alone7);
    EXPECT_EQ(b.get(), alone8);
}

}  // namespace
}  // namespace battle_view_test
