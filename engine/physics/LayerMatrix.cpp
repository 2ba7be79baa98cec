/*
 * Keeps one name and one 32-bit row per layer, where bit b of row a says whether the two make
 * contacts. Name lookups turn into indexes and masks, and every index from a caller passes InRange
 * before it reaches an array or a shift.
 */
#include "engine/physics/LayerMatrix.h"

#include <utility>

namespace dm::engine::physics
{

namespace
{

bool InRange(int layer)
{
    return layer >= 0 && layer < kLayerCount;
}

}  // namespace

LayerMatrix::LayerMatrix()
{
    collides_.fill(kAllLayers);
    names_[0] = "Default";
}

bool LayerMatrix::SetName(int layer, std::string name)
{
    if (!InRange(layer))
    {
        return false;
    }
    // Duplicates are accepted; IndexOf then finds the lowest layer with that name.
    names_[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

std::string_view LayerMatrix::NameOf(int layer) const
{
    // The view points into names_, so renaming the layer invalidates it.
    return InRange(layer) ? std::string_view{names_[static_cast<std::size_t>(layer)]} : std::string_view{};
}

int LayerMatrix::IndexOf(std::string_view name) const
{
    for (int i = 0; i < kLayerCount; ++i)
    {
        // Unnamed layers hold empty strings, so without the first test an empty name would match
        // one of them.
        if (!name.empty() && names_[static_cast<std::size_t>(i)] == name)
        {
            return i;
        }
    }
    return -1;
}

LayerMask LayerMatrix::MaskOf(std::initializer_list<std::string_view> names) const
{
    LayerMask mask = 0;
    for (std::string_view name : names)
    {
        const int index = IndexOf(name);
        if (index >= 0)
        {
            mask |= LayerMask{1} << index;
        }
    }
    return mask;
}

void LayerMatrix::SetCollides(int a, int b, bool collides)
{
    if (!InRange(a) || !InRange(b))
    {
        return;
    }
    const LayerMask bitA = LayerMask{1} << a;
    const LayerMask bitB = LayerMask{1} << b;
    auto& rowA = collides_[static_cast<std::size_t>(a)];
    auto& rowB = collides_[static_cast<std::size_t>(b)];
    // Both rows change together because Collides reads only row a: separating 2 and 5 clears bit 5
    // of row 2 and bit 2 of row 5.
    rowA = collides ? (rowA | bitB) : (rowA & ~bitB);
    rowB = collides ? (rowB | bitA) : (rowB & ~bitA);
}

bool LayerMatrix::Collides(int a, int b) const
{
    return InRange(a) && InRange(b) && (collides_[static_cast<std::size_t>(a)] & (LayerMask{1} << b)) != 0;
}

LayerMask LayerMatrix::CollisionMaskOf(int a) const
{
    return InRange(a) ? collides_[static_cast<std::size_t>(a)] : 0;
}

}  // namespace dm::engine::physics
