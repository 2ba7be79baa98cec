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
};

struct TextLine
{
    int startCharIdx = 0;  ///< into the visible characters (tags removed)
    float height = 0.0f;
    float topY = 0.0f;  ///< from the rect's top, down is negative
};

struct TextChar
{
    char32_t code = 0;
    render::Vector2 cursorPos{};  ///< pen on the baseline, relative to the rect's top-left
    float charWidth = 0.0f;
    Color color{};
};

struct TextQuad
{
    std::shared_ptr<render::Texture> texture;
    render::Rect box{};     ///< relative to the rect's top-left, y up
    render::Rect pixels{};  ///< texture pixels, y down
    Color color{};
};

/// Lines, characters and glyph quads for a text in a rect.
struct TextLayout
{
    std::vector<TextLine> lines;
    std::vector<TextChar> characters;
    std::vector<TextQuad> quads;
    int fontSizeUsed = 0;
    int characterCountVisible = 0;
    render::Vector2 preferredSize{};  ///< widest line and all lines, unwrapped width when not wrapping
    bool invalidUtf8 = false;
};

/// Breaks text into lines at spaces (anywhere before CJK characters), fits the size when asked, aligns.
/// Rich text takes <color=#rrggbb[aa]>, <color=name>, <b>, <i> and <size=n>; other tags stay as text.
class TextGenerator
{
public:
    static TextLayout Generate(std::string_view text, const TextSettings& settings);
};

}  // namespace dm::engine::ui
