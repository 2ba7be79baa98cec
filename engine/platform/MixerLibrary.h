#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace dm::engine::platform
{

// The SDL2 and SDL2_mixer functions the mixer sink calls.
// clang-format off
#define DM_MIXER_SDL_FUNCTIONS(X) \
    X(SDL_GetCurrentAudioDriver)  \
    X(SDL_GetError)               \
    X(SDL_InitSubSystem)          \
    X(SDL_QuitSubSystem)          \
    X(SDL_RWFromConstMem)
// clang-format on
// clang-format off
#define DM_MIXER_FUNCTIONS(X) \
    X(Mix_AllocateChannels)   \
    X(Mix_CloseAudio)         \
    X(Mix_FreeChunk)          \
    X(Mix_FreeMusic)          \
    X(Mix_HaltChannel)        \
    X(Mix_HaltMusic)          \
    X(Mix_LoadMUS_RW)         \
    X(Mix_LoadWAV_RW)         \
    X(Mix_OpenAudio)          \
    X(Mix_PlayChannelTimed)   \
    X(Mix_PlayMusic)          \
    X(Mix_Volume)             \
    X(Mix_VolumeMusic)
// clang-format on

/// SDL2 and SDL2_mixer, opened when the first mixer sink opens rather than linked, as the renderer's
/// SDL is: a run that plays no sound never loads them. Calls go through the members, named after the
/// functions. Thread-safe to get; the libraries stay loaded.
struct MixerLibrary
{
#define DM_MIXER_MEMBER(name) decltype(&::name) name = nullptr;
    DM_MIXER_SDL_FUNCTIONS(DM_MIXER_MEMBER)
    DM_MIXER_FUNCTIONS(DM_MIXER_MEMBER)
#undef DM_MIXER_MEMBER

    /// The process's functions, never null once bound; null with the reason in error when the
    /// libraries or a function cannot be found.
    static const MixerLibrary* Get(std::string& error);
    /// Binds from the named libraries into out; false with the library or function that failed.
    static bool Bind(const char* sdlName, const char* mixerName, MixerLibrary& out, std::string& error);
};

}  // namespace dm::engine::platform
