/*
 * Checks the state of a single sign-in day, worked out from the day asked about, the days claimed
 * so far, the last claim time and the server clock, which each case sets before the call.
 */
#include "core/time/TimeTool.h"

#include "lobby/activity/ILSevenSignIn.h"

#include <gtest/gtest.h>

#include <vector>

namespace dm::tests::activity
{
namespace
{

using Quillmere::UI::ILSevenSignIn;
using State = Quillmere::UI::SevenSibnlnGetState;

constexpr std::int64_t kDayMs = 86'400'000;
// 1 March 2027 and 5 April 2027, 12:00 UTC; 5 March 2027, 09:00 UTC.
constexpr std::int64_t kFirstOfMarch = 20'878 * kDayMs + 12 * 3'600'000;
// 31 days after 5 March, so both dates carry day number 5; a comparison by day of the month alone
// would take them for the same day.
constexpr std::int64_t kFifthOfApril = 20'913 * kDayMs + 12 * 3'600'000;
constexpr std::int64_t kFifthOfMarch = 20'882 * kDayMs + 9 * 3'600'000;

class SevenSignIn : public ::testing::Test
{
protected:
    // The server clock is static, so the last case's time would otherwise carry over into later
    // tests.
    void TearDown() override { Drakmoor2::Tools::TimeTool::setServerMillisec(0); }
};

TEST_F(SevenSignIn, TheNextDayOpensOnAnotherUtcDateAndTheOthersWait)
{
    struct Case
    {
        const char* name;
        std::int64_t now;
        std::int32_t day;
        std::int32_t progress;
        std::int64_t last;
        State state;
    };
    // Days up to the progress are already claimed, and the one after it opens once the UTC date
    // has changed. The midnight case is 00:00 on 1 March against 23:59 on 28 February: one minute
    // apart, yet claimable.
    const std::vector<Case> cases{
        {"never claimed, day 1", kFifthOfMarch, 1, 0, 0, State::canGet},
        {"never claimed, day 2", kFifthOfMarch, 2, 0, 0, State::noGet},
        {"never claimed, day 1 on the 1st of a month", kFirstOfMarch, 1, 0, 0, State::canGet},
        {"day 3 claimed today: day 3", kFifthOfMarch, 3, 3, kFifthOfMarch - 3'600'000, State::alreadyGet},
        {"day 3 claimed today: day 4", kFifthOfMarch, 4, 3, kFifthOfMarch - 3'600'000, State::noGet},
        {"day 3 claimed yesterday: day 4", kFifthOfMarch, 4, 3, kFifthOfMarch - kDayMs, State::canGet},
        {"day 3 claimed yesterday: day 5", kFifthOfMarch, 5, 3, kFifthOfMarch - kDayMs, State::noGet},
        {"claimed on the same day of an earlier month", kFifthOfApril, 4, 3, kFifthOfMarch, State::canGet},
        {"claimed a minute before midnight", kFirstOfMarch - 12 * 3'600'000, 2, 1,
         kFirstOfMarch - 12 * 3'600'000 - 60'000, State::canGet},
        {"all seven claimed", kFifthOfMarch, 7, 7, kFifthOfMarch - kDayMs, State::alreadyGet},
    };
    for (const Case& c : cases)
    {
        Drakmoor2::Tools::TimeTool::setServerMillisec(c.now);
        EXPECT_EQ(ILSevenSignIn::DayState(c.day, c.progress, c.last), c.state) << c.name;
    }
}

}  // namespace
}  // namespace dm::tests::activity
