/*
 * Checks small lobby helpers against exact results: the display of property values, number
 * helpers, JSON texts and the order of reward pairs. The cases that depend on configuration run on
 * the Helpers fixture with its harness, and the purely computed ones are plain tests.
 */
#include "core/util/KeyValueRecords.h"

#include "lobby/base/tool/ILMaybeLootMgr.h"
#include "lobby/base/tool/ILUtil.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::Tool::ILUtil;

class Helpers : public ::testing::Test
{
protected:
    void SetUp() override { logs.SilenceAll(); }
    // Declared before the harness, so it is built first and destroyed last, and is still there for
    // whatever the harness logs at either end.
    LogCapture logs;
    LobbyHarness h;
};

TEST_F(Helpers, PropertyValuesShowAsWholeNumbersOrHundredthsWithAPerCentSign)
{
    const int flat = ILConstCfg::property_cal_abs();
    // Stands for a kind that differs from the absolute one. Its values are divided by 100 and lose
    // trailing zeros: 1250 shows as 12.5% and 5 as 0.05%, while a flat 7 stays 7.
    const int percent = flat + 1;
    const std::vector<std::pair<std::pair<int, int>, std::string>> cases{
        {{percent, 1250}, "12.5%"}, {{percent, 5}, "0.05%"}, {{percent, 0}, "0%"},
        {{percent, -75}, "-0.75%"}, {{flat, 7}, "7"},        {{flat, -3}, "-3"},
    };
    for (const auto& [input, shown] : cases)
    {
        EXPECT_EQ(ILUtil::ParsePropertyValueShow(input.first, input.second), shown) << input.second;
    }
}

TEST(ILUtil, NumericHelpersKeepTheirOwnRules)
{
    // The result is the whole part of the base-2 logarithm with 1 as its least value: 7 gives 2
    // and 8 gives 3, but 0, 1 and -8 give 1 as well.
    const std::vector<std::pair<int, int>> log2{{0, 1}, {1, 1}, {3, 1}, {-8, 1},
                                                {4, 2}, {7, 2}, {8, 3}, {1024, 10}};
    for (const auto& [in, out] : log2)
    {
        EXPECT_EQ(ILUtil::Log2Uint(in), out) << in;
    }
    // The smallest int has no positive counterpart in the same type, so it comes back unchanged
    // and callers can still get a negative number.
    EXPECT_EQ(ILUtil::Abs(std::numeric_limits<int>::min()), std::numeric_limits<int>::min());
    EXPECT_EQ(ILUtil::Abs(-4), 4);
    // A NaN first gives the second value.
    EXPECT_EQ(ILUtil::Max(std::nan(""), 2.0), 2.0);
    EXPECT_EQ(ILUtil::Min(1, 1), 1);
    EXPECT_DOUBLE_EQ(ILUtil::Lerp(2.0, 4.0, 0.25), 2.5);
}

TEST(ILUtil, LocalTextsReadBackAndAnEmptyOneIsNone)
{
    // An empty text is a missing value and not an error, whereas the cut-off array further down
    // throws.
    EXPECT_EQ(ILUtil::parseJsonText<std::vector<int>>(""), std::nullopt);
    EXPECT_EQ(ILUtil::parseJsonText<std::vector<int>>(ILUtil::toJsonText(std::vector<int>{1, 2})),
              (std::vector<int>{1, 2}));
    EXPECT_ANY_THROW(ILUtil::parseJsonText<std::vector<int>>("[1,"));
}

TEST_F(Helpers, RewardPairsSortByTierThenTypeThenIdWithUnknownItemsLast)
{
    using Quillmere::Core::ILMaybeLootMgr;
    using Quillmere::Core::IntIntKeyValue;
    // 1003 is tier 3, 1002 tier 2 and 85 tier 1 in the sample items.
    EXPECT_EQ(ILMaybeLootMgr::Sort(IntIntKeyValue(1003, 1), IntIntKeyValue(1002, 1)), -1);
    // A result of -1 puts the first pair in front and 1 puts it behind, so the higher tier leads.
    EXPECT_EQ(ILMaybeLootMgr::Sort(IntIntKeyValue(85, 1), IntIntKeyValue(1002, 1)), 1);
    EXPECT_EQ(ILMaybeLootMgr::Sort(IntIntKeyValue(99999, 1), IntIntKeyValue(85, 1)), 1);
    EXPECT_EQ(ILMaybeLootMgr::Sort(IntIntKeyValue(85, 1), IntIntKeyValue(99999, 1)), -1);
    // With both ids unknown the answer is 1 again, which puts the first pair behind.
    EXPECT_EQ(ILMaybeLootMgr::Sort(IntIntKeyValue(99998, 1), IntIntKeyValue(99999, 1)), 1);
}

}  // namespace
}  // namespace dm::tests
