#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::ui
{

enum class TextAnchor : std::uint8_t
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextSettings
{
    std::shared_ptr<Font> font;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;              ///< horizontal overflow: wrap, else overflow
    bool truncateVertical = true;  ///< vertical overflow: drop lines below the rect, else overflow
    bool richText = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    render::Vector2 extents{100.0f, 30.0f};  ///< the rect's size

    bool operator==(const TextSettings&) const = default;
};

struct TextLine
{
    int startCharIdx = 0;  ///< into the visible characters (tags removed)
    float height = 0.0f;
    float topY = 0.0f;  ///< from the rect's top, down is negative
};

struct TextChar
{
    char32_t code = 0;            ///< U+FFFC for an inline sprite placeholder
    render::Vector2 cursorPos{};  ///< pen on the baseline, relative to the rect's top-left
    float charWidth = 0.0f;
    Color color{};
    int sourceIndex = 0;  ///< code point index in the text it came from (markup counted)
};

struct TextQuad
{
    std::shared_ptr<render::Texture> texture;
    render::Rect box{};     ///< relative to the rect's top-left, y up
    render::Rect pixels{};  ///< texture pixels, y down
    Color color{};
    float slant = 0.0f;  ///< italic: how far the top edge leans right, in pixels
};

/// Lines, characters and glyph quads for a text in a rect. Every visible character but a blank gets
/// exactly one quad, in character order (a missing glyph a hollow box, an inline sprite a placeholder),
/// so quad i of the mesh is the i-th non-blank character shown.
struct TextLayout
{
    std::vector<TextLine> lines;
    std::vector<TextChar> characters;
    std::vector<TextQuad> quads;
    int fontSizeUsed = 0;
    int characterCountVisible = 0;
    int characterCountTotal = 0;      ///< characters the text has, markup and line breaks left out
    render::Vector2 preferredSize{};  ///< widest line and all lines, unwrapped width when not wrapping
    bool invalidUtf8 = false;
};

/// Breaks text into lines at spaces and on either side of CJK characters (a word longer than the line
/// is cut), fits the size when asked, aligns. Rich text takes <color=#rrggbb[aa]>, <color=name>, <b>,
/// <i> (slanted), <size=n> and the self-closing <quad name=... [scale=..] [size=..] [width=..] />, which
/// reserves a placeholder for an inline sprite. A tag that is never closed, closes another one, or would
/// nest deeper than kMaxTagDepth is drawn as text.
class TextGenerator
{
public:
    static constexpr int kMaxTagDepth = 32;
    /// The placeholder character of an inline sprite.
    static constexpr char32_t kQuadCharacter = U'\uFFFC';

    static TextLayout Generate(std::string_view text, const TextSettings& settings);
    /// The same into `out`, reusing its storage (no allocation once the buffers have grown).
    static void Generate(std::string_view text, const TextSettings& settings, TextLayout& out);
};

}  // namespace dm::engine::ui
