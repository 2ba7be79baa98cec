/*
 * Implements the fonts that text is measured and drawn with: a fixed-metric one, and one that
 * rasterises glyphs through SDL2_ttf. A TtfFont opens the file once per pixel size, on first use
 * through At, and keeps the handle, the atlas and the finished glyphs of that size together. Each
 * request for a character's advance or glyph first goes through For, which picks the font itself
 * or a fallback that has the character. StartedTtf must succeed before the library is used, and
 * its result is shared by all fonts in the process.
 */
#include "engine/ui/Font.h"

#include "engine/ui/TtfLibrary.h"

#include <algorithm>
#include <cmath>

namespace dm::engine::ui
{

namespace
{

constexpr int kAtlasSize = 1024;
constexpr int kMaxFontSize = 512;

// The library once SDL2_ttf is loaded and started; null with the reason otherwise.
const TtfLibrary* StartedTtf(std::string& error)
{
    struct Started
    {
        const TtfLibrary* library = nullptr;
        std::string error;
    };
    // Runs once per process, and a failure is kept too: later calls report the same reason without
    // trying again. The initialisation of a function-local static is thread-safe.
    static const Started started = []
    {
        Started s;
        const TtfLibrary* ttf = TtfLibrary::Get(s.error);
        // TTF_Init is skipped when something else has already started the library, as each call to
        // it would need its own TTF_Quit.
        if (ttf != nullptr && ttf->TTF_WasInit() == 0 && ttf->TTF_Init() != 0)
        {
            s.error = ttf->sdl->SDL_GetError();
            ttf = nullptr;
        }
        s.library = ttf;
        return s;
    }();
    if (started.library == nullptr)
    {
        // The caller's string is written only on failure and is left as it was on success.
        error = started.error;
    }
    return started.library;
}

// Only reached for a font that opened, so after StartedTtf succeeded.
const TtfLibrary& Ttf()
{
    std::string unused;
    return *StartedTtf(unused);
}

}  // namespace

const std::shared_ptr<render::Texture>& Font::MissingGlyphTexture()
{
    // Built on first use and shared from then on.
    static const std::shared_ptr<render::Texture> box = []
    {
        constexpr int kSide = 8;
        auto t = std::make_shared<render::Texture>("MissingGlyph", kSide, kSide);
        for (int y = 0; y < kSide; ++y)
        {
            for (int x = 0; x < kSide; ++x)
            {
                const bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
                // The inside is white with zero alpha rather than black, so filtering between
                // border and inside does not darken the edge. Of the 64 texels, the 28 on the
                // border are opaque.
                t->SetPixel(x, y, 255, 255, 255, edge ? 255 : 0);
            }
        }
        return t;
    }();
    return box;
}

GlyphImage FixedMetricFont::Glyph(char32_t c, int size)
{
    GlyphImage g;
    g.texture = render::Texture::White();
    // Blanks keep an empty box, so nothing is drawn, while Advance still moves the pen by a full
    // em.
    if (c == U' ' || c == U'\t' || c == U'\u3000')
    {
        return g;
    }
    auto s = static_cast<float>(size);
    // The box leaves a gap between neighbours. At size 20 it starts 2 right of the pen and 4 below
    // the baseline, and is 16 wide and 18 high, so its top is at 14, under the ascent of 16.
    g.box = {0.1f * s, -0.2f * s, 0.8f * s, 0.9f * s};
    g.pixels = {0.0f, 0.0f, 1.0f, 1.0f};
    return g;
}

// Everything that belongs to one pixel size of a font. It owns the SDL2_ttf handle and closes it
// when destroyed. penX and penY mark where the next glyph goes in the atlas, and rowHeight is the
// tallest glyph in the current row. The pen starts at 1 to keep a clear texel at the atlas border.
struct TtfFont::Sized
{
    TTF_Font* font = nullptr;
    std::shared_ptr<render::Texture> atlas;
    int penX = 1;
    int penY = 1;
    int rowHeight = 0;
    std::map<char32_t, GlyphImage> glyphs;

