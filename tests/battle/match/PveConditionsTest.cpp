#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/match/PveConditions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MatchFixture.h"

namespace match_test
{
namespace
{

using MapConfig::ConditionGroup;

// The sample StageConditon rows: 1 clears wave 1, 2 clears every wave, 3 holds at once (type None),
// 4 clears wave 0.
class PveConditions : public ::testing::Test
{
protected:
    void SetUp() override { LoadSampleTables(); }

    GamePlay::BattleContext battle{5};
    GamePlay::BattleContextScope bound{battle};
};

TEST_F(PveConditions, TextsParseIntoAlternativesOfTermsAndBadTermsSpoilTheirAlternative)
{
    const struct
    {
        const char* text;
        bool sound;  // CheckText finds no problem
        std::size_t alternatives;
        bool holdsAtOnce;  // with no monster and no map event yet
    } cases[] = {
        {"3", true, 1, true},
        {" 3 ", true, 1, true},
        {"3 & 3", true, 1, true},
        {"1", true, 1, false},
        {"1 & 3", true, 1, false},
        {"1 | 3", true, 2, true},
        {"%event_2", true, 1, false},
        {"2 & %event_1 | 4", true, 2, false},
        // Typos: each spoils its alternative, which then never holds (it used to open the door at once).
        {"abc", false, 1, false},
        {"%event_x", false, 1, false},
        {"%event", false, 1, false},
        {"3 & abc", false, 1, false},
        {"1|", false, 2, false},
        {"|3", false, 2, true},
        {"3 && 3", false, 1, false},
        {"99", false, 1, false},
        {"1.5", false, 1, false},
        // A sound alternative still holds beside a spoiled one.
        {"abc | 3", false, 2, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(!ConditionGroup::CheckText(c.text).has_value(), c.sound);
        ConditionGroup group;
        int heard = 0;
        group.Init(c.text, [&heard] { ++heard; });
        EXPECT_EQ(group.relations.size(), c.alternatives);
        EXPECT_EQ(group.Success(), c.holdsAtOnce);
        group.Dispose();
    }
}

TEST_F(PveConditions, AProblemNamesTheTermAndWhy)
{
    const struct
    {
        const char* text;
        const char* says;
    } cases[] = {
        {"1 & abc", "\"abc\" is neither a record id"},
        {"%event_x", "names no map event"},
        {"42", "names no row of the table \"StageConditon\""},
        {"3|", "\"\" is empty"},
    };
    for (const auto& c : cases)
    {
        const auto problem = ConditionGroup::CheckText(c.text);
        ASSERT_TRUE(problem.has_value()) << c.text;
        EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
    }
    EXPECT_FALSE(ConditionGroup::CheckText("").has_value());
}

TEST_F(PveConditions, AnEmptyTextBuildsNothingAndADisposedGroupHearsNothing)
{
    ConditionGroup empty;
    empty.Init("", [] { FAIL() << "an empty group has no listener to call"; });
    EXPECT_TRUE(empty.conditions.empty());
    EXPECT_FALSE(empty.Success());

    int heard = 0;
    auto group = std::make_unique<ConditionGroup>();
    group->Init("%event_1", [&heard] { ++heard; });
    ASSERT_EQ(group->conditions.size(), 1u);
    group.reset();
    // A map event announced after the element went reaches nobody.
    GamePlay::BattleBus::Current().Send<>(GamePlay::BattleConst::MAP_EVENT_TRIGGER);
    EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace match_test
