#include "engine/platform/MixerAudioSink.h"

#include "engine/platform/LogConsole.h"
#include "engine/platform/MixerLibrary.h"

#include <cmath>

namespace dm::engine::platform
{

namespace
{

int MixerVolume(float volume)
{
    return static_cast<int>(std::lround(AudioSink::ClampVolume(volume) * MIX_MAX_VOLUME));
}

}  // namespace

MixerAudioSink::MixerAudioSink(MixerAudioSinkDef def) : def_(std::move(def)) {}

MixerAudioSink::~MixerAudioSink()
{
    Close();
}

bool MixerAudioSink::Open(std::string& error)
{
    if (open_)
    {
        return true;
    }
    std::string why;
    mix_ = MixerLibrary::Get(why);
    if (mix_ == nullptr)
    {
        error = "no sound: " + why;
        return false;
    }
    if (mix_->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = std::string("no sound device: ") + mix_->SDL_GetError();
        return false;
    }
    if (mix_->Mix_OpenAudio(def_.frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
    {
        error = std::string("the sound device does not open: ") + mix_->SDL_GetError();
        mix_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix_->Mix_AllocateChannels(def_.channels > 0 ? def_.channels : 1);
    mix_->Mix_Volume(-1, MixerVolume(soundVolume_));
    mix_->Mix_VolumeMusic(MixerVolume(musicVolume_));
    open_ = true;
    return true;
}

void MixerAudioSink::Close()
{
    if (!open_)
    {
        return;
    }
    StopAll();
    for (auto& [name, chunk] : chunks_)
    {
        if (chunk != nullptr)
        {
            mix_->Mix_FreeChunk(chunk);
        }
    }
    chunks_.clear();
    mix_->Mix_CloseAudio();
    mix_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

std::string MixerAudioSink::Driver() const
{
    const char* driver = open_ ? mix_->SDL_GetCurrentAudioDriver() : nullptr;
    return driver != nullptr ? driver : "";
}

void MixerAudioSink::Note(const std::string& key, const std::string& text)
{
    if (noted_.insert(key).second && def_.console != nullptr)
    {
        def_.console->LogWarning(text);
    }
}

Mix_Chunk* MixerAudioSink::Chunk(std::string_view name)
{
    if (const auto it = chunks_.find(name); it != chunks_.end())
    {
        return it->second;
    }
    const std::vector<std::uint8_t> bytes = def_.source ? def_.source(name) : std::vector<std::uint8_t>{};
    Mix_Chunk* chunk = nullptr;
    if (bytes.empty())
    {
        Note("sound:" + std::string(name), "sound: nothing named " + std::string(name));
    }
    else
    {
        // The mixer decodes into memory of its own, so the bytes may go.
        SDL_RWops* rw = mix_->SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        chunk = rw != nullptr ? mix_->Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (chunk == nullptr)
        {
            Note("sound:" + std::string(name),
                 "sound: " + std::string(name) + " does not decode: " + mix_->SDL_GetError());
        }
    }
    // A name that failed is not read again.
    chunks_.emplace(std::string(name), chunk);
    return chunk;
}

void MixerAudioSink::PlaySound(std::string_view name, float volume)
{
    if (!open_)
    {
        return;
    }
    Mix_Chunk* chunk = Chunk(name);
    if (chunk == nullptr)
    {
        return;
    }
    // Every channel busy: the sound is dropped, as a short effect would be lost in the others anyway.
    const int channel = mix_->Mix_PlayChannelTimed(-1, chunk, 0, -1);
    if (channel >= 0)
    {
        mix_->Mix_Volume(channel, MixerVolume(soundVolume_ * ClampVolume(volume)));
        ++started_;
    }
}

void MixerAudioSink::PlayMusic(std::string_view name, bool loop)
{
    if (!open_)
    {
        return;
    }
    StopMusic();
    std::vector<std::uint8_t> bytes = def_.source ? def_.source(name) : std::vector<std::uint8_t>{};
    if (bytes.empty())
    {
        Note("music:" + std::string(name), "music: nothing named " + std::string(name));
        return;
    }
    musicBytes_ = std::move(bytes);
    SDL_RWops* rw = mix_->SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
    musicTrack_ = rw != nullptr ? mix_->Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (musicTrack_ == nullptr || mix_->Mix_PlayMusic(musicTrack_, loop ? -1 : 1) != 0)
    {
        Note("music:" + std::string(name),
             "music: " + std::string(name) + " does not play: " + mix_->SDL_GetError());
        StopMusic();
        return;
    }
    music_ = name;
}

void MixerAudioSink::StopMusic()
{
    if (!open_)
    {
        return;
    }
    mix_->Mix_HaltMusic();
    if (musicTrack_ != nullptr)
    {
        mix_->Mix_FreeMusic(musicTrack_);
        musicTrack_ = nullptr;
    }
    musicBytes_.clear();
    music_.clear();
}

void MixerAudioSink::StopAll()
{
    if (!open_)
    {
        return;
    }
    mix_->Mix_HaltChannel(-1);
    StopMusic();
}

void MixerAudioSink::SetSoundVolume(float volume)
{
    soundVolume_ = ClampVolume(volume);
    if (open_)
    {
        mix_->Mix_Volume(-1, MixerVolume(soundVolume_));
    }
}

void MixerAudioSink::SetMusicVolume(float volume)
{
    musicVolume_ = ClampVolume(volume);
    if (open_)
    {
        mix_->Mix_VolumeMusic(MixerVolume(musicVolume_));
    }
}

}  // namespace dm::engine::platform
