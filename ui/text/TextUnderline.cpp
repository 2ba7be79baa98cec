/*
 * Turns link markup in a label into coloured words with underline images and clickable areas.
 * TryParseUnderline takes a parser from the pool and starts Parse, which has Find rewrite the
 * markup into rich text and a list of blocks. After a wait, Parse measures each word in the
 * label's generated layout and fills the TextUnderlineComponent with underlines, targets and
 * rectangles. Clicks later go from OnPointerClick to ClickHandler, which searches those
 * rectangles; hrefs and hotrects share their indices and must be filled and cleared together.
 */
#include "ui/text/TextUnderline.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Utf8.h"

#include "core/pools/ResourceObjectPool.h"
#include "core/util/AppConfig.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilScene.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::Tool
{

using dm::engine::render::Rect;
using dm::engine::scene::GameObject;
using dm::engine::ui::Canvas;

namespace
{

// Covers the half-open range from begin to end. The views point into the decoded text, so a match
// is usable only while that string lives. hasHref tells a link with an empty target from one with
// no target.
struct Match
{
    std::size_t begin = 0;
    std::size_t end = 0;
    std::u32string_view href;
    std::u32string_view color;
    std::u32string_view content;
    bool hasHref = false;
};

// With spaceOnly the target may hold brackets, bars and ">", because the following " color=" marks
// its end; otherwise any of those characters ends it.
bool HrefChar(char32_t c, bool spaceOnly)
{
    return spaceOnly ? c != U' ' : (c != U'(' && c != U' ' && c != U'|' && c != U'>' && c != U')');
}

// The link of one kind starting at `at` ("<a" there), or nothing.
std::optional<Match> LinkAt(std::u32string_view t, std::size_t at, int kind)
{
    // Kind 0 is a bare "<a>", kind 1 has a target, and kind 2 a target and a colour. For "<a
    // href=shop>Go</a>" at 0, the target spans 8 to 12, the content 13 to 15, and end is 19.
    Match m;
    m.begin = at;
    std::size_t i = at;
    // Moves i past the literal only when it matches, so the checks below read the markup strictly
    // from left to right.
    auto take = [&](std::u32string_view literal)
    {
        if (t.substr(i).starts_with(literal))
        {
            i += literal.size();
            return true;
        }
        return false;
    };
    if (kind == 0)
    {
        if (!take(U"<a>"))
        {
            return std::nullopt;
        }
    }
    else
    {
        if (!take(U"<a href="))
        {
            return std::nullopt;
        }
        const std::size_t hrefStart = i;
        while (i < t.size() && HrefChar(t[i], kind == 2))
        {
            ++i;
        }
        m.href = t.substr(hrefStart, i - hrefStart);
        m.hasHref = true;
        if (kind == 2)
        {
            if (!take(U" color="))
            {
                return std::nullopt;
            }
            const std::size_t colorStart = i;
            while (i < t.size() && HrefChar(t[i], false))
            {
                ++i;
            }
            m.color = t.substr(colorStart, i - colorStart);
        }
        if (!take(U">"))
        {
            return std::nullopt;
        }
    }
    const std::size_t contentStart = i;
    const std::size_t close = t.find(U"</a>", i);
    if (close == std::u32string_view::npos)
    {
        return std::nullopt;
    }
    m.content = t.substr(contentStart, close - contentStart);
    m.end = close + 4;
    return m;
}

// A quick test that can pass for text in which LinkAt matches nothing; Parse handles that case
// through its empty block list.
bool HasLinks(std::u32string_view t)
{
    const std::size_t open = t.find(U"<a");
    return open != std::u32string_view::npos && t.find(U'>', open) != std::u32string_view::npos &&
           t.find(U"</a>", open) != std::u32string_view::npos;
}

// Starts with the object itself and walks up, so the nearest canvas wins.
Canvas* CanvasOf(GameObject& go)
{
    for (auto* t = &go.GetTransform(); t != nullptr; t = t->Parent())
    {
        if (auto* c = t->GetGameObject().GetComponent<Canvas>())
        {
            return c;
        }
    }
    return nullptr;
}

}  // namespace

void TextUnderlineBlock::Cleanup()
{
    startindex = mlen = contentStart = 0;
    content.clear();
    color.clear();
    href.clear();
    blockstr.clear();
    hasHref = false;
}

// Disables the underline images without destroying them, so Parse can reuse them by index. It also
// drops the callback, which is why SetClickHandler has to come after it.
void TextUnderlineComponent::ResetUnderline()
{
    for (auto& line : lines)
    {
        if (auto* image = line.Get())
        {
            image->SetEnabled(false);
        }
    }
    hrefs.clear();
    hotrects.clear();
    clickcallback = {};
}

void TextUnderlineComponent::SetClickHandler(std::function<void(const std::string&)> callback)
{
    clickcallback = std::move(callback);
    // Tests the stored function, as the parameter has been moved from. An empty callback makes
    // OnPointerClick return early.
    clickable_ = static_cast<bool>(clickcallback);
}

void TextUnderlineComponent::ClickHandler(dm::engine::render::Vector2 local)
{
    if (hotrects.empty() || !clickcallback)
    {
        return;
    }
    // Goes from last to first, so where rectangles overlap the one added later gets the click.
    // Edges count as inside.
    for (std::size_t i = hotrects.size(); i-- > 0;)
    {
        const Rect& r = hotrects[i];
        if (local.x >= r.x && local.x <= r.XMax() && local.y >= r.y && local.y <= r.YMax())
        {
            if (i < hrefs.size())
            {
                // The copy keeps the function alive if the handler replaces or resets the
                // component's callback while it runs.
                auto call = clickcallback;
                call(hrefs[i]);
            }
            return;
        }
    }
}

void TextUnderlineComponent::OnPointerClick(dm::engine::ui::PointerEventData& e)
{
    if (!clickable_)
    {
        return;
    }
    auto* rect = GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    if (rect == nullptr)
    {
        return;
    }
    const auto p = GetTransform().InverseTransformPoint({e.position.x, e.position.y, 0.0f});
    const Rect r = rect->GetRect();
    // Makes the point relative to the rect's top-left corner, with y negative downwards, to match
    // hotrects. With x = -50 and YMax = 20, the local point (-40, 5) becomes (10, -15).
    ClickHandler({p.x - r.x, p.y - r.YMax()});
}

void TextUnderline::Cleanup()
{
    builder.clear();
    Recycle();
    hasTarget = false;
}

// Gives the blocks back to the pool and then empties the list, so the parser no longer refers to
// blocks that may be handed out again.
void TextUnderline::Recycle()
{
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
    {
        Quillmere::Resource::ObjectPool<TextUnderlineBlock>::Recycle(*it);
    }
    blocks.clear();
}

void TextUnderline::Find(const std::string& text)
{
    Recycle();
    hasTarget = false;
    const std::u32string t = dm::engine::ui::DecodeUtf8(text);
    // Runs parallel to blocks: matches[k] describes the same link as blocks[k], which the
    // rewriting below relies on.
    std::vector<Match> matches;
    // Kind by kind, each a left-to-right scan of non-overlapping matches.
    for (int kind = 0; kind < 3; ++kind)
    {
        std::size_t at = t.find(U"<a");
        while (at != std::u32string::npos)
        {
            if (auto m = LinkAt(t, at, kind))
            {
                matches.push_back(*m);
                auto block = Quillmere::Resource::ObjectPool<TextUnderlineBlock>::GetObj();
                block->startindex = static_cast<int>(m->begin);
                block->mlen = static_cast<int>(m->end - m->begin);
                block->blockstr = dm::engine::ui::EncodeUtf8(t.substr(m->begin, m->end - m->begin));
                block->content = dm::engine::ui::EncodeUtf8(m->content);
                block->href = dm::engine::ui::EncodeUtf8(m->href);
                block->hasHref = m->hasHref;
                block->color = kind == 2 ? dm::engine::ui::EncodeUtf8(m->color) : DEFAULT_COLOR;
                hasTarget = hasTarget || m->hasHref;
                blocks.push_back(std::move(block));
                // Continues after the whole link, so matches of one kind never overlap; after a
                // failure the scan moves on by one character only.
                at = t.find(U"<a", m->end);
            }
            else
            {
                at = t.find(U"<a", at + 1);
            }
        }
    }
    if (blocks.empty())
    {
        builder = text;
        return;
    }
    // The shown text, links in text order, each becoming its coloured word; where each word starts is
    // kept, so measuring never depends on the markup's length.
    std::vector<std::size_t> order(blocks.size());
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        order[i] = i;
    }
    // The blocks are grouped by kind, not by position. Sorting indices puts them in text order
    // while leaving blocks and matches paired.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return blocks[a]->startindex < blocks[b]->startindex; });
    std::u32string out;
    std::size_t from = 0;
    for (std::size_t k : order)
    {
        TextUnderlineBlock& b = *blocks[k];
        const auto begin = static_cast<std::size_t>(b.startindex);
        if (begin < from)
        {
            continue;  // inside a link already taken
        }
        out.append(t, from, begin - from);
        out += U"<color=" + dm::engine::ui::DecodeUtf8(b.color) + U">";
        // Taken once the opening tag is written, so it is the word's position in the shown text,
        // in decoded characters. "Go <a href=x color=#fff>shop</a>" gives 3 + 12 = 15, with mlen
        // becoming 4.
        b.contentStart = static_cast<int>(out.size());
        const std::u32string content = dm::engine::ui::DecodeUtf8(b.content);
        out += content;
        out += U"</color>";
        b.mlen = static_cast<int>(content.size());
        // Uses the match because mlen, until now the length of the markup, has just been replaced
        // by that of the word.
        from = begin + (matches[k].end - matches[k].begin);
    }
    out.append(t, from, std::u32string::npos);
    builder = dm::engine::ui::EncodeUtf8(out);
}

