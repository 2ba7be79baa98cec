#include "core/storage/Utf8.h"

#include "engine/text/Utf8.h"

#include <cstring>

namespace dm::core
{
namespace
{

// Bytes from `i` up to the first one at or above 0x80, eight at a time: table texts are mostly ASCII.
std::size_t AsciiRun(const std::uint8_t* p, std::size_t i, std::size_t n)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    while (i + 8 <= n)
    {
        std::uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        if ((word & kHighBits) != 0)
        {
            break;
        }
        i += 8;
    }
    while (i < n && p[i] < 0x80)
    {
        ++i;
    }
    return i;
}

}  // namespace

std::string Utf8::Sanitize(const std::uint8_t* p, std::size_t n)
{
    // Plain ASCII, the common case, is taken in one copy.
    std::size_t i = AsciiRun(p, 0, n);
    if (i == n)
    {
        return std::string(reinterpret_cast<const char*>(p), n);
    }
    std::string out;
    out.reserve(n);
    out.append(reinterpret_cast<const char*>(p), i);
    while (i < n)
    {
        // Well-formed bytes are copied in runs; only a fault breaks a run.
        const std::size_t start = i;
        while (i < n)
        {
            i = AsciiRun(p, i, n);
            if (i == n)
            {
                break;
            }
            const engine::text::Utf8Step step = engine::text::NextUtf8(p + i, n - i);
            if (!step.wellFormed)
            {
                break;
            }
            i += step.length;
        }
        out.append(reinterpret_cast<const char*>(p + start), i - start);
        if (i < n)
        {
            out += "\xEF\xBF\xBD";
            i += engine::text::NextUtf8(p + i, n - i).length;
        }
    }
    return out;
}

bool Utf8::IsWellFormed(const std::uint8_t* p, std::size_t n)
{
    for (std::size_t i = AsciiRun(p, 0, n); i < n; i = AsciiRun(p, i, n))
    {
        const engine::text::Utf8Step step = engine::text::NextUtf8(p + i, n - i);
        if (!step.wellFormed)
        {
            return false;
        }
        i += step.length;
    }
    return true;
}

}  // namespace dm::core
