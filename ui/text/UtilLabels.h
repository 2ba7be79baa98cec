#pragma once

#include "ui/text/TextRe.h"

#include <functional>
#include <string>

/// The label shortcuts of the shared helper namespace: punctuation-aware line breaking and link markup.
namespace Util
{

/// The term's translation laid out so no line starts with closing punctuation; kept per term.
void MClearUpExplainMode(TextRe* text, const std::string& localkey);
/// The same for a text that is no term, not kept.
void MClearUpExplainModeWithNoCache(TextRe* text, const std::string& text2);
/// Link markup ("<a href=..>word</a>") in the text becomes coloured, underlined words whose clicks call
/// back with their targets.
void ParseUnderline(TextRe* text, const std::string& str,
                    std::function<void(const std::string&)> clickcallback);

}  // namespace Util
