#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector2.h"

#include "battle/entity/DiscHit.h"
#include "battle/entity/PFXType.h"

#include <cstdint>

namespace GamePlay
{

class Actor;

/// The joints of a fighter's view that effects attach to.
enum class JointDefine : std::int32_t
{
    None = 0,
    Hud = 1,
    RightHand = 4,
};

}  // namespace GamePlay
