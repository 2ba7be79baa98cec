#pragma once

#include "engine/physics/PhysicsHandles.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace GamePlay
{

/// The colliders an actor ignores for a few frames (a deflected blow): a handful at a time, asked
/// for membership only. Kept in a vector with room made ahead, so a deflection in play allocates
/// nothing until more are held at once than ever before.
class ColliderSet
{
public:
    using ColliderHandle = dm::engine::physics::ColliderHandle;

    ColliderSet() { held_.reserve(kReserved); }

    bool contains(ColliderHandle col) const
    {
        return std::find(held_.begin(), held_.end(), col) != held_.end();
    }
    std::size_t count(ColliderHandle col) const { return contains(col) ? 1 : 0; }
    std::size_t size() const { return held_.size(); }
    bool empty() const { return held_.empty(); }

    void insert(ColliderHandle col)
    {
        if (!contains(col))
        {
            held_.push_back(col);
        }
    }
    void erase(ColliderHandle col)
    {
        const auto it = std::find(held_.begin(), held_.end(), col);
        if (it != held_.end())
        {
            *it = held_.back();
            held_.pop_back();
        }
    }
    void clear() { held_.clear(); }

private:
    static constexpr std::size_t kReserved = 8;
    std::vector<ColliderHandle> held_;
};

}  // namespace GamePlay
