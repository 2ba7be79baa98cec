/*
 * Covers the global game definitions: how the language is chosen, how options are stored as JSON,
 * the colour and background lookups, and the screen offsets for notched displays. The options and
 * screen values are static state that a later call overwrites, so each check follows directly
 * after the call that sets it.
 */
#include "core/storage/LocalStorage.h"
#include "core/util/AppConfig.h"
#include "core/util/GlobleDefine.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using dm::engine::platform::ScreenOrientation;
using Quillmere::Config::AppConfig;
using Quillmere::Define::GlobleDefine;

class GlobleDefineTest : public dm::tests::ScratchFolder
{
protected:
    void SetUp() override
    {
        // The base goes first so that root_ is ready to become the storage folder. Options are
        // then read from a scratch folder and not from data left by another run.
        ScratchFolder::SetUp();
        Quillmere::Core::LocalData::SetPersistentDataPath(root_);
    }
};

TEST_F(GlobleDefineTest, LanguageComesFromTheRecordTheDeviceOrThePublicationLanguage)
{
    // The first argument is the device language, the second the publication language. Nothing is
    // stored yet and French is not accepted from the device, so English is used; ChineseSimplified
    // is accepted.
    GlobleDefine::LoadGameOptions("French", "English");
    EXPECT_EQ(GlobleDefine::localOptions.language, "English");
    GlobleDefine::LoadGameOptions("ChineseSimplified", "English");
    EXPECT_EQ(GlobleDefine::localOptions.language, "ChineseSimplified");
    EXPECT_EQ(GlobleDefine::GetCurrentLanString(0), "载入中...");

    // A stored language wins over both arguments, even French, which was refused as a device
    // language above.
    Role::GameOptions stored;
    stored.language = "French";
    ASSERT_TRUE(
        Quillmere::Tools::LocalStorage::WriteTable(stored, Quillmere::Tools::LocalStorage::SETTING_TB));
    GlobleDefine::LoadGameOptions("ChineseSimplified", "English");
    EXPECT_EQ(GlobleDefine::localOptions.language, "French");
    // French is kept as the setting but gets the English texts.
    EXPECT_EQ(GlobleDefine::GetCurrentLanString(0), "Loading...");
    EXPECT_EQ(GlobleDefine::GetCurrentLanString(12), "Resource Download");
    // Valid indexes end at 12. One past the end, or a negative one, gives an empty text.
    EXPECT_EQ(GlobleDefine::GetCurrentLanString(13), "");
    EXPECT_EQ(GlobleDefine::GetCurrentLanString(-1), "");
}

TEST(GameOptions, DefaultsAndStoredForm)
{
    const Role::GameOptions options;
    EXPECT_FALSE(options.screenShakeEnabled);
    EXPECT_TRUE(options.vibrationEnabled && options.freezeFramesEnabled && options.enableSlowMo);
    // Compares the whole text, so key order, enums as plain numbers and the "1.0" form of floats
    // are all part of the stored format.
    EXPECT_EQ(Util::ToJson(options),
              R"({"language":"","recordReplays":false,"vibrationEnabled":true,"screenShakeEnabled":false,)"
              R"("freezeFramesEnabled":true,"enableSlowMo":true,"frameQuality":0,"graphicsQuality":2,)"
              R"("sfxVolume":1.0,"musicVolume":1.0})");
    // A record with only some of the keys still parses; 1 reads back as Medium.
    const auto back = Util::ParseJson<Role::GameOptions>(R"({"graphicsQuality":1,"sfxVolume":0.5})");
    EXPECT_EQ(back.graphicsQuality, Role::GraphicsQualityType::Medium);
    EXPECT_EQ(back.sfxVolume, 0.5f);
}

TEST(GlobleDefine, PalettesAndBackgrounds)
{
    const auto white = GlobleDefine::QualityColor(0);
    EXPECT_EQ(white.r, 1.0f);
    EXPECT_EQ(GlobleDefine::QualityColor(5).g, 1.0f);
    EXPECT_EQ(GlobleDefine::QualityColor(1).g, 151.0f / 255.0f);
    EXPECT_EQ(GlobleDefine::QualityHexColor(3), "#E88E1A");
    // An index outside the palette falls back to white.
    EXPECT_EQ(GlobleDefine::QualityHexColor(9), "#FFFFFF");
    EXPECT_EQ(GlobleDefine::GetItemRewardBG(4), "quality4");
    // Quality 0 has no number in its name, unlike quality 4.
    EXPECT_EQ(GlobleDefine::GetItemRewardBG(0), "quality");
    EXPECT_EQ(GlobleDefine::GetSkillBG(1), "skill_circle_bg_red");
    EXPECT_EQ(GlobleDefine::GetSkillBG(3), "skill_circle_bg_green");
    EXPECT_EQ(GlobleDefine::GetSkillTypeIcon(Quillmere::Define::SkillColor::Blue),
              "battle_choose_type_blue_icon");
    EXPECT_EQ(GlobleDefine::GetSkillColor(2).b, 201.0f / 255.0f);
    EXPECT_EQ(GlobleDefine::OutlineScaleForStyle(2), 0.6f);
    EXPECT_EQ(GlobleDefine::OutlineScaleForStyle(1), 1.0f);
}

TEST(AppConfig, ScreenMetricsAndNotchOffsets)
{
    dm::tests::LogCapture log;
    // Silenced messages are still captured, which the Contains check at the end relies on.
    log.SilenceAll();
    AppConfig::Init({.width = 1600, .height = 1080}, 60);
    EXPECT_TRUE(AppConfig::IsLessMinRatio);
    EXPECT_EQ(AppConfig::APPSCALERATE, 1.0f);

    struct Case
    {
        int width;
        const char* answer;
        ScreenOrientation orientation;
        int expected;
    };
    // The answer text holds two numbers. At 2400 x 1080, "0,0" gives an offset of 65, negated for
    // LandscapeRight, and "80,90" gives 90; at 1920 the offset is 0 despite the notch. Expecting 7
    // means the call must leave the offset alone: empty, incomplete or non-numeric answers, and
    // portrait.
    const std::vector<Case> cases = {
        {2400, "0,0", ScreenOrientation::LandscapeLeft, 65},
        {2400, "0,0", ScreenOrientation::LandscapeRight, -65},
        {2400, "80,90", ScreenOrientation::LandscapeLeft, 90},
        {1920, "80,90", ScreenOrientation::LandscapeLeft, 0},
        {2400, "", ScreenOrientation::LandscapeLeft, 7},
        {2400, "80", ScreenOrientation::LandscapeLeft, 7},
        {2400, "80,x", ScreenOrientation::LandscapeLeft, 7},
        {2400, "80,90", ScreenOrientation::Portrait, 7},
    };
    for (const auto& c : cases)
    {
        AppConfig::Init({.width = c.width, .height = 1080}, 60);
        // Set after Init and on every pass, so that 7 marks an untouched offset and no result
        // carries over from the case before.
        AppConfig::adapterOffsetx = 7;
        AppConfig::SetUIAdapt(c.answer, true, c.orientation);
        EXPECT_EQ(AppConfig::adapterOffsetx, c.expected) << c.width << " " << c.answer;
    }
    EXPECT_TRUE(
        log.Contains(dm::engine::platform::LogType::Log, "qualitySetting_SetUIAdapt_notchscreenH:90"));
}
