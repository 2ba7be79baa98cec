#pragma once

#include <cstdint>
#include <vector>

/// The outcome of a random powerup offer.
class RandomPowerupResult
{
public:
    /// 0 none, 1 matches a label the player has, 2 the player's build.
    std::int32_t recommendType = 0;
    /// An index into the offered list.
    std::int32_t recommendIndex = 0;
    /// The indexes of the offered powerups.
    std::vector<std::int32_t> resultIndexs;
};
