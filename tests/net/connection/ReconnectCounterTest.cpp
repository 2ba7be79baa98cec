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
