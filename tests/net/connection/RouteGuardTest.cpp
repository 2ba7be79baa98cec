#include "net/connection/RouteGuard.h"

#include <gtest/gtest.h>

using Drakmoor2::Network::RouteGuard;
using Drakmoor2::Network::RouteGuardSettings;

namespace
{

RouteGuard Guard()
{
    return RouteGuard(RouteGuardSettings{
        .maxRouteHops = 5, .allowedGateHosts = {"gate.drakmoor.test"}, .channelHost = "cfg.drakmoor.test"});
}

TEST(RouteGuard, GateAddressMustBeALiteralIpOrAnAllowedHost)
{
    const struct
    {
        const char* host;
        int port;
        bool accepted;
    } cases[] = {
        {"127.0.0.1", 7000, true},     {"::1", 7000, true},
        {"2001:db8::5", 443, true},    {"GATE.drakmoor.test", 7000, true},
        {"evil.example", 7000, false}, {"127.0.0.1", 0, false},
        {"127.0.0.1", 70000, false},   {"", 7000, false},
        {"127.0.0.1 ", 7000, false},   {"gate.drakmoor.test\n", 7000, false},
        {"127.1", 7000, false},
    };
    const RouteGuard guard = Guard();
    for (const auto& c : cases)
    {
        EXPECT_EQ(guard.CheckGateAddress(c.host, c.port).empty(), c.accepted) << c.host << ":" << c.port;
    }
}

TEST(RouteGuard, HttpRootMustBeHttpsOrTheChannelsOwnHost)
{
    const struct
    {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://pay.example/api", true},
        {"HTTPS://[2001:db8::1]:8443/x", true},
        {"http://cfg.drakmoor.test:8080/pay", true},
        {"http://pay.example/api", false},
        {"https://user:pw@pay.example/", false},
        {"ftp://pay.example/", false},
        {"javascript:alert(1)", false},
        {"https:///nohost", false},
        {"https://pay.example/a b", false},
        {"", false},
    };
    const RouteGuard guard = Guard();
    for (const auto& c : cases)
    {
        EXPECT_EQ(guard.CheckHttpUrl(c.url).empty(), c.accepted) << c.url;
    }
}

TEST(RouteGuard, HopsAreCappedUntilANewRoad)
{
    RouteGuard guard = Guard();
    for (int hop = 1; hop <= 5; ++hop)
    {
        EXPECT_TRUE(guard.CountHop().empty()) << hop;
    }
    const std::string error = guard.CountHop();
    EXPECT_NE(error.find("limit of 5"), std::string::npos) << error;
    guard.ResetHops();
    EXPECT_TRUE(guard.CountHop().empty());
}

}  // namespace
