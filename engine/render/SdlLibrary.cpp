#include "engine/render/SdlLibrary.h"

#include <dlfcn.h>

namespace dm::engine::render
{

void* OpenLibrary(const char* name, std::string& error)
{
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        const char* why = ::dlerror();
        error = std::string("cannot load ") + name + ": " + (why != nullptr ? why : "unknown reason");
    }
    return library;
}

void* LibraryFunction(void* library, const char* libraryName, const char* function, std::string& error)
{
    void* address = ::dlsym(library, function);
    if (address == nullptr)
    {
        error = std::string(libraryName) + " has no " + function;
    }
    return address;
}

bool SdlLibrary::Bind(const char* sdlName, const char* imageName, SdlLibrary& out, std::string& error)
{
    void* sdl = OpenLibrary(sdlName, error);
    void* image = sdl != nullptr ? OpenLibrary(imageName, error) : nullptr;
    if (image == nullptr)
    {
        return false;
    }
    SdlLibrary bound;
    bool ok = true;
#define DM_SDL_BIND_CORE(name) ok = ok && BindFunction(sdl, sdlName, #name, bound.name, error);
#define DM_SDL_BIND_IMAGE(name) ok = ok && BindFunction(image, imageName, #name, bound.name, error);
    DM_SDL_FUNCTIONS(DM_SDL_BIND_CORE)
    DM_SDL_IMAGE_FUNCTIONS(DM_SDL_BIND_IMAGE)
#undef DM_SDL_BIND_IMAGE
#undef DM_SDL_BIND_CORE
    if (ok)
    {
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
