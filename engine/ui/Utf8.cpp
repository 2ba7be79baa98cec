#include "engine/ui/Utf8.h"

#include "engine/text/Utf8.h"

namespace dm::engine::ui
{

std::u32string DecodeUtf8(std::string_view text, bool* bad)
{
    std::u32string out;
    DecodeUtf8(text, out, bad);
    return out;
}

void DecodeUtf8(std::string_view text, std::u32string& out, bool* bad)
{
    out.clear();
    out.reserve(text.size());
    bool invalid = false;
    std::size_t i = 0;
    while (i < text.size())
    {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0)
        {
            out.push_back(U'\uFFFD');
            invalid = true;
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // A broken sequence becomes one U+FFFD for the lead byte and the continuation bytes it had.
        int taken = 0;
        while (taken < extra && i + 1 + static_cast<std::size_t>(taken) < text.size())
        {
            auto c = static_cast<unsigned char>(text[i + 1 + static_cast<std::size_t>(taken)]);
            if ((c & 0xC0) != 0x80)
            {
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
            ++taken;
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (taken < extra || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        {
            out.push_back(U'\uFFFD');
            invalid = true;
        }
        else
        {
            out.push_back(cp);
        }
        i += static_cast<std::size_t>(taken) + 1;
    }
    if (bad != nullptr)
    {
        *bad = invalid;
    }
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text)
    {
        dm::engine::text::AppendUtf8(out, c);
    }
    return out;
}

bool IsCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\u3000';
}

}  // namespace dm::engine::ui
