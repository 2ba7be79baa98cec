#pragma once

#include "engine/scene/Quaternion.h"
#include "engine/scene/Vector3.h"

#include <array>
#include <bit>
#include <cstdint>

namespace GamePlay
{

/// q.EulerAngles(), kept for the rotation last asked about (the same bits give the same angles): an
/// object that does not turn asks about one rotation every step, and one that turns asks about the
/// rotation it set the step before.
class KeptTurn
{
public:
    dm::engine::scene::Vector3 Angles(const dm::engine::scene::Quaternion& q)
    {
        const std::array<std::uint32_t, 4> bits{
            std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
            std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
        if (!known_ || bits != bits_)
        {
            bits_ = bits;
            angles_ = q.EulerAngles();
            known_ = true;
        }
        return angles_;
    }
    /// The turn about z alone.
    float Of(const dm::engine::scene::Quaternion& q) { return Angles(q).z; }

private:
    std::array<std::uint32_t, 4> bits_{};
    dm::engine::scene::Vector3 angles_{};
    bool known_ = false;
};

}  // namespace GamePlay
