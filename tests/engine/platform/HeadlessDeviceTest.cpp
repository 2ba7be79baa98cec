/*
 * Checks the device that answers platform questions without a real screen or phone: language,
 * device id, reachability, screen and battery. Static helpers are tested on plain inputs first,
 * such as a locale string, a machine id or a folder of supplies. A device built from a
 * HeadlessDeviceDef must then give the configured values or those set later. The battery has two
 * sources: a readable supply folder wins, and the configured level is used when no battery can be
 * read from it.
 */
#include "engine/platform/HeadlessDevice.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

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
    // Encoding and "@" suffixes are dropped and case is ignored, so "JA_jp" is Japanese. For "zh"
    // the region picks the script: CN and SG give simplified, TW and HK traditional, and no region
    // plain "Chinese". "C" and "POSIX" count as English, while an empty or unlisted code is
    // "Unknown".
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
    // The two machine ids differ in the last digit alone, which must be enough to change the
    // result.
    EXPECT_NE(id, HeadlessDevice::DeviceIdFromMachineId("4c4c4544004e4b10804bb4c04f463534"));
    EXPECT_EQ(id.find(machine.substr(0, 8)), std::string::npos);
    // No machine id gives no device id, rather than a hash of nothing that such machines would
    // share.
    EXPECT_EQ(HeadlessDevice::DeviceIdFromMachineId(""), "");

    HeadlessDevice fromMachine;
    EXPECT_FALSE(fromMachine.DeviceUniqueIdentifier().empty());
    HeadlessDeviceDef def;
    // A configured id is returned as given, without hashing.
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
    // Starts right of the 80-wide notch and reaches the far edge: 80 + 2260 = 2340. Once set, it
    // replaces the whole-screen answer.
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
    // The answer of -1 lies outside the clamped range 0 to 1, so unknown cannot be mistaken for an
    // empty battery.
    device.SetBatteryLevel(std::nanf(""));
    EXPECT_EQ(device.BatteryLevel(), -1.0f);
    EXPECT_EQ(device.GraphicsDeviceName(), "headless");
    EXPECT_GT(device.SystemMemorySize(), 0);
}

// A power-supply folder as Linux lists it: each supply a folder of one-line attribute files.
struct Supply
{
    std::string name;
    std::string type;
    std::optional<std::string> capacity;  ///< no file when empty
    std::string status = "Discharging";
    // Takes precedence over the capacity text: a named pipe is made in place of the file.
    bool capacityIsFifo = false;
};

TEST(HeadlessDevice, ReadsTheBatteryOfAPowerSupplyFolderAndIgnoresWhatIsNotOne)
{
    struct Case
    {
        const char* what;
        std::vector<Supply> supplies;
        std::optional<float> level;
    };
    // Capacities are percentages, and several batteries are averaged: (40 + 80) / 2 = 60 gives
    // 0.6. An unreadable one is left out, not counted as zero, so "abc" beside 90 gives 0.9 and
    // not 0.45. The "1" of a Mains supply is ignored because of its type. Without a capacity file,
    // a status of "Full" stands for 1, but "Charging" tells no level. Text out of the range 0 to
    // 100 is rejected, not clamped.
    const std::vector<Case> cases = {
        {"no supply", {}, std::nullopt},
        {"mains only", {{"AC", "Mains", "1"}}, std::nullopt},
        {"37 %", {{"AC", "Mains", "1"}, {"BAT0", "Battery", "37\n"}}, 0.37f},
        {"empty", {{"BAT0", "Battery", "0\n"}}, 0.0f},
        {"garbage", {{"BAT0", "Battery", "abc\n"}}, std::nullopt},
        {"a sign", {{"BAT0", "Battery", "-5\n"}}, std::nullopt},
        {"over 100", {{"BAT0", "Battery", "150\n"}}, std::nullopt},
        {"no capacity, full", {{"BAT0", "Battery", std::nullopt, "Full\n"}}, 1.0f},
        {"no capacity, charging", {{"BAT0", "Battery", std::nullopt, "Charging\n"}}, std::nullopt},
        {"a FIFO for capacity", {{"BAT0", "Battery", "", "Discharging", true}}, std::nullopt},
        {"two batteries", {{"BAT0", "Battery", "40\n"}, {"BAT1", "Battery", "80\n"}}, 0.6f},
        {"one good of two", {{"BAT0", "Battery", "abc"}, {"BAT1", "Battery", "90"}}, 0.9f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that no supply of an earlier one is counted.
        const dm::tests::TempFolder folder("dm_power");
        for (const Supply& supply : c.supplies)
        {
            folder.Write(supply.name + "/type", supply.type + "\n");
            folder.Write(supply.name + "/status", supply.status);
            if (supply.capacityIsFifo)
            {
                // Opening a pipe for reading normally blocks until a writer comes, and none does
                // here, so a reader that waited would hang the test.
                ASSERT_EQ(::mkfifo((folder / supply.name / "capacity").c_str(), 0600), 0);
            }
            else if (supply.capacity)
            {
                folder.Write(supply.name + "/capacity", *supply.capacity);
            }
        }
        const std::optional<float> level = HeadlessDevice::BatteryLevelFromSupplies(folder.Root());
        // An empty battery (0) and no battery (no value) must stay distinct. Stopping on a
        // mismatch also ensures the expected value exists when it is read below.
        ASSERT_EQ(level.has_value(), c.level.has_value());
        if (level)
        {
            EXPECT_NEAR(*level, *c.level, 1e-6f);
        }

        // The device reads the folder each time; while no battery reads, the level it was given stands.
        HeadlessDeviceDef def;
        // Differs from the levels in the table and from the default of 1, so a fallback can be
        // told from a reading.
        def.batteryLevel = 0.5f;
        def.powerSupplies = folder.Root();
        const HeadlessDevice device(def);
        EXPECT_NEAR(device.BatteryLevel(), c.level.value_or(0.5f), 1e-6f);
    }
    EXPECT_EQ(HeadlessDevice::BatteryLevelFromSupplies("/nonexistent/power_supply"), std::nullopt);
}

TEST(HeadlessDevice, SeesTheBatteryChangeBetweenReads)
{
    const dm::tests::TempFolder folder("dm_power");
    folder.Write("BAT0/type", "Battery\n");
    folder.Write("BAT0/capacity", "80\n");
    HeadlessDeviceDef def;
    def.powerSupplies = folder.Root();
    // Built once and kept through the writes below, so a level cached at construction would fail
    // the later checks.
    const HeadlessDevice device(def);
    EXPECT_NEAR(device.BatteryLevel(), 0.8f, 1e-6f);
    folder.Write("BAT0/capacity", "15\n");
    EXPECT_NEAR(device.BatteryLevel(), 0.15f, 1e-6f);
    // The capacity file still says 15, but a battery marked as not present does not count. The
    // device returns to its own level, which this definition leaves at the default of 1.
    folder.Write("BAT0/present", "0\n");
    EXPECT_EQ(device.BatteryLevel(), 1.0f);
}

}  // namespace
}  // namespace dm::engine::platform
