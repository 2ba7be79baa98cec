#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace dm::engine::loop
{

/// The standard easing curves. Each maps 0 to 0 and 1 to 1; Back and Elastic overshoot in between.
enum class Ease : std::uint8_t
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = 31;

/// The eased value of `t` in [0, 1] (clamped).
float Evaluate(Ease ease, float t);
/// "Linear", "InSine", ...
std::string_view EaseName(Ease ease);
/// Null for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace dm::engine::loop
