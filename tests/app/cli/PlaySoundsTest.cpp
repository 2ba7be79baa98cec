#include "engine/platform/LogConsole.h"
#include "engine/platform/MixerAudioSink.h"
#include "engine/scene/World.h"

#include "core/pools/SceneWorld.h"

#include "assets/lookup/PathDefine.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/Entity.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/player/PlayerViews.h"

#include "app/cli/PlaySounds.h"
#include "app/settings/AudioMgr.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tools/soundgen/SoundSynth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace dm::app
{
namespace
{

TEST(SoundTable, ReadsTheRowsByIdAndRefusesRowsWithoutTheirFields)
{
    std::string error;
    const auto table = ReadSoundTable(R"([{"ID": 1, "Resource": "Audio/bgm", "AudioType": 1, "volunm": 0.8},
                                          {"ID": 29, "Resource": "Audio/hit", "AudioType": 2}])",
                                      error);
    ASSERT_TRUE(table.has_value()) << error;
    EXPECT_TRUE(table->at(1).music);
    EXPECT_FLOAT_EQ(table->at(1).volume, 0.8f);
    EXPECT_FALSE(table->at(29).music);
    EXPECT_FLOAT_EQ(table->at(29).volume, 1.0f);
    for (const char* bad : {"{}", "[1]", R"([{"ID": "1", "Resource": "a", "AudioType": 1}])",
                            R"([{"ID": 1, "AudioType": 1}])", "[", ""})
    {
        error.clear();
        EXPECT_FALSE(ReadSoundTable(bad, error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// The battle's sound ids through the service and AudioMgr into the mixer, on SDL's dummy driver.
class PlaySoundsTest : public dm::tests::ScratchFolder
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        Quillmere::Core::SceneWorld::Bind(&world);
        // The packaged sounds folder's layout: music in bgm/, the rest in effect/, found by file name.
        const auto ogg =
            tools::EncodeOgg(tools::SynthesiseSound("BATTLE_HIT", 29, 2), tools::kSampleRate, 29);
        std::filesystem::create_directories(root_ / "effect");
        std::ofstream(root_ / "effect/battle_hit.ogg", std::ios::binary)
            .write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
    }
    void TearDown() override
    {
        AudioMgr::DestroyInstance();
        Quillmere::Core::SceneWorld::Bind(nullptr);
        ::unsetenv("SDL_AUDIODRIVER");
    }

    engine::scene::World world;
    dm::tests::LogCapture logs;
};

TEST_F(PlaySoundsTest, ABattleSoundIdPlaysItsClipFromTheSoundsFolder)
{
    std::map<std::int32_t, SoundRow> table{{29, {.id = 29, .resource = "battle_hit"}},
                                           {30, {.id = 30, .resource = "not_there"}}};
    PlaySounds sounds(table, root_);
    engine::platform::MixerAudioSink mixer({.source = &PlaySounds::ClipBytes});
    std::string error;
    ASSERT_TRUE(mixer.Open(error)) << error;
    AudioMgr::instance()->SetSink(&mixer);
    sounds.Play(29);
    sounds.Play(29);
    sounds.Play(30);  // its clip is missing: nothing
    sounds.Play(77);  // no row: named once
    sounds.Play(77);
    EXPECT_EQ(mixer.SoundsStarted(), 2);
    EXPECT_EQ(sounds.Played(), (std::vector<std::int32_t>{29, 29, 30, 77, 77}));
    std::size_t named = 0;
    for (const auto& e : logs.Entries())
    {
        named += e.text.find("no row 77") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(named, 1u);
    EXPECT_FALSE(AudioMgr::instance()->ClipBytes("Assets/HotfixRes/Audio/effect/battle_hit.ogg").empty())
        << "the clip is the folder's file, by the path the lookup would give it";
    AudioMgr::instance()->SetSink(nullptr);
}

// Inside the lobby the name lookup is installed: the service plays through it, and takes over neither
// the path rule nor the loader, so the lobby's clips keep coming from its bundles.
TEST_F(PlaySoundsTest, ALookupAlreadyInstalledFindsTheClips)
{
    std::vector<std::string> asked;
    Quillmere::Define::PathDefine::AudioPathHandler = [&asked](std::string_view name)
    {
        asked.emplace_back(name);
        return "Assets/HotfixRes/Audio/effect/" + std::string(name) + ".ogg";
    };
    {
        PlaySounds sounds({{29, {.id = 29, .resource = "battle_hit"}}}, root_ / "nowhere");
        sounds.Play(29);
        Quillmere::Define::PathDefine::AudioPathHandler("bgm_hall");
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"battle_hit", "bgm_hall"}));
    Quillmere::Define::PathDefine::AudioPathHandler = nullptr;
}

// A file that is not there, or not a table, plays silent and says why; a good one gives its rows.
TEST_F(PlaySoundsTest, TheTableFileIsReadOrItsProblemNamed)
{
    std::ofstream(root_ / "good.json") << R"([{"ID": 1, "Resource": "Audio/bgm", "AudioType": 1}])";
    std::ofstream(root_ / "bad.json") << R"([{"ID": 1}])";
    struct Case
    {
        const char* file;
        std::size_t rows;
        const char* problem;
    };
    for (const Case& c : {Case{"good.json", 1, ""}, Case{"bad.json", 0, "bad.json: row 0"},
                          Case{"missing.json", 0, "missing.json: no such file"}})
    {
        std::string problem;
        EXPECT_EQ(LoadSoundTable(root_ / c.file, problem).size(), c.rows) << c.file;
        if (*c.problem == 0)
        {
            EXPECT_EQ(problem, "") << c.file;
        }
        else
        {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
    // No regular file at all: refused on sight (the FIFO's open does not wait, the device and the 2 GiB
    // are not read), the path and the true cause named, and the play goes on silent.
    for (const dm::tests::Hostile kind : dm::tests::kHostileSpecials)
    {
        const auto file = root_ / "hostile.json";
        dm::tests::Plant(kind, file);
        std::string problem;
        EXPECT_TRUE(LoadSoundTable(file, problem).empty()) << dm::tests::HostileName(kind);
        EXPECT_NE(problem.find(file.string() + ": " + std::string(dm::tests::HostileCause(kind))),
                  std::string::npos)
            << problem;
    }
}

// The lobby's window makes one service a battle: each gives back what the lobby had.
TEST_F(PlaySoundsTest, WhatTheServiceTookOverIsGivenBackWhenItGoes)
{
    bool calledOld = false;
    AudioMgr::Play2DAction = [&](int) { calledOld = true; };
    for (int battle = 0; battle < 2; ++battle)
    {
        PlaySounds sounds({}, root_);
        sounds.Play(1);
        EXPECT_FALSE(calledOld);
        engine::platform::MixerAudioSink silent({.source = &PlaySounds::ClipBytes});
        EXPECT_EQ(sounds.Report(silent)["asked"], nlohmann::json::array({1}));
        EXPECT_EQ(sounds.Report(silent)["device"], false);
    }
    ASSERT_TRUE(AudioMgr::Play2DAction);
    AudioMgr::Play2DAction(1);
    EXPECT_TRUE(calledOld);
    AudioMgr::Play2DAction = {};
}

// In front of the battle's own presentation: sounds are heard here, everything else (camera, wipes,
// effects, map objects) still reaches what was installed before.
TEST_F(PlaySoundsTest, TheSoundSinksHandEverythingButTheSoundsOnToTheBattlePresentation)
{
    struct Match final : GamePlay::World::IMatchPresentation
    {
        std::vector<std::string> calls;
        void ResetCamera() override { calls.push_back("reset"); }
        void AddCameraTarget(GamePlay::Entity&, float, float) override { calls.push_back("target"); }
        void ShowLockOnMarker(GamePlay::Entity*, float) override { calls.push_back("lock-on"); }
        void Play2DSound(std::int32_t) override { calls.push_back("sound"); }
    } match;
    struct Effects final : GamePlay::IBattleEffects
    {
        int impactLines = 0;
        void PlayImpactLine(dm::engine::fixmath::FloatVector3, float) override { ++impactLines; }
    } effects;
    struct Map final : GamePlay::IMapObjectPresentation
    {
        int tinted = 0;
        void PlayTintedPFX(std::int32_t, dm::engine::fixmath::FloatVector3, dm::engine::scene::Color) override
        {
            ++tinted;
        }
    } map;
    GamePlay::BattleContext context;
    context.Slot<GamePlay::World::MatchServices>().view = &match;
    context.Slot<GamePlay::PlayerEffects>().effects = &effects;
    context.Slot<GamePlay::MapObjectServices>().presentation = &map;
    PlaySounds sounds({}, root_);
    // Installed twice (a second battle of the window) it still wraps the battle's own, not itself.
    sounds.Install(context);
    sounds.Install(context);
    GamePlay::Entity hero;
    GamePlay::World::IMatchPresentation& view = *context.Slot<GamePlay::World::MatchServices>().view;
    view.ResetCamera();
    view.AddCameraTarget(hero, 1.0f, 0.0f);
    view.ShowLockOnMarker(&hero, 1.0f);
    view.Play2DSound(29);
    context.Slot<GamePlay::PlayerEffects>().effects->PlayImpactLine({}, 90.0f);
    context.Slot<GamePlay::PlayerEffects>().effects->Play3DSound(30, hero);
    context.Slot<GamePlay::MapObjectServices>().presentation->PlayTintedPFX(3, {}, {1.0f, 0.0f, 0.0f, 1.0f});
    context.Slot<GamePlay::MapObjectServices>().presentation->Play3DSound(38, hero);
    EXPECT_EQ(match.calls, (std::vector<std::string>{"reset", "target", "lock-on"}));
    EXPECT_EQ(effects.impactLines, 1);
    EXPECT_EQ(map.tinted, 1);
    EXPECT_EQ(sounds.Played(), (std::vector<std::int32_t>{29, 30, 38}));
}

}  // namespace
}  // namespace dm::app
