#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dm::engine::text
{

/// One step over UTF-8 bytes: a whole well-formed sequence, or the maximal ill-formed subpart that
/// one replacement character stands for (the Unicode standard's recommended practice).
struct Utf8Step
{
    std::size_t length = 0;  ///< bytes taken, at least 1 when any remain
    bool wellFormed = false;
};

/// The step at `p`, which has `n` (> 0) bytes. Overlong forms, surrogates and values past U+10FFFF
/// are ill-formed.
Utf8Step NextUtf8(const std::uint8_t* p, std::size_t n);

/// `code` (at most U+10FFFF) appended to `out` in its shortest UTF-8 form.
void AppendUtf8(std::string& out, char32_t code);

}  // namespace dm::engine::text
