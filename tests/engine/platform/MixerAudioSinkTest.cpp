/*
 * Plays synthesised sounds through the SDL mixer sink on SDL's dummy driver, so no sound hardware
 * is needed. The fixture keeps encoded sounds in a map and hands the sink a source callback that
 * looks them up by name. Tests open the sink, play sounds or music, and judge the result by its
 * counters and by the warnings it logs.
 */
#include "engine/platform/LogConsole.h"
#include "engine/platform/MixerAudioSink.h"

#include "tests/support/LogCapture.h"
#include "tools/soundgen/SoundSynth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// SDL keeps each thread's error text in a buffer of its own that it never frees; the leak checker of the
// sanitizer builds is told so (in other builds nothing reads this).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2-2.0.so\n";
}

namespace dm::engine::platform
{
namespace
{

class MixerAudioSinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const auto beep = tools::SynthesiseSound("UI_CLICK", 5, 2);
        sounds["click"] = tools::EncodeWav(beep, tools::kSampleRate);
        sounds["tune"] = tools::EncodeWav(tools::SynthesiseSound("BGM", 1, 1), tools::kSampleRate);
        // The packaged sounds are Ogg Vorbis.
        sounds["click.ogg"] = tools::EncodeOgg(beep, tools::kSampleRate, 5);
        sounds["tune.ogg"] = tools::EncodeOgg(tools::SynthesiseSound("BGM", 1, 1), tools::kSampleRate, 1);
        sounds["broken"] = {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'};
    }
    // Clears the driver name so that neither "dummy" nor the unknown driver of the last test
    // reaches later tests in the process.
    void TearDown() override { ::unsetenv("SDL_AUDIODRIVER"); }

    MixerAudioSinkDef Def(int channels = 16)
    {
        return {.source =
                    [this](std::string_view name) {
                        // An unknown name yields an empty vector, which the sink reports as a
                        // missing sound. The `contains` check keeps `operator[]` from adding an
                        // entry for it.
                        return sounds.contains(std::string(name)) ? sounds[std::string(name)]
                                                                  : std::vector<std::uint8_t>{};
                    },
                .channels = channels,
                .console = &LogConsole::Global()};
    }

    std::map<std::string, std::vector<std::uint8_t>> sounds;
};

TEST_F(MixerAudioSinkTest, PlaysSoundsAndMusicOnTheDummyDriver)
{
    MixerAudioSink sink(Def());
    std::string error;
    ASSERT_TRUE(sink.Open(error)) << error;
    EXPECT_EQ(sink.Driver(), "dummy");
    sink.PlaySound("click", 0.5f);
    // A volume above 1 is accepted, and the sound still starts and counts.
    sink.PlaySound("click", 2.0f);
    EXPECT_EQ(sink.SoundsStarted(), 2);
    sink.PlayMusic("tune", true);
    EXPECT_EQ(sink.CurrentMusic(), "tune");
    sink.PlaySound("click.ogg", 1.0f);
    EXPECT_EQ(sink.SoundsStarted(), 3);
    sink.PlayMusic("tune.ogg", true);
    EXPECT_EQ(sink.CurrentMusic(), "tune.ogg");
    sink.StopAll();
    EXPECT_EQ(sink.CurrentMusic(), "");
}

TEST_F(MixerAudioSinkTest, ASoundThatIsMissingOrDoesNotDecodeIsNamedOnceAndPlaysNothing)
{
    tests::LogCapture log;
    log.Expect(LogType::Warning, "sound:");
    log.Expect(LogType::Warning, "music:");
    MixerAudioSink sink(Def());
    std::string error;
    ASSERT_TRUE(sink.Open(error)) << error;
    for (int i = 0; i < 3; ++i)
    {
        sink.PlaySound("nothing", 1.0f);
        sink.PlaySound("broken", 1.0f);
    }
    sink.PlayMusic("nothing", true);
    EXPECT_EQ(sink.SoundsStarted(), 0);
    EXPECT_EQ(sink.CurrentMusic(), "");
    // Seven requests give three warnings: one for each of the two bad sound names, however often
    // repeated, and one for the music. "nothing" is reported once as a sound and once more as
    // music.
    EXPECT_EQ(log.Count(LogType::Warning), 3u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "nothing named nothing"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "broken does not decode"));
}

TEST_F(MixerAudioSinkTest, ASoundWhileEveryChannelPlaysIsDropped)
{
    // With a single channel, the second click arrives while the first still plays; it is dropped
    // rather than queued or cutting the first off.
    MixerAudioSink sink(Def(1));
    std::string error;
    ASSERT_TRUE(sink.Open(error)) << error;
    sink.PlaySound("click", 1.0f);
    sink.PlaySound("click", 1.0f);
    EXPECT_EQ(sink.SoundsStarted(), 1);
}

TEST_F(MixerAudioSinkTest, WithoutASoundDeviceItSaysWhyAndStaysSilent)
{
    ::setenv("SDL_AUDIODRIVER", "dm-no-such-driver", 1);
    // The driver name set above replaces the fixture's "dummy"; it has to be in the environment
    // before Open.
    MixerAudioSink sink(Def());
    std::string error;
    EXPECT_FALSE(sink.Open(error));
    EXPECT_NE(error.find("sound"), std::string::npos) << error;
    EXPECT_FALSE(sink.IsOpen());
    // Calls on a sink that failed to open must do nothing, so a game without sound needs no checks
    // of its own.
    sink.SetSoundVolume(0.5f);
    sink.PlaySound("click", 1.0f);
    sink.PlayMusic("tune", false);
    sink.StopAll();
    EXPECT_EQ(sink.SoundsStarted(), 0);
    EXPECT_EQ(sink.Driver(), "");
}

}  // namespace
}  // namespace dm::engine::platform
