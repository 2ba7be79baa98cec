#pragma once

#include "engine/scene/Color.h"

/// Alpha of colours.
class ColorExt
{
public:
    /// A copy with alpha value.
    static dm::engine::scene::Color SetAlpha(dm::engine::scene::Color color, float value)
    {
        color.a = value;
        return color;
    }
};
