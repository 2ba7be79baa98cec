/*
 * Forwards each call straight to TextExplain or TextUnderline and keeps no state, so null labels,
 * caching and link rules are handled there; the click callback is moved on, not copied.
 */
#include "ui/text/UtilLabels.h"

#include "ui/text/TextExplain.h"
#include "ui/text/TextUnderline.h"

namespace Util
{

void MClearUpExplainMode(TextRe* text, const std::string& localkey)
{
    Quillmere::Tool::TextExplain::MClearUpExplainModeWithCache(text, localkey);
}

void MClearUpExplainModeWithNoCache(TextRe* text, const std::string& text2)
{
    Quillmere::Tool::TextExplain::MClearUpExplainModeWithNoCache(text, text2);
}

void ParseUnderline(TextRe* text, const std::string& str,
                    std::function<void(const std::string&)> clickcallback)
{
    Quillmere::Tool::TextUnderline::TryParseUnderline(text, str, std::move(clickcallback));
}

}  // namespace Util
