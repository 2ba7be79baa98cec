#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>

namespace dm::engine::ui
{

/// A sprite over the rect: stretched, nine-sliced, tiled, or filled round a full turn or from the left.
class Image : public Graphic
{
public:
    enum class Type : std::uint8_t
    {
        Simple,
        Sliced,
        Tiled,
        Filled,
    };
    /// How a filled image fills: round a full turn, or from the left edge.
    enum class FillMethod : std::uint8_t
    {
        Radial360,
        Horizontal,
    };
    enum class Origin360 : std::uint8_t
    {
        Bottom,
        Right,
        Top,
        Left,
    };

    std::shared_ptr<render::Sprite> sprite;  ///< null: plain colour
    Type type = Type::Simple;
    float fillAmount = 1.0f;  ///< 0..1, for Filled
    FillMethod fillMethod = FillMethod::Radial360;
    bool fillClockwise = true;
    Origin360 fillOrigin = Origin360::Bottom;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1.0f;

    /// Sizes the rect to the sprite's pixel size.
    void SetNativeSize();
    std::shared_ptr<render::Texture> MainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
};

}  // namespace dm::engine::ui
