#pragma once

#include "engine/fixmath/Fixed.h"

#include "core/util/FixedStep.h"

#include <string_view>

struct GameConst
{
    static constexpr std::string_view GameScene = "GameScene";
    static constexpr int Normal_Input = 0;
    static constexpr int Forecast_Input = 1;
    static constexpr int Roll_Back_Input = 2;
    /// Most input frames allowed ahead.
    static constexpr int max_lead_frame = 30;
    static constexpr int normal_equip = 0;
    static constexpr int special_equip = 1;
    /// The battle's fixed step, 1/15 s.
    static inline const dm::engine::fixmath::Fixed fixedTime = dm::core::kFixedStep;
};
