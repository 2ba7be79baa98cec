#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector2.h"

#include <cstdint>

namespace GamePlay
{

class Actor;

/// The kinds of a hero's disc: its own throw, a burst disc, a volley disc.
enum class DiscType : std::int32_t
{
    Normal = 0,
    Mini = 1,
    Multi = 2,
};

/// A disc hit as the throw damage reads it: who threw the disc, how it has flown and where it is. The
/// disc fills it at the moment of the hit, before the hit is counted.
struct DiscHit
{
    Actor* owner = nullptr;
    /// A hero's own disc (its jump, volley and model factors apply); false for other projectiles.
    bool playerDisc = false;
    DiscType discType = DiscType::Normal;
    /// Thrown during a jump boost.
    bool jumpDamageUp = false;
    /// Carries the Disc powerup's model.
    bool discmodel = false;
    dm::engine::fixmath::Fixed damageRate = dm::engine::fixmath::Fixed::One();
    std::int32_t bounceNum = 0;
    /// Actors hit before this one.
    std::int32_t hitCount = 0;
    std::int32_t throughActorCount = 0;
    /// The disc's scene position: the hit point of the back-hit test.
    dm::engine::fixmath::FloatVector2 position;
};

}  // namespace GamePlay
