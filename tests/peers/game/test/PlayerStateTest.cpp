/*
 * Writes a set of player values through one store object and reads them back through a new one on
 * the same file, to show that the last write is what lasts. A table pairs a writer with a reader
 * for each value, and one loop runs them all against a single role made at the start. A value is
 * added to the test by adding a row to that table.
 */
#include "tests/peers/game/GameData.h"
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/PlayerState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>

namespace dm::tests::peers::game
{
namespace
{

// A value the lobby's roads raise and lower, written through the player state and read back.
struct StoredValue
{
    const char* name;
    // Returns nothing, which gtest needs for the ASSERT_TRUE inside some of the writers. A failed
    // one leaves just that writer, and the test goes on to the read.
    std::function<void(PlayerState&, std::int64_t role, std::int32_t value)> write;
    std::function<std::int64_t(const PlayerState&, std::int64_t role)> read;
};

// The peer's store stands in for the real server's in every lobby test, so each value must keep its
// last write across a restart, whether the write raised it or lowered it.
TEST(PlayerState, EachValueKeepsItsLastWriteAcrossARestart)
{
    dm::tests::TempFolder folder("dm-player-state");
    const GameData data(DM_PEER_TABLES_DIR, DM_PEER_SEED_FILE);
    // The item is looked up in the tables by type so that the test does not depend on an id; 0
    // means that there is none.
    const std::int32_t piece = data.FirstItemOfType(14);
    ASSERT_NE(piece, 0);
    // Change takes a difference, so the writers for gold and the item subtract the present count:
    // going from 5 to 3 passes -2. The two chapter rows use different second arguments, 1 and 2,
    // to keep their records apart.
    const StoredValue values[] = {
        {"challenge stars",
         [](PlayerState& s, std::int64_t r, std::int32_t v) { s.SetChallengeStars(r, 1, v); },
         [](const PlayerState& s, std::int64_t r) { return s.ChallengeStars(r, 1); }},
        {"chapter reached",
         [](PlayerState& s, std::int64_t r, std::int32_t v) { s.SetChapter(r, 1, v, v + 10); },
         [](const PlayerState& s, std::int64_t r) { return s.Chapter(r, 1).first; }},
        {"level reached", [](PlayerState& s, std::int64_t r, std::int32_t v) { s.SetChapter(r, 2, 1, v); },
         [](const PlayerState& s, std::int64_t r) { return s.Chapter(r, 2).second; }},
        {"hero trial status",
         [](PlayerState& s, std::int64_t r, std::int32_t v) { s.SetTrialStatus(r, 1001, v); },
         [](const PlayerState& s, std::int64_t r) { return s.TrialStatus(r, 1001); }},
        {"gold",
         [](PlayerState& s, std::int64_t r, std::int32_t v)
         { ASSERT_TRUE(s.Change(r, GameData::kGoldItem, v - s.ItemCount(r, GameData::kGoldItem))); },
         [](const PlayerState& s, std::int64_t r) { return s.ItemCount(r, GameData::kGoldItem); }},
        {"an item's count",
         [piece](PlayerState& s, std::int64_t r, std::int32_t v)
         { ASSERT_TRUE(s.Change(r, piece, v - s.ItemCount(r, piece))); },
         [piece](const PlayerState& s, std::int64_t r) { return s.ItemCount(r, piece); }},
        {"a commodity bought",
         [](PlayerState& s, std::int64_t r, std::int32_t v) { s.SetBought(r, 7, 1, v); },
         [](const PlayerState& s, std::int64_t r) { return s.Bought(r, 7); }},
        {"gold bought for diamonds today",
         [](PlayerState& s, std::int64_t r, std::int32_t v) { s.SetGoldTimes(r, 20000, 1, v); },
         [](const PlayerState& s, std::int64_t r) { return s.GoldTimes(r, 20000).second; }},
        {"a hero's level",
         [](PlayerState& s, std::int64_t r, std::int32_t v)
         {
             // Runs on each of the four writes, so the hero is mostly owned already. The test
             // counts on a repeated AddHero being harmless and on HeroOfModel then finding the
             // hero.
             s.AddHero(r, 1003);
             s.SetHeroLevel(s.HeroOfModel(r, 1003)->heroId, v);
         },
         [](const PlayerState& s, std::int64_t r) { return s.HeroOfModel(r, 1003)->level; }},
    };
    std::int64_t role = 0;
    {
        // The block closes this store before the loop opens the file again; role carries the new
        // id out of it.
        GameStore store(folder / "players.db");
        store.Transact(
            [&](sqlite3* db)
            {
                PlayerState state(db, data);
                bool created = false;
                role = state.LogIn(1, "device-1", 0, created).roleId;
                return created;
            });
    }
    ASSERT_NE(role, 0);
    for (const StoredValue& value : values)
    {
        SCOPED_TRACE(value.name);
        // Raised, then lowered: each time a new store reads what the last one wrote.
        for (const auto& writes : {std::pair{2, 5}, std::pair{5, 3}})
        {
            // Named copies: clang 14 takes no structured binding into a lambda.
            const int first = writes.first;
            const int second = writes.second;
            {
                // The inner block ends the writing store, so the read below has to come from the
                // file and not from anything the writer held in memory.
                GameStore store(folder / "players.db");
                store.Transact(
                    [&](sqlite3* db)
                    {
                        PlayerState state(db, data);
                        value.write(state, role, first);
                        value.write(state, role, second);
                        return true;
                    });
            }
            GameStore store(folder / "players.db");
            // No write uses -1, so a read that did not happen shows up as a mismatch.
            std::int64_t read = -1;
            store.Read([&](sqlite3* db) { read = value.read(PlayerState(db, data), role); });
            EXPECT_EQ(read, second) << "after writing " << first << " then " << second;
        }
    }
}

}  // namespace
}  // namespace dm::tests::peers::game
