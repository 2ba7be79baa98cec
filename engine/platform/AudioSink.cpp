/*
 * Clamps volumes and implements the sink that plays nothing but logs what it is asked to do.
 * Playback and volume methods build a Call and hand it to Record, which updates the current music
 * name and appends to the log under one mutex, so that the two stay in step for readers on other
 * threads.
 */
#include "engine/platform/AudioSink.h"

#include <algorithm>
#include <cmath>

namespace dm::engine::platform
{

float AudioSink::ClampVolume(float volume)
{
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void RecordingAudioSink::Record(Call call)
{
    std::lock_guard lock(mutex_);
    switch (call.op)
    {
        case Op::PlayMusic:
            music_ = call.name;
            break;
        case Op::StopMusic:
        case Op::StopAll:
            music_.clear();
            break;
        default:
            break;
    }
    // The move comes last because the switch above still reads the call's op and name.
    calls_.push_back(std::move(call));
}

void RecordingAudioSink::PlaySound(std::string_view name, float volume)
{
    Record({Op::PlaySound, std::string(name), ClampVolume(volume)});
}

void RecordingAudioSink::PlayMusic(std::string_view name, bool loop)
{
    Record({Op::PlayMusic, std::string(name), 0.0f, loop});
}

void RecordingAudioSink::StopMusic()
{
    Record({Op::StopMusic, {}, 0.0f});
}

void RecordingAudioSink::StopAll()
{
    Record({Op::StopAll, {}, 0.0f});
}

void RecordingAudioSink::SetSoundVolume(float volume)
{
    Record({Op::SetSoundVolume, {}, ClampVolume(volume)});
}

void RecordingAudioSink::SetMusicVolume(float volume)
{
    Record({Op::SetMusicVolume, {}, ClampVolume(volume)});
}

std::vector<RecordingAudioSink::Call> RecordingAudioSink::Calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

std::string RecordingAudioSink::CurrentMusic() const
{
    std::lock_guard lock(mutex_);
    return music_;
}

void RecordingAudioSink::Clear()
{
    std::lock_guard lock(mutex_);
    calls_.clear();
    music_.clear();
}

}  // namespace dm::engine::platform
