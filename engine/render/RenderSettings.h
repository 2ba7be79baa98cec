#pragma once

#include "engine/render/RenderTypes.h"

#include <string>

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
    std::string customReflection;  ///< the cube map's name; empty: the sky's
    int ambientModeNumber = 3;     ///< the mode as the scene gave it (Skybox 0, Trilight 1, Flat 3, Custom 4)
};

}  // namespace dm::engine::render
