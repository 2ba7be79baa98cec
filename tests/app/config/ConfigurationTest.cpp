/*
 * Checks which network address and device ID the configuration reports, what its defaults are
 * after initialisation, and a few time constants. Configuration keeps its state in statics shared
 * by the whole process, so each test that depends on that state sets it up before reading it. The
 * ID test also clears what it installed, because the source it registers refers to a local object.
 */
#include "engine/platform/HeadlessDevice.h"

#include "app/config/Configuration.h"
#include "app/config/GameConst.h"
#include "app/config/TimeConst.h"

#include <gtest/gtest.h>

#include <cmath>

using Interface = Configuration::NetworkInterface;

TEST(Configuration, PicksTheLastIPv4AddressOfTheUpWirelessOrEthernetInterfaces)
{
    const std::vector<std::pair<std::vector<Interface>, std::string>> cases = {
        {{}, ""},
        {{{Interface::Kind::Ethernet, true, {"10.0.0.1"}},
          {Interface::Kind::Wireless, true, {"192.168.1.5"}}},
         "192.168.1.5"},
        {{{Interface::Kind::Wireless, true, {"192.168.1.5", "192.168.1.6"}},
          {Interface::Kind::Ethernet, false, {"10.0.0.1"}}},
         "192.168.1.6"},
        {{{Interface::Kind::Ethernet, true, {"10.0.0.1"}}, {Interface::Kind::Other, true, {"127.0.0.1"}}},
         "10.0.0.1"},
        {{{Interface::Kind::Other, true, {"127.0.0.1"}}}, ""},
    };
    for (const auto& [interfaces, expected] : cases)
    {
        EXPECT_EQ(Configuration::PickIPAddress(interfaces), expected);
    }
    // The real listing never offers the loopback address.
    EXPECT_NE(Configuration::GetIPAddress(), "127.0.0.1");
}

TEST(Configuration, CustomIdFallsBackToTheDeviceIdentifier)
{
    dm::engine::platform::HeadlessDeviceDef def;
    def.deviceId = "device-42";
    dm::engine::platform::HeadlessDevice device(def);
    // The source is kept and called later by CustomID, and it captures the local device by
    // reference. It must be replaced before the device goes out of scope.
    Configuration::SetDeviceIdSource([&device] { return device.DeviceUniqueIdentifier(); });
    // A non-empty customID takes precedence over the source, so it has to be empty for the device
    // identifier to show.
    Configuration::localConfig().customID.clear();
    EXPECT_EQ(Configuration::CustomID(), "device-42");
    Configuration::localConfig().customID = "tester";
    EXPECT_EQ(Configuration::CustomID(), "tester");
    Configuration::localConfig().customID.clear();
    Configuration::SetDeviceIdSource({});
    EXPECT_EQ(Configuration::CustomID(), "");
}

TEST(Configuration, InitializeTakesTheDeveloperServerOnThePortEveryServerUses)
{
    Configuration::SetLocalConfig(LocalConfig{});
    Configuration::Initialize();
    EXPECT_EQ(Configuration::serverAddress, "127.0.0.1");
    EXPECT_EQ(Configuration::serverPort, 8609);
    EXPECT_EQ(LocalConfig::GetPort(ServerAddress::SERVER_SingaporeCBT), 8609);
    const LocalConfig defaults;
    EXPECT_EQ(defaults.serverAddress, ServerAddress::LAN_SERVER_201);
    EXPECT_TRUE(defaults.AiMovement && defaults.AiAttack);
    EXPECT_EQ(defaults.MatchBotCount, 5);
}

TEST(GameConst, FixedStepIsOneFifteenthOfASecond)
{
    // The tolerance is 4/2^32, about 9.3e-10, while 1/15 and 0.06666667 lie about 3.3e-9 apart.
    // The constant must therefore match the rounded decimal; an exact 1/15 would fail here.
    EXPECT_NEAR(GameConst::fixedTime.ToDouble(), 0.06666667, 1.0 / 4294967296.0 * 4);
    // 600,000,000 ticks a minute means 10,000,000 ticks a second, or 100 nanoseconds a tick.
    EXPECT_EQ(TimeConst::SEC_TO_TICKS * 60, 600000000LL);
    EXPECT_EQ(TimeConst::WEEKS_TO_MILLISEC, 7 * TimeConst::DAYS_TO_MILLISEC);
}