void TextUnderline::TryParseUnderline(TextRe* label, const std::string& text,
                                      std::function<void(const std::string&)> clickcallback)
{
    // Without a label or a canvas above it nothing happens, and the text is not set either.
    if (label == nullptr || CanvasOf(label->GetGameObject()) == nullptr)
    {
        return;
    }
    // Plain text is shown at once without a coroutine, and underlines left from an earlier text
    // are cleared.
    if (!HasLinks(dm::engine::ui::DecodeUtf8(text)))
    {
        label->SetTextNoLocalization(text);
        if (auto* component = label->GetGameObject().GetComponent<TextUnderlineComponent>())
        {
            component->ResetUnderline();
        }
        return;
    }
    auto parser = Quillmere::Resource::ObjectPool<TextUnderline>::GetObj();
    // The parser is passed to its own routine as self, so it stays alive while the routine is
    // suspended.
    MonoUtils::StartMonoCoroutine(
        parser->Parse(dm::engine::scene::Ref<TextRe>(label), text, std::move(clickcallback), parser));
}

dm::engine::loop::Routine TextUnderline::Parse(dm::engine::scene::Ref<TextRe> label, std::string text,
                                               std::function<void(const std::string&)> clickcallback,
                                               std::shared_ptr<TextUnderline> self)
{
    Find(text);
    if (TextRe* l = label.Get())
    {
        l->SetTextNoLocalization(builder);
    }
    co_await MonoUtils::wfs_z_one;
    // The label or its canvas may have gone during the wait, so both are looked up again. Each way
    // out of the routine returns the parser to the pool.
    TextRe* l = label.Get();
    Canvas* canvas = l != nullptr ? CanvasOf(l->GetGameObject()) : nullptr;
    if (l == nullptr || canvas == nullptr)
    {
        Quillmere::Resource::ObjectPool<TextUnderline>::Recycle(self);
        co_return;
    }
    auto* canvasRect = canvas->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    const float H = canvasRect != nullptr ? canvasRect->GetRect().height : 0.0f;
    const float SH =
        static_cast<float>(Quillmere::Config::AppConfig::APPH > 0 ? Quillmere::Config::AppConfig::APPH
                                                                  : Quillmere::Config::AppConfig::APPDH);
    auto* existing = l->GetGameObject().GetComponent<TextUnderlineComponent>();
    if (blocks.empty())
    {
        if (existing != nullptr)
        {
            existing->ResetUnderline();
        }
        Quillmere::Resource::ObjectPool<TextUnderline>::Recycle(self);
        co_return;
    }
    auto& component = l->GetGameObject().GetOrAddComponent<TextUnderlineComponent>();
    component.ResetUnderline();
    if (hasTarget)
    {
        // Lets the label receive pointer hits. Links without a target are underlined but not
        // clickable.
        l->raycastTarget = true;
        component.SetClickHandler(std::move(clickcallback));
    }
    else
    {
        component.SetClickHandler({});
    }
    const auto& layout = l->Generate();
    // The first line's height serves as the line height for every link below.
    const float L = layout.lines.empty() ? 0.0f : layout.lines.front().height;
    // Scales the thickness by the canvas height over the configured height. A result under 4,
    // including the 0 of a canvas without a rect, falls back to the unscaled constant.
    const float scaled = std::ceil(H / SH * static_cast<float>(UNDERLINE_HEIGHT));
    const float T = scaled < 4.0f ? static_cast<float>(UNDERLINE_HEIGHT) : scaled;
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        const TextUnderlineBlock& b = *blocks[i];
        // The generated characters of the link word; a word cut off by the rect ends the measuring.
        const auto first = static_cast<std::size_t>(b.contentStart);
        // Inclusive end: a word at 15 with length 4 covers 15 to 18. The lower limit of 1 keeps an
        // empty word from ending before it starts.
        const auto last = first + static_cast<std::size_t>(std::max(b.mlen, 1)) - 1;
        const dm::engine::ui::TextChar* start = nullptr;
        bool reachesEnd = false;
        float width = 0.0f;
        for (const auto& c : layout.characters)
        {
            const auto s = static_cast<std::size_t>(c.sourceIndex);
            if (s >= first && s <= last)
            {
                start = start != nullptr ? start : &c;
                width += c.charWidth;
                reachesEnd = reachesEnd || s == last;
            }
        }
        if (start == nullptr || !reachesEnd)
        {
            // Links from here on get no underline or click area; images they used before stay
            // disabled from ResetUnderline.
            break;
        }
        const float baseline = start->cursorPos.y;
        float lineTop = 0.0f;
        // Ends with the last line whose top is at or above the baseline. With tops at 0, -20 and
        // -40 and a baseline of -36, lineTop is -20.
        for (const auto& line : layout.lines)
        {
            if (line.topY >= baseline)
            {
                lineTop = line.topY;
            }
        }
        const float x = start->cursorPos.x;
        const float bottom = lineTop - L;
        // Both lists grow together here. Their index can differ from i, since links without a
        // target are skipped.
        if (b.hasHref)
        {
            component.hrefs.push_back(b.href);
            component.hotrects.push_back({x, bottom, width, L});
        }
        // Reuses the image from an earlier parse when it still exists. A destroyed one is replaced
        // in its slot; otherwise the new image is appended, which lands at index i because earlier
        // rounds filled the slots before it.
        dm::engine::ui::Image* image = i < component.lines.size() ? component.lines[i].Get() : nullptr;
        if (image == nullptr)
        {
            auto& go = l->GetWorld().CreateGameObject({.name = "underline"});
            go.AddComponent<dm::engine::ui::RectTransform>();
            image = &go.AddComponent<dm::engine::ui::Image>();
            image->raycastTarget = false;
            Util::AddParent(l->GetGameObject(), go);
            if (i < component.lines.size())
            {
                component.lines[i] = image;
            }
            else
            {
                component.lines.emplace_back(image);
            }
        }
        // A colour that cannot be converted leaves the image with the colour it already has.
        if (auto colour = Util::ConvertHTMLToColor(b.color))
        {
            image->color = *colour;
        }
        image->SetEnabled(true);
        auto& ir = image->GetRectTransform();
        // From the label's top-left corner, just under the baseline.
        ir.anchorMin = ir.anchorMax = {0.0f, 1.0f};
        ir.pivot = {0.0f, 1.0f};
        // The pivot is the image's top-left corner, so it extends down from this point. A line
        // height of 25 puts it 2 units below the baseline.
        ir.anchoredPosition = {x, baseline - 0.08f * L};
        ir.sizeDelta = {width, T};
    }
    Quillmere::Resource::ObjectPool<TextUnderline>::Recycle(self);
}

}  // namespace Quillmere::Tool
