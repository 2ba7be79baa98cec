#pragma once

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace dm::engine::ui
{

/// A whole texture (or the `uvRect` part of it, 0..1 from the bottom-left) stretched over the rect.
class RawImage : public Graphic
{
public:
    std::shared_ptr<render::Texture> texture;  ///< null: plain colour
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    std::shared_ptr<render::Texture> MainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
};

}  // namespace dm::engine::ui
