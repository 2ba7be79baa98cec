/*
 * Tests the plain records around a match: pooled player data and results, the summed counters of a
 * player, and the progress record saved on disk. The pool tests fill an object, recycle it and
 * take it out again to see which fields were emptied and which stayed. The storage tests send a
 * record through JSON and through a file in a temporary folder, including incomplete and damaged
 * input.
 */
#include "core/pools/ListPool.h"
#include "core/storage/LocalData.h"
#include "core/storage/UtilJson.h"

#include "battle/entity/BattleContext.h"
#include "battle/world/MatchLocalData.h"
#include "battle/world/MatchResult.h"
#include "battle/world/PlayerBattleRecordData.h"
#include "battle/world/PlayerStaticData.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

TEST(PlayerStaticData, CleanupEmptiesEveryFieldAndKeepsTheCollections)
{
    GamePlay::BattleContext battle;
    auto& pool = battle.Pool<PlayerStaticData>();
    auto record = pool.GetObj();
    // Too large for 32 bits, so the id has to be held at 64-bit width.
    record->PlayerID = 9'000'000'000'123;
    record->Team = 2;
    record->PlayerName = "Ann";
    record->CharacterModeID = 4;
    record->skills = {1, 2, 3};
    record->propertys = {{17, 5.5f}};
    record->equipTreasure = {{7, 2, 0}};
    const std::size_t capacity = record->skills.capacity();
    pool.Recycle(record);
    auto again = pool.GetObj();
    // Fatal, because the checks below prove something only if the pool hands back the very object
    // that was filled; a new one would be empty anyway.
    ASSERT_EQ(again, record);
    EXPECT_EQ(again->PlayerID, 0);
    EXPECT_EQ(again->Team, 0);
    EXPECT_FALSE(again->PlayerName);
    EXPECT_EQ(again->CharacterModeID, 0);
    EXPECT_TRUE(again->skills.empty());
    EXPECT_EQ(again->skills.capacity(), capacity);  // emptied, not dropped
    EXPECT_TRUE(again->propertys.empty());
    EXPECT_TRUE(again->equipTreasure.empty());
}

TEST(PlayerBattleRecordData, AddAllSumsEveryCounterAndKeepsTheRow)
{
    PlayerBattleRecordData total;
    // The row id names the record and is not a counter, so it stays 5 although the added round
    // carries 99.
    total.rowID(5);
    PlayerBattleRecordData round;
    round.rowID(99);
    round.killNumber(2);
    // 1.25 and 0.5 are exact in binary, so the float sums can be compared for equality: 1.25 twice
    // is 2.5.
    round.damage(1.25f);
    round.ultimate_damage(0.5f);
    round.score_6(3);
    total.AddAll(round);
    total.AddAll(round);
    EXPECT_EQ(total.rowID(), 5);
    EXPECT_EQ(total.killNumber(), 4);
    EXPECT_EQ(total.damage(), 2.5f);
    EXPECT_EQ(total.score_6(), 6);
    total.AddAll(total);  // onto itself: doubles
    EXPECT_EQ(total.killNumber(), 8);
    // 0.5 added twice is 1.0, and adding the total onto itself makes 2.0.
    EXPECT_EQ(total.ultimate_damage(), 2.0f);
    EXPECT_EQ(total.rowID(), 5);
    total.Cleanup();
    EXPECT_EQ(total.rowID(), 0);
    EXPECT_EQ(total.killNumber(), 0);
    EXPECT_EQ(total.damage(), 0.0f);
}

