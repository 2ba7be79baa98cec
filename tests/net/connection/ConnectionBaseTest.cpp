#include "net/connection/ConnectionBase.h"

#include <gtest/gtest.h>

namespace
{

using Drakmoor2::Network::ConnectionBase;
using Drakmoor2::Network::EConnectionError;
using Drakmoor2::Network::NetOutMessage;

class LoopConnection : public ConnectionBase
{
public:
    void DoClose() override { ++closes; }
    void DoSend(NetOutMessage& message) override { sent.push_back(message.stream); }
    int closes = 0;
    std::vector<std::vector<std::uint8_t>> sent;
};

}  // namespace

TEST(ConnectionBase, EstimatesRoundTripLikeTheSmoothedRule)
{
    LoopConnection connection;
    struct Sample
    {
        std::int32_t rtt, rtts, rttd, rto;
    };
    const Sample samples[] = {{100, 100, 50, 300}, {200, 112, 59, 348}, {10001, 112, 59, 348}};
    for (const auto& s : samples)
    {
        connection.InputRTT(s.rtt);
        EXPECT_EQ(connection.RTTS(), s.rtts) << s.rtt;
        EXPECT_EQ(connection.RTTD(), s.rttd) << s.rtt;
        EXPECT_EQ(connection.RTO(), s.rto) << s.rtt;
    }
}

TEST(ConnectionBase, RequestedCloseClearsTheAddressAndALossKeepsIt)
{
    LoopConnection connection;
    std::vector<EConnectionError> losses;
    connection.OnConnectionLostHandler.push_back([&](std::uint32_t, EConnectionError e)
                                                 { losses.push_back(e); });
    connection.Connect(0, "127.0.0.1", 4000);
    connection.Close(true, EConnectionError::ReceiveFailed);
    EXPECT_EQ(connection.IP(), "127.0.0.1");
    EXPECT_EQ(connection.Port(), 4000);
    connection.Close(true, EConnectionError::ConnectionTimeout);
    EXPECT_EQ(connection.closes, 1);
    EXPECT_EQ(losses, (std::vector<EConnectionError>{EConnectionError::ReceiveFailed,
                                                     EConnectionError::ConnectionTimeout}));
    connection.Connect(0, "127.0.0.1", 4000);
    connection.Close(false, EConnectionError::None);
    EXPECT_EQ(connection.IP(), "");
    EXPECT_EQ(connection.Port(), 0);
    EXPECT_TRUE(connection.Closed());
}

TEST(ConnectionBase, SendsNothingButKeyExchangeStepsBeforeTheExchangeCompletes)
{
    LoopConnection connection;
    connection.Connect(0, "h", 1);
    connection.Router()->SendNetCrypto(1, {1, 2, 3});
    ASSERT_EQ(connection.sent.size(), 1U);
    Com::Quillmere::Framework::Protocol::Msg::RawMessage raw;
    connection.Router()->SendMsg(6, raw, [](const auto&) {});
    EXPECT_EQ(connection.sent.size(), 1U);
    EXPECT_EQ(connection.Router()->PendingCallbackCount(), 0U);
}
