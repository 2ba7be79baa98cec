/*
 * Steps through UTF-8 bytes and writes code points back out, keeping no state between calls. The
 * reader takes the number of continuation bytes and the range of the second byte from the lead
 * byte.
 */
#include "engine/text/Utf8.h"

namespace dm::engine::text
{

Utf8Step NextUtf8(const std::uint8_t* p, std::size_t n)
{
    const std::uint8_t b = p[0];
    if (b < 0x80)
    {
        return {1, true};
    }
    std::size_t need = 0;
    std::uint8_t lo = 0x80;
    std::uint8_t hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF)
    {
        need = 1;
    }
    else if (b >= 0xE0 && b <= 0xEF)
    {
        need = 2;
        // Only the second byte needs a narrower range: after E0 it starts at A0 to bar overlong
        // forms, and after ED it ends at 9F to bar surrogates.
        lo = b == 0xE0 ? 0xA0 : 0x80;
        hi = b == 0xED ? 0x9F : 0xBF;
    }
    else if (b >= 0xF0 && b <= 0xF4)
    {
        need = 3;
        lo = b == 0xF0 ? 0x90 : 0x80;
        hi = b == 0xF4 ? 0x8F : 0xBF;
    }
    else
    {
        return {1, false};
    }
    std::size_t j = 1;
    for (; j <= need; ++j)
    {
        const std::uint8_t lower = j == 1 ? lo : 0x80;
        const std::uint8_t upper = j == 1 ? hi : 0xBF;
        if (j >= n || p[j] < lower || p[j] > upper)
        {
            break;
        }
    }
    // j counts the bytes accepted, so E2 82 at the end of the text gives length 2 and false, and
    // the next step starts after both.
    return {j, j == need + 1};
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80)
    {
        out.push_back(static_cast<char>(code));
    }
    else if (code < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    else if (code < 0x10000)
    {
        // U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace dm::engine::text
