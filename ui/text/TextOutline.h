#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace Quillmere::UI
{

/// An outline round a label's glyphs without copies of the text: every glyph quad grows by the width on
/// each side (its texture coordinates extrapolated to match), and the glyph's texture rect, the outline
/// colour and the width ride along in the spare vertex channels for the text-outline material's shader:
/// uv1 and uv2 the rect's minimum and maximum, uv3 the red and green, the tangent's z and w the blue and
/// alpha, the normal's z the width. Labels with different outlines share one material.
class TextOutline : public dm::engine::ui::MeshEffect
{
public:
    static inline const dm::engine::render::Color outlineGrayColor{0.27058825f, 0.27058825f, 0.27058825f,
                                                                   1.0f};

    dm::engine::render::Color OutlineColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Copied from OutlineColor when the component starts.
    dm::engine::render::Color originOutlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float serioutlineWidth = 2.0f;
    float _outlineWidth = 2.0f;
    float slopeYK = 0.0f;
    float slopeXK = 0.0f;

    void SetOutlineColor(dm::engine::render::Color color);
    void SetOutlineColorToGray(bool toGray);
    float outlineWidth() const { return serioutlineWidth; }
    void SetOutlineWidth(float width);
    void RefreshOutlineWith();
    void _Refresh();
    void ModifyMesh(dm::engine::ui::VertexHelper& vh) override;

    /// The authored width scaled from the 1080-pixel design height to the screen, at least 1.5 when
    /// positive.
    static float CalOutlineWith(float serioutlineWidth, float screenHeight);
    /// Grows each whole triangle of the list and packs the channels; a trailing part triangle stays.
    static void ProcessVertices(std::vector<dm::engine::render::Vertex>& vertices, float width,
                                dm::engine::render::Color outline, float slopeXK, float slopeYK);

protected:
    void Awake() override;
    void Start() override;

private:
    static inline std::vector<dm::engine::render::Vertex> m_VetexList;
};

}  // namespace Quillmere::UI
