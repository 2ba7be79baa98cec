#pragma once

#include "engine/scene/Vector3.h"

#include <array>

namespace dm::engine::scene
{
class Transform;
}
namespace dm::engine::ui
{
class Canvas;
class RectTransform;
}  // namespace dm::engine::ui

namespace Quillmere::Tool
{

class ParticlePlayData;

/// Places an effect among a canvas's layers through its play data's renderers: sorting orders relative to
/// a base or flat, the sandwich (the effect's materials just above the transparent queue, the graphics laid
/// over it one queue higher) and clipping to a mask's rectangle. A renderer's material here is its own
/// copy, so what is set reaches that renderer only.
class EffectOrder
{
public:
    static constexpr int TRANSPARENT_RENDER_QUEUE = 3000;

    /// Renderer i gets baseOrder + its own offset; with a mask every renderer is clipped to it.
    static void ChangeOrder(ParticlePlayData& edata, int baseOrder,
                            const dm::engine::ui::RectTransform* mask = nullptr);
    static void ChangeOrderTo(ParticlePlayData& edata, int baseOrder);
    static void ChangeOrderTo(dm::engine::ui::Canvas& canvas, int baseOrder);
    /// The renderers of the object and all below it get sortingOrder; nothing for 0.
    static void ChangeOrder(dm::engine::scene::Transform& transform, int sortingOrder);
    /// Flat base order, then each renderer's queue 3001 + its offset.
    static void SortOrderByOverlay(ParticlePlayData& edata, int baseOrder);
    /// The sandwich: the effect between the canvas under it and the graphics under `overlays` (the batch's
    /// UI material one queue over the effect's top); with a mask, effect and overlays are clipped to the
    /// mask's rectangle scaled by maskScale.
    static void SortOrderBySandWich(ParticlePlayData& edata, dm::engine::scene::Transform* overlays,
                                    const dm::engine::ui::RectTransform* mask, int batchID, int baseOrder,
                                    float maskScale = 1.0f);
    static void SortOrderBySandWich(ParticlePlayData& edata, dm::engine::scene::Transform* overlays,
                                    int batchID, int baseOrder)
    {
        SortOrderBySandWich(edata, overlays, nullptr, batchID, baseOrder, 1.0f);
    }
    /// Every renderer clipped to the mask's rectangle; nothing without a mask.
    static void MaskEffect(ParticlePlayData& edata, const dm::engine::ui::RectTransform* mask);

    /// The clip rectangle (bottom-left x, y, top-right x, y) of the mask's world corners, scaled.
    static std::array<float, 4> ClipRect(const dm::engine::ui::RectTransform& mask, float scale);
};

}  // namespace Quillmere::Tool
