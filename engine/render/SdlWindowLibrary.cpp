/*
 * Looks up the window's SDL2 functions by name at run time and shares one holder of them across
 * the process.
 */
#include "engine/render/SdlWindowLibrary.h"

#include "engine/platform/DynamicLibrary.h"

namespace dm::engine::render
{

bool SdlWindowLibrary::Bind(const char* sdlName, SdlWindowLibrary& out, std::string& error)
{
    return platform::BindLibrary(sdlName, out, error,
                                 [&](void* sdl, SdlWindowLibrary& bound)
                                 {
                                     bool ok = true;
// Each listed name serves twice: as text it is the symbol to find, as a member the pointer to
// fill.
#define DM_SDL_WINDOW_BIND(name) ok = ok && platform::BindFunction(sdl, sdlName, #name, bound.name, error);
                                     DM_SDL_WINDOW_FUNCTIONS(DM_SDL_WINDOW_BIND)
#undef DM_SDL_WINDOW_BIND
                                     return ok;
                                 });
}

const SdlWindowLibrary* SdlWindowLibrary::Get(std::string& error)
{
    // The local static is constructed once, even when several threads arrive here together.
    static const platform::BoundLibrary<SdlWindowLibrary> bound(
        [](SdlWindowLibrary& library, std::string& why) { return Bind(DM_SDL2_SONAME, library, why); });
    return bound.Get(error);
}

}  // namespace dm::engine::render
