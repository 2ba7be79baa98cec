#include "engine/platform/AudioSink.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/pools/SceneWorld.h"
#include "core/storage/LocalData.h"
#include "core/storage/LocalStorage.h"
#include "core/util/GlobleDefine.h"

#include "assets/loader/AssetObjects.h"
#include "assets/loader/Assets.h"
#include "assets/lookup/PathDefine.h"

#include "app/settings/AudioMgr.h"
#include "app/settings/QualityManager.h"
#include "app/settings/SettingsSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

class Package final : public LanguagePackage
{
public:
    explicit Package(std::set<std::string, std::less<>> held) : held_(std::move(held)) {}
    bool Has(std::string_view language) const override { return held_.contains(language); }
    void Use(std::string_view language) override { current = language; }
    std::string current;

private:
    std::set<std::string, std::less<>> held_;
};

class SettingsFixture : public dm::tests::ScratchFolder
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        Quillmere::Core::SceneWorld::Bind(&world);
        Quillmere::Core::LocalData::SetPersistentDataPath(root_);
        SettingsSystem::ResetInstance();
        QualityManager::instance()->Reset();
    }
    void TearDown() override
    {
        SettingsSystem::ResetInstance();
        AudioMgr::DestroyInstance();
        Quillmere::Core::SceneWorld::Bind(nullptr);
    }
    SettingsSystem& Fresh(std::string systemLanguage = "English")
    {
        SettingsSystem::ResetInstance();
        auto& s = SettingsSystem::instance();
        s.SetEnvironment({.languages = &package,
                          .systemLanguage = [systemLanguage] { return systemLanguage; },
                          .publicationLanguage = [] { return std::string("English"); }});
        return s;
    }
    std::optional<Role::GameOptions> Stored() const
    {
        return Quillmere::Tools::LocalStorage::ReadTable<Role::GameOptions>(
            Quillmere::Tools::LocalStorage::SETTING_TB);
    }

    dm::engine::scene::World world;
    dm::tests::LogCapture logs;
    Package package{{"English", "ChineseSimplified"}};
};

TEST_F(SettingsFixture, TheFirstRunsRecommendationIsSavedAndALaterRunKeepsTheStoredOptions)
{
    auto& first = Fresh();
    first.data();
    EXPECT_TRUE(first.isInitedSetting());
    ASSERT_TRUE(Stored().has_value());  // the language step already wrote the record
    // The options are changed behind the record's back, as the recommendation does: it must reach
    // storage too, not wait for a later change.
    first.data().graphicsQuality = Role::GraphicsQualityType::Low;
    first.RecommendSetting();
    ASSERT_TRUE(Stored().has_value());
    EXPECT_EQ(Stored()->graphicsQuality, Role::GraphicsQualityType::Hight);
    EXPECT_EQ(Stored()->frameQuality, Role::FrameQualityType::Low);
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Log, "Recommend Graphics Setting:Hight"));

    auto& second = Fresh();
    second.SetFPSVolume(true);
    second.RecommendSetting();
    EXPECT_FALSE(second.isInitedSetting());
    EXPECT_EQ(Stored()->frameQuality, Role::FrameQualityType::Hight);  // not recommended again
}

TEST_F(SettingsFixture, ALanguageThePackageLacksFallsBackToTheChannelsOne)
{
    auto& s = Fresh("French");
    s.data();
    EXPECT_EQ(s.data().language, "English");
    EXPECT_EQ(package.current, "English");
    EXPECT_TRUE(s.SetLanguage("ChineseSimplified"));
    EXPECT_FALSE(s.SetLanguage("Klingon"));
    EXPECT_EQ(Stored()->language, "English");  // SetLanguage alone does not save
    s.ChangeLanguage("ChineseSimplified");
    EXPECT_EQ(Stored()->language, "ChineseSimplified");
}

TEST_F(SettingsFixture, AChangedLanguageIsAnnouncedOnceEverythingSpeaksIt)
{
    auto& s = Fresh();
    s.data();
    std::vector<std::string> seen;
    const auto watch = Quillmere::Core::EventsManager::EventHandler::From(
        &seen, [&](Quillmere::Core::EventData&)
        { seen.push_back(package.current + "/" + Quillmere::Define::GlobleDefine::localOptions.language); });
    Quillmere::Core::EventsManager::Subscrib(Quillmere::Define::EventDefine::ON_LANGUAGE_CHANGE, watch);
    s.ChangeLanguage("ChineseSimplified");
    s.ChangeLanguage("ChineseSimplified");
    s.ChangeLanguage("Klingon");  // falls back to the channel's English
    Quillmere::Core::EventsManager::UnSubscrib(Quillmere::Define::EventDefine::ON_LANGUAGE_CHANGE, watch);
    EXPECT_EQ(seen, (std::vector<std::string>{"ChineseSimplified/ChineseSimplified", "English/English"}));
}

