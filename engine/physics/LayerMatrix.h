#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dm::engine::physics
{

/// The 32 named layers and which pairs of them make contacts. Queries are filtered by masks, not by
/// this matrix. Every pair collides until told otherwise.
class LayerMatrix
{
public:
    LayerMatrix();

    /// Names layer index (0 to 31); false for an index outside.
    bool SetName(int layer, std::string name);
    /// Empty for an unnamed layer or an index outside.
    std::string_view NameOf(int layer) const;
    /// The index of the named layer, or -1.
    int IndexOf(std::string_view name) const;
    /// The mask of the named layers; unknown names add nothing.
    LayerMask MaskOf(std::initializer_list<std::string_view> names) const;

    /// Whether colliders on layers a and b make contacts (symmetric); out-of-range indexes are ignored.
    void SetCollides(int a, int b, bool collides);
    bool Collides(int a, int b) const;
    /// The layers that layer a makes contacts with.
    LayerMask CollisionMaskOf(int a) const;

private:
    std::array<std::string, kLayerCount> names_;
    std::array<LayerMask, kLayerCount> collides_{};
};

}  // namespace dm::engine::physics
