#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::ui
{

/// Code points of UTF-8 text; each bad byte sequence becomes U+FFFD and sets `bad`.
std::u32string DecodeUtf8(std::string_view text, bool* bad = nullptr);
/// The same into `out` (its storage reused).
void DecodeUtf8(std::string_view text, std::u32string& out, bool* bad = nullptr);
std::string EncodeUtf8(std::u32string_view text);
/// Ideographs, kana and hangul: lines may break before any of them.
bool IsCjk(char32_t c);
/// Blanks that draw nothing: space, tab, no-break space and the ideographic space.
bool IsBlank(char32_t c);

}  // namespace dm::engine::ui
