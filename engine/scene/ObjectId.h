#pragma once

#include <cstdint>

namespace dm::engine::scene
{

/// Generation-checked handle of a scene object or component. Zero is null; a handle whose slot was
/// reused (a newer generation) is stale and resolves to nothing.
struct ObjectId
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

}  // namespace dm::engine::scene
