#pragma once

#include <cstdint>

struct ILPowerupCfg;

namespace Quillmere::UI
{

/// One powerup of the catalogue with the player's flags.
struct ILPowerupData
{
    const ILPowerupCfg* cfg = nullptr;
    /// The player owns it.
    bool unlock = false;
    /// Unlocked and not yet looked at.
    bool isNew = false;
    /// 1 + its index inside its skill series (1 when it belongs to none).
    std::int32_t level = 1;
};

}  // namespace Quillmere::UI
