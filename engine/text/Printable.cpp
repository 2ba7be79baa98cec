/*
 * Copies printable ASCII and well-formed UTF-8 through and escapes other bytes one at a time; the
 * limited form first finds a cut between sequences, then passes that prefix to the full form.
 */
#include "engine/text/Printable.h"

#include "engine/text/Utf8.h"

#include <cstdint>

namespace dm::engine::text
{
namespace
{

void Escape(std::string& out, std::uint8_t b)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
}

}  // namespace

std::string Printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const auto b = static_cast<std::uint8_t>(text[i]);
        if (b < 0x80)
        {
            if (b < 0x20 || b == 0x7F)
            {
                Escape(out, b);
            }
            else
            {
                out += static_cast<char>(b);
            }
            ++i;
            continue;
        }
        // The well-formed test comes first: only then is a C2 lead byte sure to have a second byte
        // to look at.
        const Utf8Step step =
            NextUtf8(reinterpret_cast<const std::uint8_t*>(text.data()) + i, text.size() - i);
        // U+0080..U+009F, the C1 controls, are C2 80..C2 9F.
        if (!step.wellFormed || (b == 0xC2 && static_cast<std::uint8_t>(text[i + 1]) < 0xA0))
        {
            // One byte is escaped and the next judged afresh: C2 9B comes out as \xc2\x9b.
            Escape(out, b);
            ++i;
            continue;
        }
        out.append(text.substr(i, step.length));
        i += step.length;
    }
    return out;
}

std::string Printable(std::string_view text, std::size_t most)
{
    if (text.size() <= most)
    {
        return Printable(text);
    }
    std::size_t cut = 0;
    while (cut < most)
    {
        const Utf8Step step =
            NextUtf8(reinterpret_cast<const std::uint8_t*>(text.data()) + cut, text.size() - cut);
        // The limit counts source bytes, not escaped ones. With `most` 2, "aé" (3 bytes) stops at
        // 1, giving "a... (3 bytes)".
        if (cut + step.length > most)
        {
            break;
        }
        cut += step.length;
    }
    return Printable(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace dm::engine::text
