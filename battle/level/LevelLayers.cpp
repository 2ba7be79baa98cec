/*
 * Maps layer names to the numbers a physics world uses, and builds bit masks from them. A negative
 * number means that the name is unknown.
 */
#include "battle/level/LevelLayers.h"

#include "engine/physics/PhysicsWorld.h"

namespace GamePlay
{

void NameStandardLayers(dm::engine::physics::PhysicsWorld& physics)
{
    for (const auto& [name, number] : kStandardLayers)
    {
        // Fills gaps only: a name already in use or a number already named is kept, so a repeated
        // call changes nothing.
        if (physics.Layers().IndexOf(name) < 0 && physics.Layers().NameOf(number).empty())
        {
            physics.SetLayerName(number, std::string(name));
        }
    }
}

int LayerNumber(const dm::engine::physics::PhysicsWorld& physics, std::string_view name)
{
    return physics.Layers().IndexOf(name);
}

int KeptLayer::Number(const dm::engine::physics::PhysicsWorld& physics)
{
    // The kept number is trusted only for the same world and while it still bears this name; a
    // failed lookup is retried on each call.
    if (physics_ != &physics || number_ < 0 || physics.Layers().NameOf(number_) != name_)
    {
        physics_ = &physics;
        number_ = LayerNumber(physics, name_);
    }
    return number_;
}

dm::engine::physics::LayerMask LayerMaskOf(const dm::engine::physics::PhysicsWorld& physics,
                                           const std::vector<std::string>& names, std::string* unknown)
{
    dm::engine::physics::LayerMask mask = 0;
    for (const std::string& name : names)
    {
        const int n = LayerNumber(physics, name);
        if (n < 0)
        {
            // Only the first unknown name is reported, and only if the string came in empty.
            if (unknown != nullptr && unknown->empty())
            {
                *unknown = name;
            }
            continue;
        }
        // Layers 3 and 5 give 8 | 32 = 40; a repeated name changes nothing.
        mask |= dm::engine::physics::LayerMask{1} << n;
    }
    return mask;
}

}  // namespace GamePlay
