#pragma once

#include <cstdint>

namespace dm::engine::physics
{

/// A generation-checked reference to a slot of the world: {index, generation}. The zero handle is
/// null; a handle whose slot was freed (or reused) is stale and refused by every call.
template <typename Tag>
struct Handle
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr bool IsNull() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    friend constexpr bool operator==(Handle a, Handle b) = default;
    friend constexpr auto operator<=>(Handle a, Handle b) = default;
};

struct BodyTag;
struct ColliderTag;

/// A body: a pose shared by its colliders.
using BodyHandle = Handle<BodyTag>;
/// One collider (shape, layer, tag, trigger and enabled flags) on a body.
using ColliderHandle = Handle<ColliderTag>;

}  // namespace dm::engine::physics
