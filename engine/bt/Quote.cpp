#include "engine/bt/Quote.h"

#include "engine/text/Printable.h"

namespace dm::engine::bt::detail
{

std::string Quote(std::string_view name)
{
    constexpr std::size_t kMaxShown = 64;
    std::string out = "'" + dm::engine::text::Printable(name.substr(0, kMaxShown));
    if (name.size() > kMaxShown)
    {
        out += "...";
    }
    return out + "'";
}

}  // namespace dm::engine::bt::detail
