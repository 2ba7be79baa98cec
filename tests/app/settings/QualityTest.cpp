#include "engine/platform/HeadlessDevice.h"
#include "engine/platform/VirtualClock.h"

#include "core/storage/UtilFiles.h"
#include "core/util/AppConfig.h"

#include "tables/blob/TableMgrMain.h"
#include "tables/content/ContentCompiler.h"

#include "app/settings/QualityManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{

using Role::FrameQualityType;

TEST(QualityManager, TheFrameRateFollowsTheScreensRefreshRate)
{
    struct Case
    {
        int hertz;
        FrameQualityType level;
        int expected;
    };
    const Case cases[] = {
        {144, FrameQualityType::Hight, 72},  {144, FrameQualityType::Low, 48},
        {144, FrameQualityType::Medium, 48}, {120, FrameQualityType::Hight, 60},
        {120, FrameQualityType::Low, 30},    {120, FrameQualityType::Medium, 30},
        {60, FrameQualityType::Hight, 60},   {60, FrameQualityType::Low, 30},
        {90, FrameQualityType::Hight, 90},
    };
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.hertz) + " Hz, level " + std::to_string(static_cast<int>(c.level)));
        dm::engine::platform::VirtualClock clock({.refreshRate = c.hertz});
        QualityManager quality;
        quality.Bind(nullptr, &clock);
        quality.SetFrame(c.level);
        EXPECT_EQ(quality.Engine().targetFrameRate, c.expected);
        EXPECT_EQ(Quillmere::Config::AppConfig::frameRate, c.expected);
        EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Log,
                                  "targetFrameRate:" + std::to_string(c.expected)));
    }
}

TEST(QualityManager, TheGraphicsLevelHalvesTexturesAndShrinksTheScreenBelowHight)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    Quillmere::Config::AppConfig::APPW = 2400;
    Quillmere::Config::AppConfig::APPH = 1080;
    QualityManager quality;
    quality.SetGraphics(Role::GraphicsQualityType::Hight);
    EXPECT_EQ(quality.Engine().masterTextureLimit, 0);
    EXPECT_EQ(quality.Engine().screenWidth, 2400);
    quality.SetGraphics(Role::GraphicsQualityType::Medium);
    EXPECT_EQ(quality.Engine().masterTextureLimit, 1);
    EXPECT_FALSE(quality.Engine().softParticles);
    EXPECT_EQ(quality.Engine().screenWidth, 2160);
    EXPECT_EQ(quality.Engine().screenHeight, 972);
    Quillmere::Config::AppConfig::APPW = 0;
    Quillmere::Config::AppConfig::APPH = 0;
}

TEST(QualityManager, ADeviceOutsideThePerformanceTableGetsLowFramesAndHighGraphics)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    dm::engine::platform::HeadlessDevice device;
    QualityManager quality;
    quality.Bind(&device, nullptr);
    auto frame = FrameQualityType::Hight;
    auto graphics = Role::GraphicsQualityType::Low;
    quality.Recommend(frame, graphics);  // no table is loaded: no device is listed
    EXPECT_EQ(frame, FrameQualityType::Low);
    EXPECT_EQ(graphics, Role::GraphicsQualityType::Hight);
}

// A device named as in the performance tables of these tests.
class TableDevice final : public dm::engine::platform::DeviceInfo
{
public:
    explicit TableDevice(int memory) : memory_(memory) {}
    dm::engine::platform::Reachability InternetReachability() const override { return {}; }
    std::string DeviceUniqueIdentifier() const override { return "id"; }
    std::string SystemLanguage() const override { return "English"; }
    dm::engine::platform::ScreenMetrics Screen() const override { return {}; }
    float BatteryLevel() const override { return 1.0f; }
    std::string DeviceModel() const override { return "test"; }
    std::string OperatingSystem() const override { return "test"; }
    std::string GraphicsDeviceName() const override { return "Software Renderer"; }
    int SystemMemorySize() const override { return memory_; }

private:
    int memory_;
};

Role::GraphicsQualityType RecommendedGraphics(int memory)
{
    TableDevice device(memory);
    QualityManager quality;
    quality.Bind(&device, nullptr);
    auto frame = FrameQualityType::Hight;
    auto graphics = Role::GraphicsQualityType::Hight;
    quality.Recommend(frame, graphics);
    EXPECT_EQ(frame, FrameQualityType::Low);
    return graphics;
}

TEST(QualityManager, ATableDeviceDecidedByMemoryIsHighOnlyAboveItsLowMark)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    ASSERT_TRUE(TableMgrMain::LoadTable(*Util::ReadBinaryFile(DM_BUILD_CONTENT_DIR "/Cfgs/totalm")).ok());
    EXPECT_EQ(RecommendedGraphics(4000), Role::GraphicsQualityType::Hight);
    EXPECT_EQ(RecommendedGraphics(3072), Role::GraphicsQualityType::Low);
    EXPECT_EQ(logs.Count(dm::engine::platform::LogType::Error), 0u);  // the sample names each device once
}

TEST(QualityManager, OfTwoRowsForOneDeviceTheLaterCountsAndTheRepeatIsLogged)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    const dm::tests::TempFolder dir("quality_tables");
    for (const auto& entry : std::filesystem::directory_iterator(DM_CONTENT_TABLES_DIR))
    {
        std::filesystem::copy(entry.path(), dir / entry.path().filename());
    }
    // The earlier row decides by its performance flag, the later by memory above 3072 MB.
    dir.Write("TablePerformanceConfig.json", R"([
      {"ID": 1, "deviceName": "Software Renderer", "performance": 0, "openLocation": false, "lowMemory": 0, "heightMemory": 0},
      {"ID": 2, "deviceName": "Software Renderer", "performance": 0, "openLocation": true, "lowMemory": 3072, "heightMemory": 6144}
    ])");
    std::vector<std::uint8_t> blob;
    ASSERT_TRUE(dm::tables::ContentCompiler::CompileStore(*dm::tables::ContentCompiler::FindStore("core"),
                                                          dir.Root(), blob)
                    .ok());
    ASSERT_TRUE(TableMgrMain::LoadTable(blob).ok());
    EXPECT_EQ(RecommendedGraphics(4000), Role::GraphicsQualityType::Hight);
    EXPECT_EQ(RecommendedGraphics(3072), Role::GraphicsQualityType::Low);
    EXPECT_EQ(logs.Count(dm::engine::platform::LogType::Error), 2u);  // one repeated name per filling
}

}  // namespace
