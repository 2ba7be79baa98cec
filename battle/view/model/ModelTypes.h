#pragma once

#include "battle/entity/JointDefine.h"

#include <cstdint>

namespace GamePlay
{

/// Which material set a model shows.
enum class RendererType : std::int32_t
{
    Normal = 0,
    Transparent = 1,
    Doppelganger = 2,
};

/// A hero model drawn in the battle or in the lobby's previews.
enum class CharacterMode : std::int32_t
{
    Gameplay = 0,
    UI = 1,
};

/// The hero kinds (bit values, as content stores them).
enum class CharacterType : std::int32_t
{
    None = 0,
    Eggplant = 1,
    Avocado = 2,
    Banana = 4,
    Milk = 8,
    Watermelon = 16,
    Donut = 32,
    Coffee = 64,
    PaddlePop = 128,
    Bacon = 256,
    Bread = 512,
    Carrot = 1024,
    Sushi = 2048,
};

enum class HatType : std::int32_t
{
    Crown = 0,
};

/// The scene layers of the battle's presentation: models are drawn on the outline layer, their effects
/// and shadows on the default one.
inline constexpr int kViewLayerDefault = 0;
inline constexpr int kViewLayerOutLinePlay = 9;

}  // namespace GamePlay
