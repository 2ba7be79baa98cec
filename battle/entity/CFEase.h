#pragma once

#include <cstdint>

namespace GamePlay
{

/// The easing curves that moves and dashes name; the numbers are stored in content.
enum class CFEase : std::int32_t
{
    None = 0,
    Linear = 1,
    InBack = 2,
    InBounce = 3,
    InCirc = 4,
    InCubic = 5,
    InElastic = 6,
    InExpo = 7,
    InQuad = 8,
    InQuart = 9,
    InQuint = 10,
    InSine = 11,
    OutBack = 12,
    OutBounce = 13,
    OutCirc = 14,
    OutCubic = 15,
    OutElastic = 16,
    OutExpo = 17,
    OutQuad = 18,
    OutQuart = 19,
    OutQuint = 20,
    OutSine = 21,
    InOutBack = 22,
    InOutBounce = 23,
    InOutCirc = 24,
    InOutCubic = 25,
    InOutElastic = 26,
    InOutExpo = 27,
    InOutQuad = 28,
    InOutQuart = 29,
    InOutQuint = 30,
    InOutSine = 31,
};

}  // namespace GamePlay