    ~Sized()
    {
        if (font != nullptr)
        {
            Ttf().TTF_CloseFont(font);
        }
    }
};

std::shared_ptr<TtfFont> TtfFont::Open(const std::filesystem::path& file, std::string& error)
{
    std::string why;
    const TtfLibrary* ttf = StartedTtf(why);
    if (ttf == nullptr)
    {
        error = "font support did not start: " + why;
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<TtfFont> font(new TtfFont(file, file.stem().string()));
    // Opening one size now shows whether the file is usable, since the constructor itself touches
    // no file. Size 16 then stays ready in the size map.
    if (font->At(16) == nullptr)
    {
        error = file.string() + ": cannot open font: " + ttf->sdl->SDL_GetError();
        return nullptr;
    }
    return font;
}

TtfFont::TtfFont(std::filesystem::path file, std::string name)
    : file_(std::move(file)), name_(std::move(name))
{
}

// Defined here because destroying the size map needs the complete Sized type, which the header
// only declares.
TtfFont::~TtfFont() = default;

// Returns the data for one size, opening the font on first use, or null when that fails. Sizes are
// clamped to 1..512, so 0 and 1 share an entry. A failed open is not stored, so the next call
// tries again. The pointer stays valid while the font lives, since entries are held by unique_ptr
// and not removed.
TtfFont::Sized* TtfFont::At(int size)
{
    size = std::clamp(size, 1, kMaxFontSize);
    auto it = sizes_.find(size);
    if (it != sizes_.end())
    {
        return it->second.get();
    }
    std::string why;
    const TtfLibrary* ttf = StartedTtf(why);
    TTF_Font* f = ttf != nullptr ? ttf->TTF_OpenFont(file_.string().c_str(), size) : nullptr;
    if (f == nullptr)
    {
        return nullptr;
    }
    auto sized = std::make_unique<Sized>();
    sized->font = f;
    sized->atlas =
        std::make_shared<render::Texture>(name_ + " " + std::to_string(size), kAtlasSize, kAtlasSize);
    return sizes_.emplace(size, std::move(sized)).first->second.get();
}

bool TtfFont::Provides(char32_t c, int size)
{
    Sized* s = At(size);
    return s != nullptr && Ttf().TTF_GlyphIsProvided32(s->font, static_cast<Uint32>(c)) != 0;
}

bool TtfFont::HasGlyph(char32_t c, int size)
{
    if (Provides(c, size))
    {
        return true;
    }
    for (auto& f : fallbacks_)
    {
        if (f->Provides(c, size))
        {
            return true;
        }
    }
    return false;
}

// Picks the font that draws the character: this one first, then the fallbacks in the order they
// were added. Only the fallbacks' own glyphs count, not fallbacks of theirs. When none has it,
// this font is returned, so the caller always gets a usable reference.
TtfFont& TtfFont::For(char32_t c, int size)
{
    if (Provides(c, size))
    {
        return *this;
    }
    for (auto& f : fallbacks_)
    {
        if (f->Provides(c, size))
        {
            return *f;
        }
    }
    return *this;
}

float TtfFont::Advance(char32_t c, int size)
{
    TtfFont& f = For(c, size);
    Sized* s = f.At(size);
    int advance = 0;
    if (s == nullptr || Ttf().TTF_GlyphMetrics32(s->font, static_cast<Uint32>(c), nullptr, nullptr, nullptr,
                                                 nullptr, &advance) != 0)
    {
        // Without metrics the pen still moves by half an em, for example 12 at size 24, so
        // characters do not pile up.
        return static_cast<float>(size) * 0.5f;
    }
    return static_cast<float>(advance);
}

float TtfFont::LineHeight(int size)
{
    Sized* s = At(size);
    return s != nullptr ? static_cast<float>(Ttf().TTF_FontLineSkip(s->font)) : static_cast<float>(size);
}

float TtfFont::Ascent(int size)
{
    Sized* s = At(size);
    return s != nullptr ? static_cast<float>(Ttf().TTF_FontAscent(s->font)) : 0.8f * static_cast<float>(size);
}

// Returns the glyph from the cache of its size, or rasterises it into the atlas first. A character
// that a fallback provides is handed to that font and cached there, in its own atlas. The
// recursion ends after one step because the owner provides the character itself.
GlyphImage TtfFont::Glyph(char32_t c, int size)
{
    TtfFont& owner = For(c, size);
    if (&owner != this)
    {
        return owner.Glyph(c, size);
    }
    Sized* s = At(size);
    if (s == nullptr)
    {
        return {};
    }
    auto it = s->glyphs.find(c);
    if (it != s->glyphs.end())
    {
        return it->second;
    }
    GlyphImage g;
    g.texture = s->atlas;
    int minx = 0;
    int maxx = 0;
    int miny = 0;
    int maxy = 0;
    int advance = 0;
    SDL_Surface* rendered = nullptr;
    // A space needs no picture. For other characters the metrics call acts as a test, and the
    // glyph is rendered only when it succeeds.
    if (c != U' ' &&
        Ttf().TTF_GlyphMetrics32(s->font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) == 0)
    {
        rendered =
            Ttf().TTF_RenderGlyph32_Blended(s->font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    }
    if (rendered != nullptr)
    {
        // RGBA32 is red, green, blue, alpha in byte order on every platform, which lets the pixels
        // be handed on as plain bytes.
        SDL_Surface* rgba = Ttf().sdl->SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        Ttf().sdl->SDL_FreeSurface(rendered);
        if (rgba != nullptr)
        {
            int w = rgba->w;
            int h = rgba->h;
            // Starts a new row when the glyph and its one-texel gap would pass the right edge. A
            // glyph 20 wide still fits at penX 1003 (1003 + 20 + 1 = 1024) but wraps at 1004.
            if (s->penX + w + 1 > kAtlasSize)
            {
                s->penX = 1;
                s->penY += s->rowHeight + 1;
                s->rowHeight = 0;
            }
            // With no room left below, the box stays empty and the glyph draws nothing.
            if (s->penY + h + 1 <= kAtlasSize)
            {
                Ttf().sdl->SDL_LockSurface(rgba);
                // The pitch goes along because surface rows can be padded beyond 4 bytes per
                // pixel.
                s->atlas->Blit(s->penX, s->penY, w, h, static_cast<const std::uint8_t*>(rgba->pixels),
                               rgba->pitch);
                Ttf().sdl->SDL_UnlockSurface(rgba);
                // The rendered surface spans the whole line: its top is the ascent above the baseline.
                float ascent = static_cast<float>(Ttf().TTF_FontAscent(s->font));
                // With an ascent of 15 and a surface 19 high, the box runs from -4 up to 15 around
                // the baseline.
                g.box = {0.0f, ascent - static_cast<float>(h), static_cast<float>(w), static_cast<float>(h)};
                g.pixels = {static_cast<float>(s->penX), static_cast<float>(s->penY), static_cast<float>(w),
                            static_cast<float>(h)};
                s->penX += w + 1;
                s->rowHeight = std::max(s->rowHeight, h);
            }
            Ttf().sdl->SDL_FreeSurface(rgba);
        }
    }
    // Stored even when nothing was drawn, so a blank or failed glyph is not rendered again on
    // every request.
    s->glyphs[c] = g;
    return g;
}

std::shared_ptr<Font> FontLibrary::Find(std::string_view name) const
{
    auto it = fonts_.find(name);
    return it == fonts_.end() ? nullptr : it->second;
}

std::shared_ptr<Font> FontLibrary::Placeholder()
{
    static const auto font = std::make_shared<FixedMetricFont>("Placeholder");
    return font;
}

namespace
{

// A font file of a Debian font package: where the package puts it, else anywhere under the font folders.
std::filesystem::path FindFontFile(const std::filesystem::path& debianPath)
{
    std::error_code ec;
    if (std::filesystem::is_regular_file(debianPath, ec))
    {
        return debianPath;
    }
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"})
    {
        std::filesystem::recursive_directory_iterator it(
            root, std::filesystem::directory_options::skip_permission_denied, ec);
        for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        {
            if (it->path().filename() == debianPath.filename())
            {
                return it->path();
            }
        }
    }
    // Falls back to the expected path, so the open error names the file that was looked for.
    return debianPath;
}

}  // namespace

// The error describes the Latin font only. It can therefore be filled although a usable font is
// returned, either the CJK one or the placeholder. A missing CJK font is not reported.
std::shared_ptr<Font> FontLibrary::SystemDefault(std::string& error)
{
    // fonts-dejavu-core and fonts-noto-cjk.
    auto latin = TtfFont::Open(FindFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), error);
    std::string cjkError;
    auto cjk =
        TtfFont::Open(FindFontFile("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"), cjkError);
    if (!latin)
    {
        return cjk ? std::shared_ptr<Font>(cjk) : Placeholder();
    }
    if (cjk)
    {
        latin->AddFallback(cjk);
    }
    return latin;
}

}  // namespace dm::engine::ui
