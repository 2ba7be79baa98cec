#pragma once

#include <string>
#include <string_view>

namespace Quillmere::Core
{

namespace detail
{
template <typename T>
constexpr std::string_view FullTypeName()
{
    // "... [with T = ns::Name<args>; std::string_view = ...]" under GCC and Clang.
    std::string_view f = __PRETTY_FUNCTION__;
    const auto start = f.find("T = ") + 4;
    auto end = f.find_first_of(";]", start);
    return f.substr(start, end - start);
}
}  // namespace detail

/// The class name of T without its namespaces: "Quillmere::Core::LayerMgr" gives "LayerMgr", and a
/// template keeps its arguments unchanged. Used where the program names things after their class.
template <typename T>
std::string ShortTypeName()
{
    const std::string_view full = detail::FullTypeName<T>();
    // The last "::" outside template brackets starts the short name.
    std::size_t cut = 0;
    int depth = 0;
    for (std::size_t i = 0; i < full.size(); ++i)
    {
        const char c = full[i];
        if (c == '<')
        {
            ++depth;
        }
        else if (c == '>')
        {
            --depth;
        }
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':')
        {
            cut = i + 2;
            ++i;
        }
    }
    return std::string(full.substr(cut));
}

}  // namespace Quillmere::Core
