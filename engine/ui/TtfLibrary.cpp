#include "engine/ui/TtfLibrary.h"

namespace dm::engine::ui
{

bool TtfLibrary::Bind(const char* ttfName, TtfLibrary& out, std::string& error)
{
    TtfLibrary bound;
    bound.sdl = render::SdlLibrary::Get(error);
    void* ttf = bound.sdl != nullptr ? render::OpenLibrary(ttfName, error) : nullptr;
    if (ttf == nullptr)
    {
        return false;
    }
    bool ok = true;
#define DM_TTF_BIND(name) ok = ok && render::BindFunction(ttf, ttfName, #name, bound.name, error);
    DM_TTF_FUNCTIONS(DM_TTF_BIND)
#undef DM_TTF_BIND
    if (ok)
    {
        out = bound;
    }
    return ok;
}

const TtfLibrary* TtfLibrary::Get(std::string& error)
{
    static const render::BoundLibrary<TtfLibrary> bound([](TtfLibrary& library, std::string& why)
                                                        { return Bind(DM_SDL2_TTF_SONAME, library, why); });
    return bound.Get(error);
}

}  // namespace dm::engine::ui
