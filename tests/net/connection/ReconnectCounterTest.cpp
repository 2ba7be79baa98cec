#include "net/connection/ReconnectCounter.h"

#include <gtest/gtest.h>

using Drakmoor2::Network::ReconnectCounter;
using Decision = ReconnectCounter::Decision;

TEST(ReconnectCounter, ThreeAttemptsThenOneGiveUpPerOutage)
{
    ReconnectCounter counter(3);
    std::vector<std::string> alerts;
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(counter.Next(), Decision::Attempt);
        alerts.push_back(ReconnectCounter::ProgressText("T", counter.Count() + 1, 3));
        counter.CountAttempt();
    }
    EXPECT_EQ(alerts, (std::vector<std::string>{"T(1/3)", "T(2/3)", "T(3/3)"}));
    EXPECT_EQ(counter.Next(), Decision::GiveUp);
    for (int second = 0; second < 10; ++second)
    {
        EXPECT_EQ(counter.Next(), Decision::AlreadyGivenUp);
    }
}

TEST(ReconnectCounter, VerificationAndAFreshStartEndTheOutage)
{
    ReconnectCounter counter(3);
    for (int i = 0; i < 3; ++i)
    {
        counter.CountAttempt();
    }
    EXPECT_EQ(counter.Next(), Decision::GiveUp);
    // Starting over without a verified connection keeps the count, but the player hears of it again.
    counter.OnFreshStart();
    EXPECT_EQ(counter.Next(), Decision::GiveUp);
    counter.OnVerified();
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(counter.Next(), Decision::Attempt);
    // A second outage that runs out of tries is announced again: the player gets the give-up box.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(counter.Next(), Decision::Attempt);
        counter.CountAttempt();
    }
    EXPECT_EQ(counter.Next(), Decision::GiveUp);
    EXPECT_EQ(counter.Next(), Decision::AlreadyGivenUp);
}

// The wait before each attempt doubles, each with its jitter, on the monotonic clock the caller gives:
// asked once a second, the attempts of one outage come further apart each time.
TEST(ReconnectCounter, AttemptsWaitAGrowingJitteredBackOff)
{
    struct Case
    {
        double jitter;
        std::vector<std::int64_t> waits;  // ms before attempts 1, 2, 3 and 6
    };
    const Case cases[] = {
        {0.0, {750, 1500, 3000, 24000}},
        {0.5, {1000, 2000, 4000, 30000}},
        {0.75, {1125, 2250, 4500, 30000}},
    };
    for (const Case& c : cases)
    {
        ReconnectCounter counter(3);
        counter.SetJitter([&c] { return c.jitter; });
        EXPECT_EQ(std::vector<std::int64_t>({counter.BackoffMs(0), counter.BackoffMs(1), counter.BackoffMs(2),
                                             counter.BackoffMs(5)}),
                  c.waits)
            << c.jitter;
    }

    ReconnectCounter counter(3);
    counter.SetJitter([] { return 0.5; });
    std::vector<std::int64_t> attempts;
    for (std::int64_t now = 10'000; now < 60'000 && attempts.size() < 3; now += 1000)
    {
        ASSERT_EQ(counter.Next(), Decision::Attempt);
        if (counter.Due(now))
        {
            attempts.push_back(now);
            counter.CountAttempt();
        }
    }
    // Asked first at 10 s, the waits of 1, 2 and 4 s count from the first ask after each attempt.
    EXPECT_EQ(attempts, (std::vector<std::int64_t>{11'000, 14'000, 19'000}));
    EXPECT_EQ(counter.Next(), Decision::GiveUp);
    // The random draw, without a source given, stays inside its bounds.
    ReconnectCounter drawn(3);
    for (int i = 0; i < 100; ++i)
    {
        const std::int64_t wait = drawn.BackoffMs(1);
        EXPECT_GE(wait, 1500);
        EXPECT_LT(wait, 2500);
    }
}
