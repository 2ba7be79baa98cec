#include "engine/bt/Quote.h"

namespace dm::engine::bt::detail
{

std::string Quote(std::string_view name)
{
    constexpr std::size_t kMaxShown = 64;
    constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (std::size_t i = 0; i < name.size() && i < kMaxShown; ++i)
    {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7f || c == '\\')
        {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
        else
        {
            out += static_cast<char>(c);
        }
    }
    if (name.size() > kMaxShown)
    {
        out += "...";
    }
    return out + "'";
}

}  // namespace dm::engine::bt::detail
