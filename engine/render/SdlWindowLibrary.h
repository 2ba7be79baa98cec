#pragma once

#include <SDL.h>

#include <string>

namespace dm::engine::render
{

// The SDL2 functions a window, its event pump and its controllers call.
// clang-format off
#define DM_SDL_WINDOW_FUNCTIONS(X)        \
    X(SDL_CreateRGBSurfaceWithFormatFrom) \
    X(SDL_CreateWindow)                   \
    X(SDL_DestroyWindow)                  \
    X(SDL_FreeSurface)                    \
    X(SDL_GetCurrentVideoDriver)          \
    X(SDL_GameControllerClose)            \
    X(SDL_GameControllerGetJoystick)      \
    X(SDL_GameControllerName)             \
    X(SDL_GameControllerOpen)             \
    X(SDL_GetError)                       \
    X(SDL_GetWindowDisplayMode)           \
    X(SDL_GetWindowFlags)                 \
    X(SDL_GetWindowSize)                  \
    X(SDL_GetWindowSurface)               \
    X(SDL_InitSubSystem)                  \
    X(SDL_IsGameController)               \
    X(SDL_JoystickInstanceID)             \
    X(SDL_PollEvent)                      \
    X(SDL_QuitSubSystem)                  \
    X(SDL_SetHint)                        \
    X(SDL_SetSurfaceBlendMode)            \
    X(SDL_UpdateWindowSurface)            \
    X(SDL_UpdateWindowSurfaceRects)       \
    X(SDL_UpperBlit)                      \
    X(SDL_WaitEventTimeout)
// clang-format on

/// SDL2's window, event and controller functions, opened when the first window is (see SdlLibrary).
/// Thread-safe to get; the library stays loaded.
struct SdlWindowLibrary
{
#define DM_SDL_WINDOW_MEMBER(name) decltype(&::name) name = nullptr;
    DM_SDL_WINDOW_FUNCTIONS(DM_SDL_WINDOW_MEMBER)
#undef DM_SDL_WINDOW_MEMBER

    /// The process's functions, never null once bound; null with the reason in error otherwise.
    static const SdlWindowLibrary* Get(std::string& error);
    /// Binds from the named library into out; false with the library or function that failed.
    static bool Bind(const char* sdlName, SdlWindowLibrary& out, std::string& error);
};

}  // namespace dm::engine::render
