#pragma once

#include "engine/loop/Routine.h"
#include "engine/scene/Ref.h"

#include "core/pools/IPoolObject.h"

#include "ui/text/TextRe.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace Quillmere::Tool
{

/// Keeps a wrapped label's lines from starting with closing punctuation (or a digit): a line that would
/// is broken earlier, by a line feed before the last character of the line above (moved back over the
/// punctuation just before it), so the character goes down with it. The text is laid out again each
/// frame until no line starts so, at most kMaxPasses times. Pooled.
class TextExplain : public Quillmere::Resource::IPoolObject
{
public:
    static constexpr int kMaxPasses = 8;

    /// Whether a character counts as punctuation that may not start a line.
    static bool IsPunctuation(char32_t c);

    /// The term's translation, with the result kept per language, term, label width and font size.
    static void MClearUpExplainModeWithCache(TextRe* label, const std::string& localkey);
    static void MClearUpExplainModeWithNoCache(TextRe* label, const std::string& text);
    /// Forgets every kept result (tests).
    static void ClearCache();
    static std::size_t CacheSize();

    void Cleanup() override {}

private:
    using CacheKey = std::tuple<std::string, std::string, int, int>;
    static std::map<CacheKey, std::string>& Cache();
    static CacheKey KeyFor(TextRe& label, const std::string& localkey);

    dm::engine::loop::Routine Run(dm::engine::scene::Ref<TextRe> label, std::string text,
                                  std::string localkey, bool cache, std::shared_ptr<TextExplain> self);
};

}  // namespace Quillmere::Tool
