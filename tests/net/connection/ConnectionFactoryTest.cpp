#include "net/connection/ConnectionFactory.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

using Drakmoor2::Network::ConnectionBase;
using Drakmoor2::Network::ConnectionFactory;
using Drakmoor2::Network::NetOutMessage;
using Drakmoor2::Network::NetworkFactory;

class FirstTransport : public ConnectionBase
{
public:
    using ConnectionBase::ConnectionBase;
    void DoClose() override {}
    void DoSend(NetOutMessage&) override {}
};

class SecondTransport : public FirstTransport
{
public:
    using FirstTransport::FirstTransport;
};

}  // namespace

TEST(ConnectionFactory, CommonBindingServesEveryTypeAndCopiesItsWord)
{
    ConnectionFactory factory;
    EXPECT_EQ(factory.GetConnection(0), nullptr);
    EXPECT_THROW(factory.Registry().RegisterMsgSerializer(0), std::logic_error);
    factory.Registry().RegisterCommonConnection<FirstTransport>(7);
    factory.Registry().RegisterConnection<FirstTransport>(0, NetworkFactory::kNotGiven);
    factory.Registry().RegisterCommonMsgSerializer();
    auto* gateway = factory.GetConnection(0);
    auto* battle = factory.GetConnection(1);
    ASSERT_NE(gateway, nullptr);
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(gateway->Configure(), 7U);
    EXPECT_TRUE(factory.Registry().HasSerializer(1));
    EXPECT_EQ(factory.GetConnection(0), gateway);
}

TEST(ConnectionFactory, ReRegisteringATypeHandsTheRouterToTheNewTransport)
{
    ConnectionFactory factory;
    factory.Registry().RegisterCommonConnection<FirstTransport>(0);
    auto* first = factory.GetConnection(1);
    int pushes = 0;
    first->Router()->RegisterMsgHandler(9, [&](const Drakmoor2::Network::NetworkMessage&) { ++pushes; });
    const auto router = first->SharedRouter();
    factory.RegisterConnection<SecondTransport>(1, NetworkFactory::kNotGiven);
    auto* second = factory.GetConnection(1);
    ASSERT_NE(dynamic_cast<SecondTransport*>(second), nullptr);
    EXPECT_EQ(second->SharedRouter(), router);
    EXPECT_EQ(router->Owner(), second);
    factory.AddConnection(1, std::make_unique<FirstTransport>());
    EXPECT_EQ(factory.GetConnection(1), second);
}
