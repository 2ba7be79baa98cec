#pragma once

#include <cstdint>

namespace GamePlay
{

/// The attachment points of an entity's view that models answer for and effects attach to.
enum class JointDefine : std::int32_t
{
    Origin = 0,
    /// The combat code's name for the view's root.
    None = 0,
    Hud = 1,
    Hat = 2,
    LeftHand = 3,
    RightHand = 4,
    Body = 5,
    LeftWeapon = 6,
    RightWeapon = 7,
};

}  // namespace GamePlay
