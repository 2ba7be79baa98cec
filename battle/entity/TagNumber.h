#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace GamePlay
{

/// A collider tag written in the code, as a template argument.
template <std::size_t N>
struct TagName
{
    char text[N]{};
    consteval TagName(const char (&name)[N]) { std::copy_n(name, N, text); }
    constexpr std::string_view View() const { return {text, N - 1}; }
};

/// The physics' number for the tag (InternTag), made the first time it is asked for. A collider's
/// number is always that of its tag, and different tags have different numbers, so comparing numbers
/// answers what comparing the strings would, without the string compare on a contact's path.
template <TagName Name>
dm::engine::physics::TagId TagNumber()
{
    static const dm::engine::physics::TagId number = dm::engine::physics::InternTag(Name.View());
    return number;
}

}  // namespace GamePlay
