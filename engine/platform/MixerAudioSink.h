#pragma once

#include "engine/platform/AudioSink.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace dm::engine::platform
{

class LogConsole;
struct MixerLibrary;

/// Where a sink finds a sound: the encoded file (WAV, OGG, ...) of a name; empty when there is none.
using SoundSource = std::function<std::vector<std::uint8_t>(std::string_view name)>;

struct MixerAudioSinkDef
{
    SoundSource source;
    int channels = 16;  ///< sounds at once; one more while all play is dropped
    int frequency = 44100;
    LogConsole* console = nullptr;  ///< hears each failure once; may be null
};

/// Sound through SDL2_mixer: effects on a few mixing channels, one music track. Nothing here waits on
/// the device: the mixer plays on its own thread, and a device that cannot be opened leaves a sink that
/// plays nothing. SDL_AUDIODRIVER picks the driver ("dummy" plays into nothing, for headless runs).
/// Main thread.
class MixerAudioSink final : public AudioSink
{
public:
    explicit MixerAudioSink(MixerAudioSinkDef def);
    ~MixerAudioSink() override;
    MixerAudioSink(const MixerAudioSink&) = delete;
    MixerAudioSink& operator=(const MixerAudioSink&) = delete;

    /// Opens the sound device. False, with the reason, when there is none or SDL2_mixer cannot be
    /// loaded; the sink then stays silent.
    bool Open(std::string& error);
    bool IsOpen() const { return open_; }
    /// The audio driver in use; empty while closed.
    std::string Driver() const;
    /// Sounds started since the sink opened.
    int SoundsStarted() const { return started_; }
    /// The music playing; empty when none.
    const std::string& CurrentMusic() const { return music_; }

    void PlaySound(std::string_view name, float volume) override;
    void PlayMusic(std::string_view name, bool loop) override;
    void StopMusic() override;
    void StopAll() override;
    void SetSoundVolume(float volume) override;
    void SetMusicVolume(float volume) override;

private:
    Mix_Chunk* Chunk(std::string_view name);
    void Close();
    /// Logs a failure of that name once.
    void Note(const std::string& key, const std::string& text);

    MixerAudioSinkDef def_;
    const MixerLibrary* mix_ = nullptr;
    bool open_ = false;
    float soundVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    int started_ = 0;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    Mix_Music* musicTrack_ = nullptr;
    // The mixer streams music from memory: its bytes live as long as the track.
    std::vector<std::uint8_t> musicBytes_;
    std::string music_;
    std::set<std::string, std::less<>> noted_;
};

}  // namespace dm::engine::platform
