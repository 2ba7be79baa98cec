/*
 * Checks how battle events are built: texts turned into typed values, the shared facts added to an
 * action, and the lists for choices and rewards. The pure helpers are called directly, while the
 * Track calls go through a recording sink set as the global one for the length of a test.
 */
#include "platform/analytics/LogBattleEvent.h"

#include "tests/support/RecordingAnalytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmere::Core
{
namespace
{

using Quillmere::Platform::AnalyticsSink;
using Quillmere::Platform::RecordingAnalytics;

// Only the tests that send events need this fixture; the others call static helpers and use no
// sink.
class LogBattleEventTest : public ::testing::Test
{
protected:
    void SetUp() override { AnalyticsSink::Use(&sink); }
    void TearDown() override { AnalyticsSink::Use(nullptr); }
    RecordingAnalytics sink;
};

// The key decides which kind is tried, and text that does not fit stays as it is: hit_id "-7"
// becomes a number, but "4x" stays text. Positions take two or three numbers, with or without
// brackets; four numbers or an empty text are kept unchanged.
TEST(LogBattleEventValue, GivesEachBattleKeyItsKindAndKeepsUnreadableTextAsText)
{
    const struct
    {
        const char* key;
        const char* text;
        TrackProperties value;
    } cases[] = {
        {"disc_owner_character_unique_id", "42", 42},
        {"hit_id", "-7", -7},
        {"hit_id", "4x", "4x"},
        {"damage", "12.5", 12.5},
        {"damage", "nan", "nan"},
        {"is_collide", "True", true},
        {"is_collide", "False", false},
        {"is_collide", "maybe", "maybe"},
        {"player_end_pos", "(1.5, -2, 0)", TrackProperties::array({1.5, -2.0, 0.0})},
        {"trigger_skill_pos", "3.25,4", TrackProperties::array({3.25, 4.0})},
        {"collide_displace", "(0.5, 1)", TrackProperties::array({0.5, 1.0})},
        {"drop_pos", "(1, 2, 3, 4)", "(1, 2, 3, 4)"},
        {"drop_pos", "", ""},
        {"collide_type", "SCENE_OBJ", "SCENE_OBJ"},
        {"skill_damage_character_list", " id:12.  id:4. ", " id:12.  id:4. "},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(LogBattleEvent::Value(c.key, c.text), c.value) << c.key << " = " << c.text;
    }
}

// The event joins three sources: the action's own properties, the facts of the moment, and the
// match context, whose keys end up at the top level beside the others.
TEST_F(LogBattleEventTest, APlayerActionCarriesTheRoundTimePositionPowerAndMatchContext)
{
    BattleEventFacts facts;
    // The numbers used here have exact binary forms, so they stay equal after going from float to
    // double.
    facts.playSeconds = 12.5f;
    facts.position = {1.0f, 2.0f, 0.0f};
    facts.powerInfo = {{"attack", 30.0f}};
    facts.context = {{"room_id", "r7"}, {"game_type", "pvp"}, {"game_mode_id", 3}};
    TrackProperties props = {{"throw_manner", "MANUAL_AIM"}};
    LogBattleEvent::TrackPlayerAction("throw", props, facts);

    const auto events = sink.Named("battle_player_action");
    ASSERT_EQ(events.size(), 1u);
    const TrackProperties& p = events[0]["properties"];
    EXPECT_EQ(p["player_action"], "throw");
    EXPECT_EQ(p["throw_manner"], "MANUAL_AIM");
    EXPECT_EQ(p["battle_play_seconds"], 12.5);
    EXPECT_EQ(p["player_position"], TrackProperties::array({1.0, 2.0, 0.0}));
    EXPECT_EQ(p["power_info"]["attack"], 30.0);
    EXPECT_EQ(p["room_id"], "r7");
    EXPECT_EQ(p["game_mode_id"], 3);
}

// Result -1 marks every option and -2 none; otherwise the result is the index of the one chosen,
// so 1 of 3 gives 0, 1, 0. With no options the list is empty.
TEST(LogBattleEventSelectedInfo, MarksTakeAllRefuseAndOneAnswer)
{
    const auto selected = [](std::int32_t count, std::int32_t result)
    {
        std::vector<int> marks;
        for (const auto& option : LogBattleEvent::SelectedInfo(count, result))
        {
            // Ids must count up from 0 in list order; the number of marks so far is the expected
            // id.
            EXPECT_EQ(option["select_id"].get<int>(), static_cast<int>(marks.size()));
            marks.push_back(option["selected"].get<int>());
        }
        return marks;
    };
    EXPECT_EQ(selected(3, -1), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(selected(3, -2), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(selected(3, 1), (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(selected(0, 0).empty());
}

// The results are indexes into the entries, and the output follows their order: 2, 0, 1 give skill
// 205, skill 101, then 30 of item 7. Indexes 9 and -1 lie outside the three entries and are
// skipped.
TEST(LogBattleEventRewardInfo, ListsTheResultsInTheirOrderSkillsByIdItemsWithTheirCount)
{
    // An entry holds id, type and count. The last argument of the call, 5, is the type listed as a
    // skill, without a count.
    const std::vector<TurntableEntry> entries = {{101, 5, 1}, {7, 2, 30}, {205, 5, 1}};
    const auto rewards = LogBattleEvent::RewardInfo(entries, {2, 0, 1, 9, -1}, 5);
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0], (TrackProperties{{"skill_id", 205}}));
    EXPECT_EQ(rewards[1], (TrackProperties{{"skill_id", 101}}));
    EXPECT_EQ(rewards[2], (TrackProperties{{"item_id", 7}, {"item_num", 30}}));
}

// A performance sample carries the room id but neither an action nor the game type, and must not
// be counted as a player action.
TEST_F(LogBattleEventTest, PerformanceHasNoActionAndNoMatchContext)
{
    LogBattleEvent::TrackPerformance(58, "r7", 2048, "software");
    const auto events = sink.Named("app_performance");
    ASSERT_EQ(events.size(), 1u);
    const TrackProperties& p = events[0]["properties"];
    EXPECT_EQ(p["fps"], 58);
    EXPECT_EQ(p["room_id"], "r7");
    EXPECT_EQ(p["system_memory_size"], 2048);
    EXPECT_FALSE(p.contains("player_action"));
    EXPECT_FALSE(p.contains("game_type"));
    EXPECT_TRUE(sink.Named("battle_player_action").empty());
}

}  // namespace
}  // namespace Quillmere::Core
