#pragma once

#include "engine/render/RenderTypes.h"

namespace dm::engine::render
{

enum class AmbientMode : std::uint8_t
{
    Skybox,
    Trilight,
    Flat,
};

/// Scene-wide lighting values: linear fog by view depth and the ambient colours.
struct RenderSettings
{
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    AmbientMode ambientMode = AmbientMode::Flat;
    Color ambientLight{1.0f, 1.0f, 1.0f, 1.0f};
    Color ambientSkyColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color ambientEquatorColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color ambientGroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    float reflectionIntensity = 1.0f;
};

}  // namespace dm::engine::render
