/*
 * Checks how condition specs are judged and worded, and how unlock rules combine them into a
 * reason for a locked module. A spec is a list of integers whose first entry is the ID of a
 * Condition row; that row gives the kind, and the kind selects the evaluator and the way the text
 * is filled. UnlockRules is built on the same ConditionRules object and reads the Unlock rows
 * loaded by the fixture, so tables and evaluators have to be in place before it is used.
 */
#include "lobby/base/tables/ConditionRules.h"
#include "lobby/base/tables/UnlockRules.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include "LobbyFixture.h"

namespace dm::lobby::tables
{
namespace
{

using namespace testing;
using dm::engine::platform::LogType;
using Ints = std::vector<std::int32_t>;

// Conditions of kinds 1, 3 and 5, and condition 9 whose kind (3) differs from its id. The player has
// league dan 4 and has passed chapter 1 only.
class ConditionRulesTest : public ::testing::Test
{
protected:
    // Loads the tables and then registers fixed evaluators in place of real player state. Kind 42
    // of row 6 is deliberately given none, and Unlock rows 1 and 7 deliberately share module 11.
    void SetUp() override
    {
        const Content content = Content::Only(
            "conditions",
            {{"Condition",
              R"([{"ID": 1, "conditionTypes": 1, "conditionText": "LEVEL", "conditonText1": "LEVEL_SHORT", "conditionTips": "LEVEL_TIPS"},
                              {"ID": 3, "conditionTypes": 3, "conditionText": "DAN", "conditonText1": "DAN_SHORT", "conditionTips": "DAN_TIPS"},
                              {"ID": 5, "conditionTypes": 5, "conditionText": "CHAPTER", "conditonText1": "CHAPTER_SHORT", "conditionTips": "CHAPTER_TIPS"},
                              {"ID": 6, "conditionTypes": 42, "conditionTips": "UNKNOWN_TIPS"},
                              {"ID": 9, "conditionTypes": 3, "conditionTips": "DAN9_TIPS"}])"},
             {"Unlock",
              R"([{"ID": 1, "unlock_type": 1, "function_id": 11, "condition1": [[3, 2]], "condition2": [[5, 2]]},
                           {"ID": 2, "unlock_type": 1, "function_id": 12, "condition1": [[3, 9]], "condition2": [[5, 2]]},
                           {"ID": 3, "unlock_type": 1, "function_id": 13, "condition2": [[3, 8]]},
                           {"ID": 4, "unlock_type": 1, "function_id": 14},
                           {"ID": 5, "unlock_type": 2, "function_id": 15, "condition1": [[3, 9]]},
                           {"ID": 6, "unlock_type": 1, "function_id": 16, "condition1": [[5, 1], [1, 1, 2]]},
                           {"ID": 7, "unlock_type": 1, "function_id": 11, "condition1": [[3, 9]]}])"}});
        LoadLobby(content.Compile());
        // With the dan fixed at 4, spec {3, 4} holds and {3, 5} fails. The size test guards specs
        // that carry an ID but no value.
        conditions_.Register(ConditionKind::ReachLeagueLevel,
                             [](const ILConditionCfg&, std::span<const std::int32_t> spec)
                             { return spec.size() > 1 && 4 >= spec[1]; });
        conditions_.Register(ConditionKind::BreakthroughChapterPass,
                             [](const ILConditionCfg&, std::span<const std::int32_t> spec)
                             { return spec.size() > 1 && spec[1] <= 1; });
        // This one fails for any spec, which makes {1, 1, 2} the failing entry in the list of
        // module 16.
        conditions_.Register(ConditionKind::BreakthroughLevelPass,
                             [](const ILConditionCfg&, std::span<const std::int32_t>) { return false; });
    }

    static dm::tables::IntArray Spec(Ints ints) { return dm::tables::IntArray(std::move(ints)); }

