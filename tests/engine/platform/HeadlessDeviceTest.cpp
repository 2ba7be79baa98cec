#include "engine/platform/HeadlessDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace dm::engine::platform
{
namespace
{

TEST(HeadlessDevice, NamesTheLanguageOfAPosixLocale)
{
    struct Case
    {
        const char* locale;
        const char* language;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "English"},
        {"fr_FR@euro", "French"},
        {"de", "German"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh_TW.Big5", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"pt_BR", "Portuguese"},
        {"nb_NO", "Norwegian"},
        {"JA_jp", "Japanese"},
        {"C", "English"},
        {"POSIX", "English"},
        {"C.UTF-8", "English"},
        {"", "Unknown"},
        {"xx_YY", "Unknown"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(HeadlessDevice::LanguageFromLocale(c.locale), c.language) << "locale " << c.locale;
    }
}

TEST(HeadlessDevice, DeviceIdIsAStableKeyedHashThatHidesTheMachineId)
{
    const std::string machine = "4c4c4544004e4b10804bb4c04f463533";
    const std::string id = HeadlessDevice::DeviceIdFromMachineId(machine);
    EXPECT_EQ(id.size(), 64u);
    EXPECT_EQ(id, HeadlessDevice::DeviceIdFromMachineId(machine));
    EXPECT_NE(id, HeadlessDevice::DeviceIdFromMachineId("4c4c4544004e4b10804bb4c04f463534"));
    EXPECT_EQ(id.find(machine.substr(0, 8)), std::string::npos);
    EXPECT_EQ(HeadlessDevice::DeviceIdFromMachineId(""), "");

    HeadlessDevice fromMachine;
    EXPECT_FALSE(fromMachine.DeviceUniqueIdentifier().empty());
    HeadlessDeviceDef def;
    def.deviceId = "set-by-config";
    HeadlessDevice configured(def);
    EXPECT_EQ(configured.DeviceUniqueIdentifier(), "set-by-config");
}

TEST(HeadlessDevice, AnswersWhatTheHostSets)
{
    HeadlessDeviceDef def;
    def.reachability = Reachability::NotReachable;
    def.language = "French";
    HeadlessDevice device(def);
    EXPECT_EQ(device.InternetReachability(), Reachability::NotReachable);
    EXPECT_EQ(device.SystemLanguage(), "French");
    device.SetReachability(Reachability::ViaCarrierDataNetwork);
    EXPECT_EQ(device.InternetReachability(), Reachability::ViaCarrierDataNetwork);

    ScreenMetrics phone;
    phone.width = 2340;
    phone.height = 1080;
    phone.dpi = 400.0f;
    phone.notchWidth = 80;
    phone.notchHeight = 1080;
    device.SetScreen(phone);
    EXPECT_EQ(device.Screen().notchWidth, 80);
    // No safe area set: the whole screen.
    const ScreenRect whole = device.Screen().EffectiveSafeArea();
    EXPECT_EQ(whole.width, 2340.0f);
    EXPECT_EQ(whole.height, 1080.0f);
    phone.safeArea = {80.0f, 0.0f, 2260.0f, 1080.0f};
    device.SetScreen(phone);
    EXPECT_EQ(device.Screen().EffectiveSafeArea().x, 80.0f);
}

TEST(HeadlessDevice, BatteryLevelIsClampedAndNotANumberMeansUnknown)
{
    HeadlessDevice device;
    EXPECT_EQ(device.BatteryLevel(), 1.0f);
    device.SetBatteryLevel(1.5f);
    EXPECT_EQ(device.BatteryLevel(), 1.0f);
    device.SetBatteryLevel(-0.2f);
    EXPECT_EQ(device.BatteryLevel(), 0.0f);
    device.SetBatteryLevel(std::nanf(""));
    EXPECT_EQ(device.BatteryLevel(), -1.0f);
    EXPECT_EQ(device.GraphicsDeviceName(), "headless");
    EXPECT_GT(device.SystemMemorySize(), 0);
}

}  // namespace
}  // namespace dm::engine::platform
