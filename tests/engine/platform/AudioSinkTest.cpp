/*
 * Drives a RecordingAudioSink through the AudioSink interface, then compares its log of calls and
 * its current track with what was asked.
 */
#include "engine/platform/AudioSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace dm::engine::platform
{
namespace
{

using Op = RecordingAudioSink::Op;
using Call = RecordingAudioSink::Call;

TEST(RecordingAudioSink, RecordsCallsInOrderWithClampedVolumes)
{
    RecordingAudioSink sink;
    AudioSink& audio = sink;
    audio.PlayMusic("lobby", true);
    audio.PlaySound("click", 0.5f);
    audio.PlaySound("boom", 3.0f);
    // Not a number must be recorded as 0, as must -1 below, while the 3 above becomes 1.
    audio.SetSoundVolume(std::nanf(""));
    audio.SetMusicVolume(-1.0f);
    audio.PlayMusic("battle", false);
    // A new PlayMusic replaces "lobby" without a stop between them. StopAll later empties the
    // name.
    EXPECT_EQ(sink.CurrentMusic(), "battle");
    audio.StopAll();

    const std::vector<Call> expected{
        {Op::PlayMusic, "lobby", 0.0f, true},
        {Op::PlaySound, "click", 0.5f},
        {Op::PlaySound, "boom", 1.0f},
        {Op::SetSoundVolume, "", 0.0f},
        {Op::SetMusicVolume, "", 0.0f},
        {Op::PlayMusic, "battle", 0.0f, false},
        {Op::StopAll, "", 0.0f},
    };
    EXPECT_EQ(sink.Calls(), expected);
    EXPECT_EQ(sink.CurrentMusic(), "");
}

}  // namespace
}  // namespace dm::engine::platform
