#pragma once

#include "engine/platform/DynamicLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace dm::engine::render
{

// The SDL2 and SDL2_image functions the software back end and the picture readers call.
// clang-format off
#define DM_SDL_FUNCTIONS(X)           \
    X(SDL_ConvertSurfaceFormat)       \
    X(SDL_CreateRGBSurfaceWithFormat) \
    X(SDL_CreateRenderer)             \
    X(SDL_CreateSoftwareRenderer)     \
    X(SDL_CreateTexture)              \
    X(SDL_CreateWindow)               \
    X(SDL_DestroyRenderer)            \
    X(SDL_DestroyTexture)             \
    X(SDL_DestroyWindow)              \
    X(SDL_FreeSurface)                \
    X(SDL_GetError)                   \
    X(SDL_InitSubSystem)              \
    X(SDL_LockSurface)                \
    X(SDL_QueryTexture)               \
    X(SDL_QuitSubSystem)              \
    X(SDL_RWclose)                    \
    X(SDL_RWFromConstMem)             \
    X(SDL_RenderClear)                \
    X(SDL_RenderCopyF)                \
    X(SDL_RenderGeometry)             \
    X(SDL_RenderPresent)              \
    X(SDL_RenderSetClipRect)          \
    X(SDL_SetRenderDrawColor)         \
    X(SDL_SetTextureAlphaMod)         \
    X(SDL_SetTextureBlendMode)        \
    X(SDL_SetTextureColorMod)         \
    X(SDL_UnlockSurface)              \
    X(SDL_UpdateTexture)
// clang-format on
// clang-format off
#define DM_SDL_IMAGE_FUNCTIONS(X) \
    X(IMG_Load)                   \
    X(IMG_LoadPNG_RW)             \
    X(IMG_SavePNG)
// clang-format on

/// SDL2 and SDL2_image, opened when a picture or a frame is first asked for rather than linked: a
/// headless battle draws nothing, and loading SDL with its sound, display and picture libraries
/// took about two thirds of the client's start-up. Calls go through the members, named after the
/// functions (`sdl->SDL_FreeSurface(s)`). Thread-safe to get; the libraries stay loaded.
struct SdlLibrary
{
#define DM_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    DM_SDL_FUNCTIONS(DM_SDL_MEMBER)
    DM_SDL_IMAGE_FUNCTIONS(DM_SDL_MEMBER)
#undef DM_SDL_MEMBER

    /// The process's functions, never null once bound; null with the reason in error when the
    /// libraries or a function cannot be found (every call then fails alike).
    static const SdlLibrary* Get(std::string& error);
    /// Binds from the named libraries into out; false with the library or function that failed.
    static bool Bind(const char* sdlName, const char* imageName, SdlLibrary& out, std::string& error);
};

// The loading helpers are the platform layer's; SDL's users keep reaching them by these names.
using platform::BindFunction;
using platform::BoundLibrary;
using platform::LibraryFunction;
using platform::OpenLibrary;

}  // namespace dm::engine::render
