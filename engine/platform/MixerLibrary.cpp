#include "engine/platform/MixerLibrary.h"

#include "engine/platform/DynamicLibrary.h"

namespace dm::engine::platform
{

bool MixerLibrary::Bind(const char* sdlName, const char* mixerName, MixerLibrary& out, std::string& error)
{
    void* sdl = OpenLibrary(sdlName, error);
    void* mixer = sdl != nullptr ? OpenLibrary(mixerName, error) : nullptr;
    if (mixer == nullptr)
    {
        return false;
    }
    MixerLibrary bound;
    bool ok = true;
#define DM_MIXER_BIND_SDL(name) ok = ok && BindFunction(sdl, sdlName, #name, bound.name, error);
#define DM_MIXER_BIND(name) ok = ok && BindFunction(mixer, mixerName, #name, bound.name, error);
    DM_MIXER_SDL_FUNCTIONS(DM_MIXER_BIND_SDL)
    DM_MIXER_FUNCTIONS(DM_MIXER_BIND)
#undef DM_MIXER_BIND
#undef DM_MIXER_BIND_SDL
    if (ok)
    {
        out = bound;
    }
    return ok;
}

const MixerLibrary* MixerLibrary::Get(std::string& error)
{
    static const BoundLibrary<MixerLibrary> bound(
        [](MixerLibrary& library, std::string& why)
        { return Bind(DM_SDL2_SONAME, DM_SDL2_MIXER_SONAME, library, why); });
    return bound.Get(error);
}

}  // namespace dm::engine::platform