TEST(MatchResult, RecyclingGivesBackOnlyTheHeroesList)
{
    GamePlay::BattleContext battle;
    auto& pool = battle.Pool<GamePlay::MatchResult>();
    auto result = pool.GetObj();
    result->rowID = 3;
    result->score = 12;
    result->resultType = GamePlay::MatchResultType::Victory;
    result->matchScore = std::make_shared<GamePlay::MatchScore>(3);
    // The list comes from a pool of its own, so recycling the result has to let go of it.
    result->players = Framework::ListPool<GamePlay::Actor*>::Get();
    result->players->push_back(nullptr);
    pool.Recycle(result);
    auto again = pool.GetObj();
    // Only the list is dropped on recycling. Whoever takes a result from the pool must therefore
    // set the other fields, or it reads those of an earlier match.
    EXPECT_FALSE(again->players);
    EXPECT_EQ(again->score, 12);  // kept until overwritten
    EXPECT_EQ(again->resultType, GamePlay::MatchResultType::Victory);

    using GamePlay::MatchResultType;
    EXPECT_EQ(GamePlay::Negate(MatchResultType::Victory), MatchResultType::Defeated);
    EXPECT_EQ(GamePlay::Negate(MatchResultType::Defeated), MatchResultType::Victory);
    EXPECT_EQ(GamePlay::Negate(MatchResultType::Draw), MatchResultType::Draw);
    const GamePlay::MatchScore byRow(42);
    EXPECT_EQ(byRow.rowID(), 42);
    // One sum stands for five checks, which works as long as no counter starts out negative.
    EXPECT_EQ(byRow.scoreNumber() + byRow.deathNumber() + byRow.killNumber() + byRow.suicideNumber() +
                  byRow.teamKillNumber(),
              0);
}

TEST(MatchLocalData, RoundTripsAndReadsWhatOlderFilesLeaveOut)
{
    MatchLocalData record;
    record.completeCount = 4;
    record.defeatedCount = 1;
    record.triggerAutoThrow = true;
    // The map is optional, so a record without one differs from a record with an empty one; its
    // integer keys must survive the trip through JSON.
    record.chapterTriggerAutoThrow = std::map<std::int32_t, bool>{{3, true}, {7, false}};
    const MatchLocalData back = Util::ParseJson<MatchLocalData>(Util::ToJson(record));
    EXPECT_EQ(back.completeCount, 4);
    EXPECT_EQ(back.defeatedCount, 1);
    EXPECT_TRUE(back.triggerAutoThrow);
    ASSERT_TRUE(back.chapterTriggerAutoThrow);
    EXPECT_EQ(back.chapterTriggerAutoThrow->at(3), true);
    EXPECT_EQ(back.chapterTriggerAutoThrow->size(), 2u);

    // A key that is absent leaves its field at the default, whereas a value of the wrong type, as
    // in the last check, throws.
    const MatchLocalData partial = Util::ParseJson<MatchLocalData>(R"({"completeCount":2})");
    EXPECT_EQ(partial.completeCount, 2);
    EXPECT_FALSE(partial.chapterTriggerAutoThrow);
    EXPECT_THROW(Util::ParseJson<MatchLocalData>(R"({"completeCount":"many"})"), std::exception);
}

TEST(MatchLocalData, IsStoredAsTheLocalTableMatchrecordAndABadFileGivesAFreshRecord)
{
    dm::tests::TempFolder dir("matchrecord");
    // The path is set through a static call and has to come before the first Load, so that reading
    // and writing happen in the temporary folder.
    Quillmere::Core::LocalData::SetPersistentDataPath(dir.Root());
    EXPECT_EQ(MatchLocalData::Load().completeCount, 0);  // nothing stored yet
    MatchLocalData record;
    record.completeCount = 11;
    ASSERT_TRUE(MatchLocalData::Save(record));
    EXPECT_TRUE(std::filesystem::exists(dir.Root() / "storage" / "matchrecord.txt"));
    EXPECT_EQ(MatchLocalData::Load().completeCount, 11);
    {
        // The inner scope closes the stream, so the broken text is on disk before Load reads it;
        // trunc discards the valid record first.
        std::ofstream corrupt(dir.Root() / "storage" / "matchrecord.txt", std::ios::trunc);
        corrupt << "{\"completeCount\": [";
    }
    dm::tests::LogCapture log;
    log.SilenceAll();
    // The file held 11 before, so 0 shows that Load neither throws on broken JSON nor returns the
    // earlier record.
    EXPECT_EQ(MatchLocalData::Load().completeCount, 0);
}

}  // namespace
