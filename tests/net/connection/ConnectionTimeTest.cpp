#include "net/connection/ConnectionTime.h"

#include <gtest/gtest.h>

#include <optional>

using Drakmoor2::Network::ConnectionTime;
using Drakmoor2::Network::KeepAliveAction;
using Drakmoor2::Network::NetWorkState;

namespace
{

/// Ticks a connected record once a virtual second from `start` until it asks to close, or `until`.
/// `pause` / `resume` (ms) apply the pause allowance the way the managers do.
std::optional<std::int64_t> SecondsUntilClosed(std::int64_t until, std::optional<std::int64_t> pause = {},
                                               std::optional<std::int64_t> resume = {})
{
    ConnectionTime record(2000, 12000);
    record.connectState = NetWorkState::Connected;
    record.lastReceiveTime = 0;
    for (std::int64_t now = 1000; now <= until; now += 1000)
    {
        if (pause && now == *pause)
        {
            record.lastReceiveDelayTime = ConnectionTime::kPausedAllowance;
        }
        if (resume && now == *resume)
        {
            record.lastReceiveDelayTime = 0;
            record.lastReceiveTime = now;
        }
        if (record.Tick(now) == KeepAliveAction::CloseLost)
        {
            return now;
        }
    }
    return std::nullopt;
}

TEST(ConnectionTime, SilenceClosesAfterTheReceiveTimeOutAndPauseStretchesIt)
{
    struct Case
    {
        const char* what;
        std::optional<std::int64_t> pause;
        std::optional<std::int64_t> resume;
        std::optional<std::int64_t> closedAt;
    };
    const Case cases[] = {
        {"silent gateway", {}, {}, 12000},
        {"paused from the start", 1000, {}, 312000},
        {"paused four minutes, then resumed", 1000, 241000, 253000},
        {"silent ten seconds, paused and resumed", 10000, 11000, 23000},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SecondsUntilClosed(400000, c.pause, c.resume), c.closedAt) << c.what;
    }
}

TEST(ConnectionTime, PingsEveryTwoSecondsWhileAnswersKeepItOpen)
{
    ConnectionTime record(2000, 12000);
    record.connectState = NetWorkState::Connected;
    record.lastReceiveTime = 0;
    int pings = 0;
    for (std::int64_t now = 1000; now <= 60000; now += 1000)
    {
        const KeepAliveAction action = record.Tick(now);
        ASSERT_NE(action, KeepAliveAction::CloseLost) << now;
        if (action == KeepAliveAction::SendPing)
        {
            ++pings;
            record.lastReceiveTime = now + 50;  // the pong's bytes
        }
    }
    EXPECT_EQ(pings, 30);
}

TEST(ConnectionTime, OnlyAConnectedOrLostRecordActs)
{
    const struct
    {
        NetWorkState state;
        KeepAliveAction action;
    } cases[] = {
        {NetWorkState::NoConnect, KeepAliveAction::None},
        {NetWorkState::Connecting, KeepAliveAction::None},
        {NetWorkState::ConnectLost, KeepAliveAction::PublishReconnect},
        {NetWorkState::Connected, KeepAliveAction::CloseLost},
    };
    for (const auto& c : cases)
    {
        ConnectionTime record(2000, 12000);
        record.connectState = c.state;
        EXPECT_EQ(record.Tick(1000000), c.action) << static_cast<int>(c.state);
        EXPECT_EQ(record.Tick(1000000) == KeepAliveAction::PublishReconnect,
                  c.state == NetWorkState::ConnectLost);
    }
}

}  // namespace

// The key exchange has its own bound from the connect: frames that keep coming (each refreshing the
// receive time) do not keep a link whose exchange never ends; once verified, only the receive time-out
// counts.
TEST(ConnectionTime, AKeyExchangeThatNeverEndsIsLostAtItsBound)
{
    for (const bool verified : {false, true})
    {
        ConnectionTime record(2000, 12000);
        record.connectState = NetWorkState::Connected;
        record.keyExchangeDeadline = 10000;
        std::optional<std::int64_t> closedAt;
        for (std::int64_t now = 1000; now <= 60000 && !closedAt; now += 1000)
        {
            record.lastReceiveTime = now;  // a whole frame every second
            if (verified && now == 3000)
            {
                record.keyExchangeDeadline = 0;
            }
            if (record.Tick(now) == KeepAliveAction::CloseLost)
            {
                closedAt = now;
            }
        }
        EXPECT_EQ(closedAt, verified ? std::nullopt : std::optional<std::int64_t>(10000)) << verified;
    }
}
