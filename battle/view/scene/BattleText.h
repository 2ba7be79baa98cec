#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Color.h"
#include "engine/scene/Vector2.h"
#include "engine/ui/Font.h"

#include "battle/view/core/ViewArt.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>

namespace GamePlay
{

/// A sprite's texture coordinates at its corners, counter-clockwise from the bottom-left; zeros without one.
std::array<dm::engine::scene::Vector2, 4> SpriteCorners(const dm::engine::render::Sprite* sprite);

/// A quad of the screen overlay (pixels from the bottom-left), in storage the list keeps from frame to
/// frame; a plain colour without a sprite.
void ScreenQuad(dm::engine::render::DrawList& out, float x, float y, float w, float h,
                dm::engine::scene::Color color, const dm::engine::render::Sprite* sprite, int order);
/// The same with a texture's own coordinates at the corners (counter-clockwise from the bottom-left).
void ScreenQuad(dm::engine::render::DrawList& out, float x, float y, float w, float h,
                dm::engine::scene::Color color, std::shared_ptr<dm::engine::render::Texture> texture,
                const std::array<dm::engine::scene::Vector2, 4>& uv, int order);

/// The battle's label glyphs (printable ASCII, 11 x 15 pixels at scale 1), looked up once from the art;
/// every other character (a Chinese name, the level-up text's 升) from a text font with the languages'
/// glyphs, opened the first time one is drawn. Text comes from outside (player names): a character
/// without a glyph keeps its space, and the first one of each kind is logged once per font.
class BattleFont
{
public:
    static constexpr float kGlyphWidth = 11.0f;
    static constexpr float kGlyphHeight = 15.0f;
    /// Opens the text font; none leaves every character past ASCII blank.
    using TextFont = std::function<std::shared_ptr<dm::engine::ui::Font>()>;

    explicit BattleFont(const ViewArt& art, TextFont textFont = {});

    /// The atlas name of a character's glyph: "font_A", "font_lc_a", "font_7", "font_colon"; empty for
    /// a character the font does not cover (space included).
    static std::string_view GlyphName(char c);
    const dm::engine::render::Sprite* Glyph(char c) const;
    /// How far the pen moves for the text at `scale` (a UTF-8 sequence counts as one character).
    static float Width(std::string_view text, float scale);
    /// Draws the text from (x, y) and returns its width.
    float Draw(dm::engine::render::DrawList& out, std::string_view text, float x, float y, float scale,
               dm::engine::scene::Color colour, int order) const;
    /// Characters drawn blank so far, each logged once.
    int MissingReported() const { return missingReported_; }

private:
    static float Advance(char c) { return c == ' ' ? 8.0f : c == '.' ? 6.5f : 12.0f; }
    /// A character past ASCII: the wide scripts take a square, the others a letter's width.
    static float Advance(char32_t code) { return code >= 0x2E80 && code < 0xFFF0 ? kGlyphHeight : 12.0f; }
    void ReportMissing(char32_t code) const;
    /// Draws a character past ASCII from the text font; false when it has none.
    bool DrawText(dm::engine::render::DrawList& out, char32_t code, float x, float y, float scale,
                  dm::engine::scene::Color colour, int order) const;

    TextFont openText_;
    mutable std::shared_ptr<dm::engine::ui::Font> text_;
    mutable bool textOpened_ = false;

    std::array<std::shared_ptr<dm::engine::render::Sprite>, 128> glyphs_{};
    // Which codes were logged: ASCII one by one, everything past it as one entry.
    mutable std::array<bool, 129> reported_{};
    mutable int missingReported_ = 0;
};

}  // namespace GamePlay
