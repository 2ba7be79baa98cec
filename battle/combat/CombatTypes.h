/*
 * Gathers the includes that combat headers share and forward-declares Actor, defining no type
 * itself.
 */
#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector2.h"

#include "battle/entity/DiscHit.h"
#include "battle/entity/JointDefine.h"
#include "battle/entity/PFXType.h"

#include <cstdint>

namespace GamePlay
{

class Actor;

}  // namespace GamePlay