    ConditionRules conditions_;
};

TEST_F(ConditionRulesTest, ASpecIsJudgedByTheKindItsRowNames)
{
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "ConditionRules");
    EXPECT_TRUE(conditions_.IsMet(Spec({3, 4})));
    EXPECT_FALSE(conditions_.IsMet(Spec({3, 5})));
    EXPECT_FALSE(conditions_.IsMet(Spec({9, 5})));  // id 9 is of kind 3
    EXPECT_TRUE(conditions_.IsMet(Spec({9, 2})));
    EXPECT_TRUE(conditions_.IsMet(Spec({6, 1})));  // a kind without an evaluator is passed over
    EXPECT_TRUE(conditions_.IsMet(std::nullopt));
    EXPECT_TRUE(conditions_.IsMet(Spec({0})));
    // Counted before the unknown ID is tried, to show that a kind without an evaluator, an absent
    // spec and the spec {0} all pass without an error.
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_FALSE(conditions_.IsMet(Spec({77, 1})));  // no row: broken content is not a pass
    EXPECT_TRUE(log.Contains(LogType::Error, "condition 77 has no row"));
}

// Kind 3 puts its value into a positional argument, while kinds 1 and 5 name theirs by index from
// "0": {1, 2, 4} gives 0=2 and 1=4. A kind that is not known gives no text even though its row has
// a tip, and a spec without a value gives an empty argument.
TEST_F(ConditionRulesTest, TextsAreFilledFromTheSpecByKind)
{
    EXPECT_EQ(conditions_.GetConditionFailTip(Spec({3, 5})), (TextRef{"DAN_TIPS", {"5"}, {}}));
    EXPECT_EQ(conditions_.GetConditionSuccessTip(Spec({1, 2, 4})),
              (TextRef{"LEVEL", {}, {{"0", "2"}, {"1", "4"}}}));
    EXPECT_EQ(conditions_.GetConditionSuccessTip1(Spec({5, 3})),
              (TextRef{"CHAPTER_SHORT", {}, {{"0", "3"}}}));
    EXPECT_EQ(conditions_.GetConditionFailTip(Spec({6, 1})), std::nullopt);
    EXPECT_EQ(conditions_.GetConditionFailTip(Spec({3})), (TextRef{"DAN_TIPS", {""}, {}}));
    const dm::tables::Int2Array group(
        std::vector<dm::tables::IntArray>{Spec({3, 1}), Spec({5, 2}), Spec({3, 9})});
    // {3, 1} holds at dan 4, so the first failing spec is {5, 2} and its tip is returned; {3, 9}
    // would fail too but comes later.
    EXPECT_EQ(conditions_.ParseConditions(group), (TextRef{"CHAPTER_TIPS", {}, {{"0", "2"}}}));
    EXPECT_EQ(conditions_.ParseConditions(std::nullopt), std::nullopt);
}

TEST_F(ConditionRulesTest, AModuleIsUnlockedByEitherListOrWithoutARule)
{
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "both rule module 11");
    const UnlockRules unlock(conditions_);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    // Seven rows give five rules: row 5 has another unlock type, and row 7 repeats module 11.
    EXPECT_EQ(unlock.Rules().size(), 5u);
    // Row 7 asks for dan 9, so if it replaced row 1 the module would be locked in the first case
    // below.
    EXPECT_EQ(unlock.GetUnlockCfg(11)->ID, 1);    // the first row of a module rules
    EXPECT_EQ(unlock.GetUnlockCfg(15), nullptr);  // kind 2 is no module rule

    struct Case
    {
        std::int32_t module;
        std::optional<LockReason> expected;
    };
    const TextRef dan9{"DAN_TIPS", {"9"}, {}};
    const TextRef chapter2{"CHAPTER_TIPS", {}, {{"0", "2"}}};
    // A module opens when one of its two lists holds in full. A list that is absent does not count
    // as holding: module 13 has just the second list, stays locked, and its reason moves into the
    // first place. For module 16 the spec {5, 1} holds, so the reason comes from {1, 1, 2}.
    const std::vector<Case> cases = {
        {11, std::nullopt},                                              // the first list holds
        {12, LockReason{dan9, chapter2}},                                // neither holds
        {13, LockReason{TextRef{"DAN_TIPS", {"8"}, {}}, std::nullopt}},  // only the second list, failing
        {14, std::nullopt},                                              // a rule without lists
        {15, std::nullopt},                                              // no rule
        {16, LockReason{TextRef{"LEVEL_TIPS", {}, {{"0", "1"}, {"1", "2"}}},
                        std::nullopt}},  // first failing spec
    };
    for (const Case& c : cases)
    {
        const std::optional<LockReason> got = unlock.IsUnlock(c.module);
        // This must stop the test on a mismatch, because the lines below dereference both
        // optionals.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.module;
        if (got)
        {
            EXPECT_EQ(got->first, c.expected->first) << c.module;
            EXPECT_EQ(got->second, c.expected->second) << c.module;
        }
    }
    // A plain localiser that writes the key, then the positional values, then name=value pairs, so
    // the arguments can be seen in the result.
    const auto localise = [](const TextRef& t)
    {
        std::string text = t.key;
        for (const auto& p : t.positional)
        {
            text += " " + p;
        }
        for (const auto& [name, value] : t.named)
        {
            text += " " + name + "=" + value;
        }
        return text;
    };
    // With two reasons, each is localised first and the results become COND_1 and COND_2 of the
    // linking text. A single reason, as for module 13, is returned without the link.
    EXPECT_EQ(unlock.IsUnlock(12)->Format(localise),
              "OR_CONDTION_LINK COND_1=DAN_TIPS 9 COND_2=CHAPTER_TIPS 0=2");
    EXPECT_EQ(unlock.IsUnlock(13)->Format(localise), "DAN_TIPS 8");
}

}  // namespace
}  // namespace dm::lobby::tables
