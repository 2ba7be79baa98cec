#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::platform
{

/// Sound output as game code sees it. Volumes are 0..1; out-of-range values are clamped and a value
/// that is not a number counts as 0.
class AudioSink
{
public:
    virtual ~AudioSink() = default;

    virtual void PlaySound(std::string_view name, float volume) = 0;
    /// Replaces the music that is playing.
    virtual void PlayMusic(std::string_view name, bool loop) = 0;
    virtual void StopMusic() = 0;
    /// Stops the music and every sound.
    virtual void StopAll() = 0;
    virtual void SetSoundVolume(float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;

    static float ClampVolume(float volume);
};

/// Plays nothing.
class NullAudioSink final : public AudioSink
{
public:
    void PlaySound(std::string_view, float) override {}
    void PlayMusic(std::string_view, bool) override {}
    void StopMusic() override {}
    void StopAll() override {}
    void SetSoundVolume(float) override {}
    void SetMusicVolume(float) override {}
};

/// Plays nothing and records every call, for tests.
class RecordingAudioSink final : public AudioSink
{
public:
    enum class Op
    {
        PlaySound,
        PlayMusic,
        StopMusic,
        StopAll,
        SetSoundVolume,
        SetMusicVolume,
    };
    struct Call
    {
        Op op;
        std::string name;    ///< sound or music name, empty for the others
        float value = 0.0f;  ///< volume (clamped) for sounds and volume changes
        bool loop = false;   ///< music only
        bool operator==(const Call&) const = default;
    };

    void PlaySound(std::string_view name, float volume) override;
    void PlayMusic(std::string_view name, bool loop) override;
    void StopMusic() override;
    void StopAll() override;
    void SetSoundVolume(float volume) override;
    void SetMusicVolume(float volume) override;

    std::vector<Call> Calls() const;
    /// Name of the music playing now, empty when none.
    std::string CurrentMusic() const;
    void Clear();

private:
    void Record(Call call);

    mutable std::mutex mutex_;
    std::vector<Call> calls_;  // guarded by mutex_
    std::string music_;        // guarded by mutex_
};

}  // namespace dm::engine::platform
