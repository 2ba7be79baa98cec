#pragma once

#include "battle/entity/Actor.h"

#include <functional>
#include <vector>

namespace GamePlay
{

/// Shared battle helpers of the entity layer.
class BattleUtil
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    /// An easing curve over [0, 1]; empty for no easing.
    using Easing = std::function<Fixed(Fixed)>;

    BattleUtil() = delete;

    /// Start speed of a move over `distance` whose speed falls off with 1 − ease over `duration`. A
    /// duration shorter than one step counts as one step; a duration of 0 or less covers the distance in
    /// one step instead of dividing by zero.
    static Fixed InitialVelocity(Fixed distance, Fixed duration, const Easing& ease, Fixed fixedTime);

    /// BeHit once per entry, the count taken first; nothing while the battle waits for its end or the
    /// victim is missing or dead.
    static void ApplyDamege(Actor* beAttacker, const std::vector<DamageData>& damege, DamegeSource sourceType,
                            std::int64_t attackerID);
};

}  // namespace GamePlay
