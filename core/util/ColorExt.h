#pragma once

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Color.h"

/// Alpha of colours and materials, and the start colour of a particle system.
class ColorExt
{
public:
    /// The main colour property of materials.
    static constexpr const char* kMainColor = "_Color";

    /// A copy with alpha value.
    static dm::engine::scene::Color SetAlpha(dm::engine::scene::Color color, float value)
    {
        color.a = value;
        return color;
    }
    /// The material's main colour keeps red, green and blue and takes `value` (white when it had none).
    static void SetAlpha(dm::engine::render::Material& material, float value)
    {
        dm::engine::scene::Color c =
            material.GetColor(kMainColor).value_or(dm::engine::scene::Color{1, 1, 1, 1});
        c.a = value;
        material.SetColor(kMainColor, c);
    }
    /// The particles start as that one constant colour.
    static void SetStartColor(dm::engine::render::ParticleSystem::MainModule& main,
                              dm::engine::scene::Color color)
    {
        main.startColor = color;
    }
};
