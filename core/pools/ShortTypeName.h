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
/// template keeps its arguments unchanged. Found once, at compile time: a view into the function name.
template <typename T>
constexpr std::string_view ShortTypeNameView()
{
    constexpr std::string_view full = detail::FullTypeName<T>();
    // The last "::" outside template brackets starts the short name.
    constexpr std::size_t cut = [](std::string_view f)
    {
        std::size_t at = 0;
        int depth = 0;
        for (std::size_t i = 0; i < f.size(); ++i)
        {
            const char c = f[i];
            if (c == '<')
            {
                ++depth;
            }
            else if (c == '>')
            {
                --depth;
            }
            else if (depth == 0 && c == ':' && i + 1 < f.size() && f[i + 1] == ':')
            {
                at = i + 2;
                ++i;
            }
        }
        return at;
    }(full);
    return full.substr(cut);
}

/// ShortTypeNameView as a string of its own. Used where the program names things after their class.
template <typename T>
std::string ShortTypeName()
{
    return std::string(ShortTypeNameView<T>());
}

}  // namespace Quillmere::Core
