#pragma once

#include "engine/render/SdlLibrary.h"

#include <SDL_ttf.h>

#include <string>

namespace dm::engine::ui
{

// clang-format off
#define DM_TTF_FUNCTIONS(X)      \
    X(TTF_CloseFont)             \
    X(TTF_FontAscent)            \
    X(TTF_FontLineSkip)          \
    X(TTF_GlyphIsProvided32)     \
    X(TTF_GlyphMetrics32)        \
    X(TTF_Init)                  \
    X(TTF_OpenFont)              \
    X(TTF_RenderGlyph32_Blended) \
    X(TTF_WasInit)
// clang-format on

/// SDL2_ttf, opened with SDL when the first font is (see render::SdlLibrary); `sdl` holds SDL's own
/// functions. Thread-safe to get; the library stays loaded.
struct TtfLibrary
{
#define DM_TTF_MEMBER(name) decltype(&::name) name = nullptr;
    DM_TTF_FUNCTIONS(DM_TTF_MEMBER)
#undef DM_TTF_MEMBER
    const render::SdlLibrary* sdl = nullptr;

    /// The process's functions, never null once bound; null with the reason in error otherwise.
    static const TtfLibrary* Get(std::string& error);
    /// Binds SDL2_ttf from the named library into out (SDL itself from render::SdlLibrary::Get);
    /// false with the library or function that failed.
    static bool Bind(const char* ttfName, TtfLibrary& out, std::string& error);
};

}  // namespace dm::engine::ui
