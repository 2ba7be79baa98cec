/*
 * Turns rectangles and UTF-8 text into textured quads of the overlay, appended to a draw list.
 * Draw and Width walk a string through the same decoder and the same pen advances, so a measured
 * width matches the drawn one. ASCII characters use sprites looked up when the font is built;
 * other characters go to a text font that is opened on first need and then kept. A character that
 * cannot be drawn still moves the pen and goes to ReportMissing, which keeps its tally in mutable
 * members because drawing is const.
 */
#include "battle/view/scene/BattleText.h"

#include "engine/render/Texture.h"

#include "core/log/BDebug.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace GamePlay
{

using dm::engine::render::DrawItem;
using dm::engine::render::DrawPass;
using dm::engine::render::Texture;
using dm::engine::render::Vertex;
using dm::engine::scene::Color;

std::array<dm::engine::scene::Vector2, 4> SpriteCorners(const dm::engine::render::Sprite* sprite)
{
    // Without a sprite the four coordinates are zero, so a quad built from them reads one single
    // point of its texture and shows a plain colour.
    if (sprite == nullptr)
    {
        return {};
    }
    return {sprite->Uv(0.0f, 0.0f), sprite->Uv(sprite->rect.width, 0.0f),
            sprite->Uv(sprite->rect.width, sprite->rect.height), sprite->Uv(0.0f, sprite->rect.height)};
}

void ScreenQuad(dm::engine::render::DrawList& out, float x, float y, float w, float h, Color color,
                const dm::engine::render::Sprite* sprite, int order)
{
    ScreenQuad(out, x, y, w, h, color,
               sprite != nullptr && sprite->texture ? sprite->texture : Texture::White(),
               SpriteCorners(sprite), order);
}

void ScreenQuad(dm::engine::render::DrawList& out, float x, float y, float w, float h, Color color,
                std::shared_ptr<Texture> texture, const std::array<dm::engine::scene::Vector2, 4>& uv,
                int order)
{
    // The item must come without vertices, because the loop below appends its four and the indices
    // count from 0.
    DrawItem& item = out.NextEmpty();
    item.source = "overlay";
    item.pass = DrawPass::Canvas;
    item.sortingOrder = order;
    item.texture = texture ? std::move(texture) : Texture::White();
    const std::array<dm::engine::scene::Vector2, 4> corner = {
        {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        Vertex v;
        v.position = {corner[i].x, corner[i].y, 0.0f};
        v.color = color;
        v.uv[0] = uv[i];
        item.vertices.push_back(v);
    }
    item.indices.assign({0, 1, 2, 2, 3, 0});
}

namespace
{

// The names tools/art/battle_art.py gives the glyphs that are neither letters nor digits, from '!' on.
constexpr std::string_view kPunctuation[] = {
    "font_bang",     "font_quote",   "font_hash",       "font_dollar", "font_percent",   "font_amp",
    "font_apos",     "font_lparen",  "font_rparen",     "font_star",   "font_plus",      "font_comma",
    "font_dash",     "font_dot",     "font_slash",      "font_colon",  "font_semicolon", "font_less",
    "font_equals",   "font_greater", "font_question",   "font_at",     "font_lbracket",  "font_backslash",
    "font_rbracket", "font_caret",   "font_underscore", "font_grave",  "font_lbrace",    "font_bar",
    "font_rbrace",   "font_tilde"};

// Indexed by the distance from 'A', so the order of the entries is part of the lookup; the next
// two tables work alike for 'a' and '0'.
constexpr std::string_view kUpper[] = {"font_A", "font_B", "font_C", "font_D", "font_E", "font_F", "font_G",
                                       "font_H", "font_I", "font_J", "font_K", "font_L", "font_M", "font_N",
                                       "font_O", "font_P", "font_Q", "font_R", "font_S", "font_T", "font_U",
                                       "font_V", "font_W", "font_X", "font_Y", "font_Z"};
constexpr std::string_view kLower[] = {
    "font_lc_a", "font_lc_b", "font_lc_c", "font_lc_d", "font_lc_e", "font_lc_f", "font_lc_g",
    "font_lc_h", "font_lc_i", "font_lc_j", "font_lc_k", "font_lc_l", "font_lc_m", "font_lc_n",
    "font_lc_o", "font_lc_p", "font_lc_q", "font_lc_r", "font_lc_s", "font_lc_t", "font_lc_u",
    "font_lc_v", "font_lc_w", "font_lc_x", "font_lc_y", "font_lc_z"};
constexpr std::string_view kDigits[] = {"font_0", "font_1", "font_2", "font_3", "font_4",
                                        "font_5", "font_6", "font_7", "font_8", "font_9"};

// A UTF-8 lead byte's sequence length (1 for a stray continuation byte, so it is skipped alone).
std::size_t SequenceLength(unsigned char lead)
{
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// What a sequence cut short at the end of the text stands for: a blank, never another character.
constexpr char32_t kBroken = 0xFFFD;

// The character at `i` and how many bytes it takes.
std::pair<char32_t, std::size_t> CharacterAt(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t whole = SequenceLength(lead);
    // Cutting the length to the bytes that are left keeps the loop below inside the text; `i`
    // itself must be a valid index.
    const std::size_t length = std::min(whole, text.size() - i);
    if (lead < 0x80)
    {
        return {lead, 1};
    }
    if (length < whole)
    {
        return {kBroken, length};
    }
    // The lead byte keeps its payload bits: 5 for length 2, 4 for length 3, 3 for length 4. The
    // bytes E5 8D 87 give 5, then 0x14D, then 0x5347. A stray continuation byte stands for its own
    // value.
    char32_t code = length == 1 ? lead : (lead & (0x7Fu >> length));
    for (std::size_t k = 1; k < length; ++k)
    {
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    return {code, length};
}

}  // namespace

std::string_view BattleFont::GlyphName(char c)
{
    if (c >= 'A' && c <= 'Z')
    {
        return kUpper[c - 'A'];
    }
    if (c >= 'a' && c <= 'z')
    {
        return kLower[c - 'a'];
    }
    if (c >= '0' && c <= '9')
    {
        return kDigits[c - '0'];
    }
    if (c >= '!' && c <= '/')
    {
        return kPunctuation[c - '!'];
    }
    if (c >= ':' && c <= '@')
    {
        // The table runs on over the gaps in ASCII: 15 signs from '!' to '/', 7 from ':' to '@', 6
        // from '[' to the grave accent and 4 from '{'. So '?' is entry 15 + 5 = 20, font_question.
        return kPunctuation[15 + (c - ':')];
    }
    if (c >= '[' && c <= '`')
    {
        return kPunctuation[22 + (c - '[')];
    }
    if (c >= '{' && c <= '~')
    {
        return kPunctuation[28 + (c - '{')];
    }
    return {};
}

BattleFont::BattleFont(const ViewArt& art, TextFont textFont) : openText_(std::move(textFont))
{
    for (int c = 0; c < 128; ++c)
    {
        const std::string_view name = GlyphName(static_cast<char>(c));
        if (!name.empty())
        {
            // A sprite the art lacks leaves this entry null; Draw then keeps the space and reports
            // the character.
            glyphs_[static_cast<std::size_t>(c)] = art.FindSprite(name);
        }
    }
}

const dm::engine::render::Sprite* BattleFont::Glyph(char c) const
{
    const auto i = static_cast<unsigned char>(c);
    // The unsigned cast comes first because a plain char may be negative, which would pass the
    // test and index before the array.
    return i < 128 ? glyphs_[i].get() : nullptr;
}

float BattleFont::Width(std::string_view text, float scale)
{
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size();)
    {
        const auto [code, length] = CharacterAt(text, i);
        // The cast picks the Advance overload for ASCII. At scale 2 a letter, a dot and a space
        // are (12 + 6.5 + 8) * 2 = 53 pixels wide.
        width += (code < 0x80 ? Advance(static_cast<char>(code)) : Advance(code)) * scale;
        i += length;
    }
    return width;
}

void BattleFont::ReportMissing(char32_t code) const
{
    // Codes past ASCII share slot 128, so the first of them silences the rest and the counter can
    // reach 129 at most.
    const std::size_t slot = code < 128 ? code : 128;
    if (reported_[slot])
    {
        return;
    }
    reported_[slot] = true;
    ++missingReported_;
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
    BDebug::LogWarning(std::string("battle font: no glyph for ") + hex +
                       (slot == 128 ? " (nor for any other character past ASCII)" : "") +
                       "; it is left blank");
}

bool BattleFont::DrawText(dm::engine::render::DrawList& out, char32_t code, float x, float y, float scale,
                          Color colour, int order) const
{
    if (!textOpened_)
    {
        // Marked before the call, so a font that could not be opened is not asked for again on
        // each later character.
        textOpened_ = true;
        text_ = openText_ ? openText_() : nullptr;
    }
    // One em is the label's cell height; the glyph's picture (the whole line of whichever font draws it)
    // is centred on the cell at its own pixel size, so a wide character's ink fills the cell.
    const float cell = kGlyphHeight * scale;
    // Glyphs are asked for in whole pixels, at least 1: a scale of 0.5 gives a cell of 7.5,
    // rounded to 8.
    const int size = std::max(1, static_cast<int>(std::lround(cell)));
    if (!text_ || !text_->HasGlyph(code, size))
    {
        return false;
    }
    const dm::engine::ui::GlyphImage image = text_->Glyph(code, size);
    if (!image.texture || image.texture->Width() <= 0 || image.texture->Height() <= 0)
    {
        return image.box.width <= 0.0f;  // a blank glyph draws nothing and is no fault
    }
    const float tw = static_cast<float>(image.texture->Width());
    const float th = static_cast<float>(image.texture->Height());
    const dm::engine::render::Rect& p = image.pixels;
    // The picture is centred on the cell's height, so one of 19 pixels on a 15-pixel cell starts 2
    // below y. The bottom corners take YMax because the pixel rectangle counts its rows downwards.
    ScreenQuad(out, x + image.box.x, y + (cell - image.box.height) * 0.5f, image.box.width, image.box.height,
               colour, image.texture,
               {{{p.x / tw, p.YMax() / th},
                 {p.XMax() / tw, p.YMax() / th},
                 {p.XMax() / tw, p.y / th},
                 {p.x / tw, p.y / th}}},
               order);
    return true;
}

float BattleFont::Draw(dm::engine::render::DrawList& out, std::string_view text, float x, float y,
                       float scale, Color colour, int order) const
{
    float at = x;
    for (std::size_t i = 0; i < text.size();)
    {
        const auto [code, length] = CharacterAt(text, i);
        if (code >= 0x80)
        {
            // A broken sequence goes straight to the report without asking the text font, so a
            // truncated name cannot show a replacement picture.
            if (code == kBroken || !DrawText(out, code, at, y, scale, colour, order))
            {
                ReportMissing(code);
            }
            at += Advance(code) * scale;
        }
        else
        {
            const char c = static_cast<char>(code);
            if (c != ' ')
            {
                if (const auto* glyph = Glyph(c))
                {
                    // The quad is 11 wide while a letter advances 12, which leaves a gap of 1 at
                    // scale 1.
                    ScreenQuad(out, at, y, kGlyphWidth * scale, kGlyphHeight * scale, colour, glyph, order);
                }
                else
                {
                    ReportMissing(code);
                }
            }
            at += Advance(c) * scale;
        }
        i += length;
    }
    return at - x;
}

}  // namespace GamePlay
