/*
 * Fills a table of SDL2 and SDL2_image function pointers by name at run time and keeps one holder
 * of it per process.
 */
#include "engine/render/SdlLibrary.h"

namespace dm::engine::render
{

bool SdlLibrary::Bind(const char* sdlName, const char* imageName, SdlLibrary& out, std::string& error)
{
    void* sdl = OpenLibrary(sdlName, error);
    // Skipped when SDL itself did not open, so error keeps that first reason.
    void* image = sdl != nullptr ? OpenLibrary(imageName, error) : nullptr;
    if (image == nullptr)
    {
        return false;
    }
    SdlLibrary bound;
    bool ok = true;
// Once one lookup fails, && skips the rest, so error keeps the first failure.
#define DM_SDL_BIND_CORE(name) ok = ok && BindFunction(sdl, sdlName, #name, bound.name, error);
#define DM_SDL_BIND_IMAGE(name) ok = ok && BindFunction(image, imageName, #name, bound.name, error);
    DM_SDL_FUNCTIONS(DM_SDL_BIND_CORE)
    DM_SDL_IMAGE_FUNCTIONS(DM_SDL_BIND_IMAGE)
#undef DM_SDL_BIND_IMAGE
#undef DM_SDL_BIND_CORE
    if (ok)
    {
        // A failed bind leaves out untouched.
        out = bound;
    }
    return ok;
}

const SdlLibrary* SdlLibrary::Get(std::string& error)
{
    static const BoundLibrary<SdlLibrary> bound(
        [](SdlLibrary& library, std::string& why)
        { return Bind(DM_SDL2_SONAME, DM_SDL2_IMAGE_SONAME, library, why); });
    return bound.Get(error);
}

}  // namespace dm::engine::render
