/*
 * Rewraps label text by inserting line feeds, working from the label's real layout. The two static
 * entry points take a pooled object and start Run as a coroutine, except that a cached result is
 * applied at once. Run sets the text, waits for the end of the frame, inspects the line starts and
 * repeats after each change. The cache is static and shared by all labels.
 */
#include "ui/text/TextExplain.h"

#include "engine/ui/Utf8.h"

#include "core/pools/ResourceObjectPool.h"
#include "core/util/MonoUtils.h"

#include "ui/text/UiTerms.h"

#include <cmath>
#include <string_view>

namespace Quillmere::Tool
{

bool TextExplain::IsPunctuation(char32_t c)
{
    static constexpr std::u32string_view kSet = U"！？，。《》）()：“‘、；+-·￥”【】.%";
    return kSet.find(c) != std::u32string_view::npos || (c >= U'0' && c <= U'9') ||
           (c >= U'０' && c <= U'９');
}

std::map<TextExplain::CacheKey, std::string>& TextExplain::Cache()
{
    static std::map<CacheKey, std::string> cache;
    return cache;
}

void TextExplain::ClearCache()
{
    Cache().clear();
}

std::size_t TextExplain::CacheSize()
{
    return Cache().size();
}

TextExplain::CacheKey TextExplain::KeyFor(TextRe& label, const std::string& localkey)
{
    // Rounded to a whole unit so that tiny layout differences share an entry: 199.6 and 200.3 both
    // give 200.
    const auto width = static_cast<int>(std::lround(label.GetRectTransform().GetRect().width));
    return {Quillmere::UI::UiTerms::Language(), localkey, width, label.fontSize};
}

void TextExplain::MClearUpExplainModeWithCache(TextRe* label, const std::string& localkey)
{
    if (label == nullptr)
    {
        return;
    }
    auto it = Cache().find(KeyFor(*label, localkey));
    if (it != Cache().end())
    {
        label->SetTextNoLocalization(it->second);
        return;
    }
    auto explain = Quillmere::Resource::ObjectPool<TextExplain>::GetObj();
    MonoUtils::StartMonoCoroutine(explain->Run(dm::engine::scene::Ref<TextRe>(label),
                                               Quillmere::UI::UiTerms::Translate(localkey), localkey, true,
                                               explain));
}

// Takes the text as it is, without translating it, and stores no result.
void TextExplain::MClearUpExplainModeWithNoCache(TextRe* label, const std::string& text)
{
    if (label == nullptr)
    {
        return;
    }
    auto explain = Quillmere::Resource::ObjectPool<TextExplain>::GetObj();
    MonoUtils::StartMonoCoroutine(
        explain->Run(dm::engine::scene::Ref<TextRe>(label), text, {}, false, explain));
}

// The arguments are taken by value because they must outlive the caller across the waits; self
// keeps the pooled object alive until it is recycled at the end.
dm::engine::loop::Routine TextExplain::Run(dm::engine::scene::Ref<TextRe> label, std::string text,
                                           std::string localkey, bool cache,
                                           std::shared_ptr<TextExplain> self)
{
    for (int pass = 0; pass < kMaxPasses; ++pass)
    {
        if (!label)
        {
            break;
        }
        label->SetTextNoLocalization(text);
        // The end of the frame, once the UI has laid the label out with this text.
        co_await dm::engine::loop::WaitEndOfFrame();
        // Fetched again after the wait, since the label may have been destroyed in the meantime.
        TextRe* l = label.Get();
        if (l == nullptr)
        {
            break;
        }
        const auto& layout = l->Generate();
        std::u32string chars = dm::engine::ui::DecodeUtf8(text);
        bool changed = false;
        // Stops at the first change: an insertion shifts the later indices and may rewrap
        // everything below, so the layout has to be made anew.
        for (std::size_t i = 1; i < layout.lines.size() && !changed; ++i)
        {
            const auto firstChar = static_cast<std::size_t>(layout.lines[i].startCharIdx);
            const auto aboveChar = static_cast<std::size_t>(layout.lines[i - 1].startCharIdx);
            if (firstChar >= layout.characters.size() || aboveChar >= layout.characters.size())
            {
                continue;
            }
            const auto s = static_cast<std::size_t>(layout.characters[firstChar].sourceIndex);
            // A line that already follows a line feed is left alone, so no second break is put in
            // the same place. One that follows '>', as at the end of a rich-text tag, is skipped
            // too.
            if (s == 0 || s >= chars.size() || !IsPunctuation(chars[s]) || chars[s - 1] == U'>' ||
                chars[s - 1] == U'\n')
            {
                continue;
            }
            const auto a = static_cast<std::size_t>(layout.characters[aboveChar].sourceIndex);
            // With "甲乙丙，丁" wrapped before the comma, s is 3 and j is 2, giving "甲乙" and "丙，丁". The
            // walk back over punctuation stops short of the first character of the line above.
            std::size_t j = s - 1;
            while (j >= 1 && j - 1 > a && IsPunctuation(chars[j - 1]))
            {
                --j;
            }
            chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(j), U'\n');
            text = dm::engine::ui::EncodeUtf8(chars);
            changed = true;
        }
        if (!changed)
        {
            // Only a text that passed a full check is cached, under the width and font size the
            // label has now.
            if (cache)
            {
                Cache()[KeyFor(*l, localkey)] = text;
            }
            break;
        }
    }
    // When the last permitted pass still made a change, the loop ends before showing it; this puts
    // it on the label.
    if (TextRe* l = label.Get(); l != nullptr && l->text != text)
    {
        l->SetTextNoLocalization(text);
    }
    Quillmere::Resource::ObjectPool<TextExplain>::Recycle(self);
}

}  // namespace Quillmere::Tool
