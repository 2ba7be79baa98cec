#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace dm::engine::text
{

/// The hash of a text for unordered maps keyed by std::string: with std::equal_to<> a look-up by a
/// std::string_view makes no key.
struct StringHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace dm::engine::text