TEST(SettingsSystem, ChineseNamesTakeTheCjkFontAndEveryOtherTheLatinOne)
{
    for (const char* cjk : {"Chinese", "ChineseSimplified", "ChineseTraditional"})
    {
        EXPECT_EQ(SettingsSystem::FontFor(cjk), "SourceHanSansCN-Medium.otf") << cjk;
    }
    EXPECT_EQ(SettingsSystem::FontFor("English"), "AlegreyaSansSC-Medium.ttf");
}

TEST_F(SettingsFixture, TheSwitchesSetTheVolumesAndSaveAtOnce)
{
    auto& s = Fresh();
    s.SetMusicVolume(false);
    s.SetSfxVolume(false);
    EXPECT_EQ(AudioMgr::instance()->BGMVolume(), 0.0f);
    EXPECT_EQ(AudioMgr::instance()->EffectVolmue(), 0.0f);
    EXPECT_EQ(Stored()->musicVolume, 0.0f);
    EXPECT_EQ(Stored()->sfxVolume, 0.0f);
    s.SetMusicVolume(true);
    EXPECT_EQ(Stored()->musicVolume, 1.0f);
}

// Sounds come through the audio resolver from the asset loader; here a development loader serves clips
// by name.
class AudioFixture : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        Resvault::Assets::development = true;
        Resvault::Assets::assetLoader = [](const std::string& path,
                                           Resvault::AssetType) -> std::shared_ptr<Resvault::Asset>
        {
            if (path.find("missing") != std::string::npos)
            {
                return nullptr;
            }
            return std::make_shared<Resvault::AudioClipAsset>(
                Resvault::AssetType::AudioClip, path, std::make_shared<std::vector<std::uint8_t>>(4, 0), 0,
                4);
        };
        Quillmere::Define::PathDefine::AudioPathHandler = [](std::string_view name)
        { return "Assets/HotfixRes/Audio/" + std::string(name) + ".ogg"; };
        audio = AudioMgr::instance();
        audio->SetSink(&sink);
        sink.Clear();
    }
    void TearDown() override
    {
        Quillmere::Define::PathDefine::ClearHandlers();
        Resvault::Assets::Reset();
        SettingsFixture::TearDown();
    }
    dm::engine::platform::RecordingAudioSink sink;
    AudioMgr* audio = nullptr;
};

TEST_F(AudioFixture, MusicOfTheSameClipGoesOnUnlessRestartedAndAMissingClipPlaysNothing)
{
    audio->PlayBGM("hall");
    audio->PlayBGM("hall");
    audio->PlayBGM("hall", 1.0f, true);
    audio->PlayBGM("battle");
    audio->PlayBGM("missing");
    std::vector<std::string> played;
    for (const auto& call : sink.Calls())
    {
        if (call.op == dm::engine::platform::RecordingAudioSink::Op::PlayMusic)
        {
            played.push_back(call.name);
        }
    }
    EXPECT_EQ(played,
              (std::vector<std::string>{"Assets/HotfixRes/Audio/hall.ogg", "Assets/HotfixRes/Audio/hall.ogg",
                                        "Assets/HotfixRes/Audio/battle.ogg"}));
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Log, "没有找到音频片段：missing"));
}

TEST_F(AudioFixture, TheClipsItPlayedAreReadableByNameForASinkThatDecodesThem)
{
    audio->PlayEffectAudio("click");
    audio->PlayBGM("hall");
    EXPECT_EQ(audio->ClipBytes("Assets/HotfixRes/Audio/click.ogg"), (std::vector<std::uint8_t>(4, 0)));
    EXPECT_EQ(audio->ClipBytes("Assets/HotfixRes/Audio/hall.ogg").size(), 4u);
    EXPECT_TRUE(audio->ClipBytes("Assets/HotfixRes/Audio/never.ogg").empty());
    audio->PlayEffectAudio("missing");
    EXPECT_TRUE(audio->ClipBytes("Assets/HotfixRes/Audio/missing.ogg").empty());
}

TEST_F(AudioFixture, APlacedSoundIsHeardOnlyInFrontOfTheCameraAndInsideItsView)
{
    auto& cameraObject = world.CreateGameObject({.name = "Main Camera"});
    auto& camera = cameraObject.AddComponent<dm::engine::render::Camera>();
    audio->SetMainCamera(&camera);
    struct Case
    {
        const char* name;
        dm::engine::scene::Vector3 at;
        bool heard;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, true}, {"behind", {0, 0, -10}, false}, {"far aside", {500, 0, 10}, false}};
    for (const Case& c : cases)
    {
        sink.Clear();
        auto& source = world.CreateGameObject({.name = c.name});
        source.GetTransform().SetPosition(c.at);
        audio->PlayEffectAudio("hit", &source);
        EXPECT_EQ(!sink.Calls().empty(), c.heard) << c.name;
    }
}

}  // namespace
