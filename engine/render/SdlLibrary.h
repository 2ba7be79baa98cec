#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace dm::engine::render
{

// The SDL2 and SDL2_image functions the software back end and the picture readers call.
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
#define DM_SDL_IMAGE_FUNCTIONS(X) \
    X(IMG_Load)                   \
    X(IMG_LoadPNG_RW)             \
    X(IMG_SavePNG)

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

/// A function table bound once (at construction, from a static): the table, or the reason it failed.
template <class Library>
class BoundLibrary
{
public:
    template <class Bind>
    explicit BoundLibrary(Bind bind) : ok_(bind(library_, error_))
    {
    }
    const Library* Get(std::string& error) const
    {
        if (!ok_)
        {
            error = error_;
            return nullptr;
        }
        return &library_;
    }

private:
    Library library_;
    std::string error_;
    bool ok_;
};

/// Opens a shared library by name for good (RTLD_NOW); null with dlerror's text in error.
void* OpenLibrary(const char* name, std::string& error);
/// A function of an opened library, or null with the function's name in error.
void* LibraryFunction(void* library, const char* libraryName, const char* function, std::string& error);
/// Points slot at the library's function of that name; false (slot untouched) when it is missing.
template <class Function>
bool BindFunction(void* library, const char* libraryName, const char* function, Function& slot,
                  std::string& error)
{
    void* address = LibraryFunction(library, libraryName, function, error);
    if (address != nullptr)
    {
        slot = reinterpret_cast<Function>(address);
    }
    return address != nullptr;
}

}  // namespace dm::engine::render
