#include "core/storage/Utf8.h"

namespace dm::core
{
namespace
{

void AppendReplacement(std::string& out)
{
    out += "\xEF\xBF\xBD";
}

}  // namespace

std::string Utf8::Sanitize(const std::uint8_t* p, std::size_t n)
{
    std::string out;
    out.reserve(n);
    std::size_t i = 0;
    while (i < n)
    {
        const std::uint8_t b = p[i];
        if (b < 0x80)
        {
            out += static_cast<char>(b);
            ++i;
            continue;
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
            if (b == 0xE0)
            {
                lo = 0xA0;
            }
            else if (b == 0xED)
            {
                hi = 0x9F;
            }
        }
        else if (b >= 0xF0 && b <= 0xF4)
        {
            need = 3;
            if (b == 0xF0)
            {
                lo = 0x90;
            }
            else if (b == 0xF4)
            {
                hi = 0x8F;
            }
        }
        else
        {
            AppendReplacement(out);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        for (std::size_t k = 0; k < need; ++k, ++j)
        {
            const std::uint8_t lower = k == 0 ? lo : 0x80;
            const std::uint8_t upper = k == 0 ? hi : 0xBF;
            if (j >= n || p[j] < lower || p[j] > upper)
            {
                break;
            }
        }
        if (j - i == need + 1)
        {
            out.append(reinterpret_cast<const char*>(p + i), need + 1);
        }
        else
        {
            AppendReplacement(out);
        }
        i = j;
    }
    return out;
}

}  // namespace dm::core
