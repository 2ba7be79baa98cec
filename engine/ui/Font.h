#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::ui
{

/// Where a glyph's picture sits: its box relative to the pen on the baseline (y up) and its texture
/// pixels. An empty box draws nothing.
struct GlyphImage
{
    std::shared_ptr<render::Texture> texture;
    render::Rect box{};
    render::Rect pixels{};  ///< in the texture, y down from its top
};

/// Metrics and glyphs for the text generator, in pixels at a size.
class Font
{
public:
    virtual ~Font() = default;
    virtual const std::string& Name() const = 0;
    virtual float Advance(char32_t c, int size) = 0;
    virtual float LineHeight(int size) = 0;
    virtual float Ascent(int size) = 0;
    virtual GlyphImage Glyph(char32_t c, int size) = 0;
    /// False when neither the font nor a fallback draws `c`: the text generator shows a hollow box.
    virtual bool HasGlyph(char32_t c, int size)
    {
        (void)c;
        (void)size;
        return true;
    }
    /// The hollow box drawn for a missing glyph (its border texels white, the inside clear).
    static const std::shared_ptr<render::Texture>& MissingGlyphTexture();
};

/// Every glyph one em square, ascent 0.8 em, line height one em: exact line breaks in tests, and the
/// visible stand-in when a font file is missing (each character a solid box).
class FixedMetricFont final : public Font
{
public:
    explicit FixedMetricFont(std::string name = "FixedMetric") : name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    float Advance(char32_t, int size) override { return static_cast<float>(size); }
    float LineHeight(int size) override { return static_cast<float>(size); }
    float Ascent(int size) override { return 0.8f * static_cast<float>(size); }
    GlyphImage Glyph(char32_t c, int size) override;

private:
    std::string name_;
};

/// A TrueType / OpenType font through SDL2_ttf, with fallbacks for characters it lacks (CJK). Glyphs are
/// packed into one texture per size on first use.
class TtfFont final : public Font
{
public:
    /// Null (and `error` naming the file) when the file does not open.
    static std::shared_ptr<TtfFont> Open(const std::filesystem::path& file, std::string& error);
    ~TtfFont() override;
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    void AddFallback(std::shared_ptr<TtfFont> fallback) { fallbacks_.push_back(std::move(fallback)); }
    const std::string& Name() const override { return name_; }
    float Advance(char32_t c, int size) override;
    float LineHeight(int size) override;
    float Ascent(int size) override;
    GlyphImage Glyph(char32_t c, int size) override;
    bool HasGlyph(char32_t c, int size) override;

private:
    struct Sized;
    TtfFont(std::filesystem::path file, std::string name);
    Sized* At(int size);
    bool Provides(char32_t c, int size);
    TtfFont& For(char32_t c, int size);

    std::filesystem::path file_;
    std::string name_;
    std::map<int, std::unique_ptr<Sized>> sizes_;
    std::vector<std::shared_ptr<TtfFont>> fallbacks_;
};

/// Fonts by name; a missing one is answered with a FixedMetricFont so text still shows.
class FontLibrary
{
public:
    void Add(std::string name, std::shared_ptr<Font> font) { fonts_[std::move(name)] = std::move(font); }
    /// Null when none has that name.
    std::shared_ptr<Font> Find(std::string_view name) const;
    std::shared_ptr<Font> Default() const { return default_ ? default_ : Placeholder(); }
    void SetDefault(std::shared_ptr<Font> font) { default_ = std::move(font); }
    static std::shared_ptr<Font> Placeholder();
    /// DejaVu Sans with Noto Sans CJK behind it (the Debian packages fonts-dejavu-core and
    /// fonts-noto-cjk), found in the system font folders; the placeholder when neither is there.
    static std::shared_ptr<Font> SystemDefault(std::string& error);

private:
    std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts_;
    std::shared_ptr<Font> default_;
};

}  // namespace dm::engine::ui
