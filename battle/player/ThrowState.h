#pragma once

#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FloatVector3.h"

#include "battle/entity/Timer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace GamePlay
{

/// The directions of throws whose release is still pending, by slot (reused, so a throw allocates
/// nothing once warmed up).
class PendingReleases
{
public:
    using Vec2 = dm::engine::fixmath::FixedVector2;

    std::size_t Put(Vec2 direction, std::uint64_t life)
    {
        for (std::size_t i = 0; i < slots_.size(); ++i)
        {
            if (!slots_[i].used)
            {
                slots_[i] = {true, direction, life};
                return i;
            }
        }
        slots_.push_back({true, direction, life});
        return slots_.size() - 1;
    }
    /// The direction and the hero's life when the throw started.
    std::pair<Vec2, std::uint64_t> Take(std::size_t slot)
    {
        if (slot >= slots_.size())
        {
            return {{}, ~std::uint64_t{0}};
        }
        slots_[slot].used = false;
        return {slots_[slot].direction, slots_[slot].life};
    }

private:
    struct Slot
    {
        bool used = false;
        Vec2 direction;
        std::uint64_t life = 0;
    };
    std::vector<Slot> slots_;
};

/// What a hero's throws keep between the press and the disc's launch (PlayerActions, PlayerDisc).
struct ThrowState
{
    /// The throw hold when the model's "Throw" clip has no length.
    static constexpr float kDefaultHold = 0.3f;

    /// Where and along what a released throw went.
    struct Launch
    {
        dm::engine::fixmath::FloatVector3 point;
        dm::engine::fixmath::FixedVector2 direction;
    };

    /// Seconds of the model's "Throw" clip.
    float holdSeconds = kDefaultHold;
    /// The rotation lock of the last throw, while it runs.
    TimerHandle rotationLock;
    PendingReleases pending;
    /// The last released throw.
    std::optional<Launch> lastLaunch;
    /// Set once the hero's disc statistics were found unusable and reported.
    bool statsReported = false;
};

}  // namespace GamePlay
