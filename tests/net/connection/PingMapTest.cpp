#include "net/connection/PingMap.h"

#include <gtest/gtest.h>

#include <thread>

using Drakmoor2::Network::PingMap;

TEST(PingMap, PongGivesTheRoundTripOnce)
{
    PingMap pings;
    pings.OnPingSent(7, 1000);
    pings.OnPingSent(7, 1500);  // a stale entry of the same id is replaced
    EXPECT_EQ(pings.OnPong(9, 1600), std::nullopt);
    EXPECT_EQ(pings.OnPong(7, 1620), 120);
    EXPECT_EQ(pings.OnPong(7, 1700), std::nullopt);
    EXPECT_EQ(pings.Count(), 0u);
}

TEST(PingMap, SendAndPongMayRunOnDifferentThreads)
{
    PingMap pings;
    std::thread receiver(
        [&]
        {
            for (std::uint16_t id = 0; id < 2000; ++id)
            {
                pings.OnPong(id, 10);
            }
        });
    for (std::uint16_t id = 0; id < 2000; ++id)
    {
        pings.OnPingSent(id, 5);
    }
    receiver.join();
    EXPECT_LE(pings.Count(), 2000u);
}
