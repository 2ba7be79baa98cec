/*
 * Checks how NetworkTransports wires a ConnectionFactory: which transport each connection type
 * gets, and which session proxies stand on top. The first test registers the transports and asks
 * for connections directly. The second runs the full Initialize, repeats it, then clears the
 * factory.
 */
#include "net/connection/NetEventManager.h"
#include "net/connection/TCPAsyncConnection.h"
#include "net/kcp/KCPConnection.h"
#include "net/transports/NetworkTransports.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using Drakmoor2::Network::ConnectionBase;
using Drakmoor2::Network::ConnectionFactory;
using Drakmoor2::Network::EConnection;
using Drakmoor2::Network::KCPConnection;
using Drakmoor2::Network::NetworkSettings;
using Drakmoor2::Network::NetworkTransports;
using Drakmoor2::Network::TCPAsyncConnection;

// A null pointer gives false here and in IsTcp, as dynamic_cast of null is null.
bool IsKcp(const ConnectionBase* c)
{
    return dynamic_cast<const KCPConnection*>(c) != nullptr;
}

bool IsTcp(const ConnectionBase* c)
{
    return dynamic_cast<const TCPAsyncConnection*>(c) != nullptr;
}

TEST(NetworkTransports, EachTypeGetsItsTransportAndTheSharedSerializer)
{
    ConnectionFactory factory;
    NetworkTransports::Register(factory.Registry(), NetworkSettings{});
    struct Case
    {
        std::uint32_t type;
        bool kcp;
    };
    // Type 1 is the one that runs over KCP; 0 and 5 both get TCP.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{5, false}})
    {
        SCOPED_TRACE(c.type);
        const ConnectionBase* connection = factory.GetConnection(c.type);
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(IsKcp(connection), c.kcp);
        EXPECT_EQ(IsTcp(connection), !c.kcp);
        EXPECT_EQ(connection->Configure(), 0U);
        EXPECT_TRUE(factory.Registry().HasSerializer(c.type));
    }
}

TEST(NetworkTransports, InitializeMakesBothProxiesOverTheirConnectionsOnce)
{
    dm::tests::LogCapture quiet;
    quiet.SilenceAll();
    {
        ConnectionFactory factory;
        EXPECT_EQ(factory.gamehallSession(), nullptr);
        NetworkTransports::Initialize(factory, NetworkSettings{});
        auto* hall = factory.gamehallSession();
        auto* play = factory.gameplaySession();
        ASSERT_NE(hall, nullptr);
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(hall->ConnectionType(), EConnection::Gateway);
        EXPECT_EQ(play->ConnectionType(), EConnection::Gameplay);
        EXPECT_TRUE(IsTcp(hall->Connection()));
        EXPECT_TRUE(IsKcp(play->Connection()));
        // The proxies must use the very connections the factory hands out, not a second pair of
        // the same kind.
        EXPECT_EQ(hall->Connection(), factory.GetConnection(0));
        EXPECT_EQ(play->Connection(), factory.GetConnection(1));
        EXPECT_EQ(factory.getSession(0), hall);
        // Type 3 has no proxy of its own and resolves to the gameplay one, whose connection is
        // type 1.
        EXPECT_EQ(factory.getSession(3), play);
        EXPECT_FALSE(play->isConnected());

        // A repeated Initialize must leave the existing proxy in place, so pointers taken earlier
        // still match.
        NetworkTransports::Initialize(factory, NetworkSettings{});
        EXPECT_EQ(factory.gamehallSession(), hall);
        factory.ClearAll();
        EXPECT_EQ(factory.gamehallSession(), nullptr);
        EXPECT_EQ(factory.gameplaySession(), nullptr);
        EXPECT_FALSE(factory.HasConnection(1));
    }
    // The inner scope has already destroyed the factory, so the event manager goes after the
    // connections and proxies made above.
    Drakmoor2::Network::NetEventManager::DestroyInstance();
}

}  // namespace
