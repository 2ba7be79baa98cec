#pragma once

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

#include "ui/effects/ParticlePlayData.h"

#include <string_view>

namespace dm::engine::ui
{
class RectTransform;
}

namespace Quillmere::UI
{

/// The steps the lobby's windows share for the effects their panels hold or name: drawn at an order
/// relative to the window's canvas, played, stopped. Main thread.
class ILWindowEffects
{
public:
    /// The canvas's order plus `delta` (just `delta` without a canvas).
    static int OrderOver(const dm::engine::ui::Canvas* windowRoot, int delta);
    /// Sorts the effect at the window's order + `delta` (clipped to the mask when one is given); nothing
    /// without an effect.
    static void Order(Quillmere::Tool::ParticlePlayData* effect, const dm::engine::ui::Canvas* windowRoot,
                      int delta, const dm::engine::ui::RectTransform* mask = nullptr);
    /// Sorted as `Order`, then played without forced replay.
    static void Play(Quillmere::Tool::ParticlePlayData* effect, const dm::engine::ui::Canvas* windowRoot,
                     int delta, const dm::engine::ui::RectTransform* mask = nullptr);
    static void Stop(Quillmere::Tool::ParticlePlayData* effect);
    /// A dialog's backdrop effect and its mask's canvas under its content: the effect at the window's
    /// order - 5 (and played), the mask at - 6.
    static void UnderContent(Quillmere::Tool::ParticlePlayData* backdrop, dm::engine::ui::Canvas* mask,
                             const dm::engine::ui::Canvas* windowRoot);
    /// The canvas of the dialog's "mask" (under its canvas root), or none.
    static dm::engine::ui::Canvas* MaskCanvas(dm::engine::ui::Canvas* windowRoot);
    /// A new copy of the effect the asset name lookup gives for `name`, placed under `parent` with its
    /// position, rotation and scale reset; none (logged by the lookup) when it cannot be had.
    static Quillmere::Tool::ParticlePlayData* Make(std::string_view name,
                                                   dm::engine::scene::GameObject& parent);
};

}  // namespace Quillmere::UI
