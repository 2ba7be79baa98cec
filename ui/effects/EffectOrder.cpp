/*
 * Decides where an effect is drawn by writing sorting orders, render queues and clip rectangles
 * onto its renderers, its root canvas and the graphics laid over it. The play data holds the
 * renderers and their offsets in two lists matched by index, and a renderer reference that has
 * gone empty is skipped without shifting the others. Orders are set first, then queues, and
 * clipping last, because clipping writes to whichever material is in place by then. Nothing is
 * stored here; each call acts on the objects it is given.
 */
#include "ui/effects/EffectOrder.h"

#include "engine/render/Renderers.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include "ui/effects/ParticlePlayData.h"
#include "ui/text/GraphicsUtil.h"

#include <algorithm>
#include <vector>

namespace Quillmere::Tool
{

using dm::engine::render::Material;
using dm::engine::render::Renderer;
using dm::engine::render::ShaderLibrary;

namespace
{

// The renderer's own first material (made on first use), or none for a renderer without materials.
Material* OwnMaterial(Renderer& renderer)
{
    const auto& materials = renderer.Materials();
    return materials.empty() || materials.front() == nullptr ? nullptr : materials.front().get();
}

// The keyword and the rectangle go together; a later call only replaces the rectangle.
void Clip(Material& material, const std::array<float, 4>& rect)
{
    material.EnableKeyword(ShaderLibrary::kClipKeyword);
    material.SetVector("_CClipRect", rect);
}

// Only a renderer's first material is clipped, and renderers without one are passed over.
void ClipRenderers(ParticlePlayData& edata, const std::array<float, 4>& rect)
{
    for (const auto& ref : edata.renders)
    {
        if (Renderer* r = ref.Get())
        {
            if (Material* m = OwnMaterial(*r))
            {
                Clip(*m, rect);
            }
        }
    }
}

// An effect drawn by UI graphics carries a canvas at its root: once ordered, it draws as a layer of its
// own at the effect's order; unordered, it draws with the canvas it stands in.
void OrderCanvas(ParticlePlayData& edata, int order)
{
    // Looks at the effect's root object only, not at canvases further down.
    if (auto* canvas = edata.GetGameObject().GetComponent<dm::engine::ui::Canvas>())
    {
        canvas->overrideSorting = true;
        canvas->sortingOrder = order;
    }
}

// The offset list may be shorter than the renderer list; a renderer without an entry counts as
// offset 0.
int OffsetOf(const ParticlePlayData& edata, std::size_t i)
{
    return i < edata.renderOrders.size() ? edata.renderOrders[i] : 0;
}

}  // namespace

std::array<float, 4> EffectOrder::ClipRect(const dm::engine::ui::RectTransform& mask, float scale)
{
    // World corners: bottom-left, top-left, top-right, bottom-right.
    const auto corners = mask.GetWorldCorners();
    // Opposite corners are enough. The scale multiplies the coordinates themselves, so it works
    // from the world origin and not from the mask's centre: (-1, -2) to (3, 4) at scale 2 becomes
    // (-2, -4) to (6, 8).
    return {corners[0].x * scale, corners[0].y * scale, corners[2].x * scale, corners[2].y * scale};
}

void EffectOrder::ChangeOrder(ParticlePlayData& edata, int baseOrder,
                              const dm::engine::ui::RectTransform* mask)
{
    for (std::size_t i = 0; i < edata.renders.size(); ++i)
    {
        if (Renderer* r = edata.renders[i].Get())
        {
            // With base 10 and offsets 0 and 2 the renderers get 10 and 12, while a root canvas
            // gets the plain 10.
            r->sortingOrder = baseOrder + OffsetOf(edata, i);
        }
    }
    OrderCanvas(edata, baseOrder);
    MaskEffect(edata, mask);
}

// Every renderer gets the same order and the offsets are ignored; the two queue-based sorts start
// from this and put the offsets into the render queue instead.
void EffectOrder::ChangeOrderTo(ParticlePlayData& edata, int baseOrder)
{
    for (const auto& ref : edata.renders)
    {
        if (Renderer* r = ref.Get())
        {
            r->sortingOrder = baseOrder;
        }
    }
    OrderCanvas(edata, baseOrder);
}

// Sets the number only; unlike the effect's own canvas, overrideSorting stays as the caller left
// it.
void EffectOrder::ChangeOrderTo(dm::engine::ui::Canvas& canvas, int baseOrder)
{
    canvas.sortingOrder = baseOrder;
}

void EffectOrder::ChangeOrder(dm::engine::scene::Transform& transform, int sortingOrder)
{
    if (sortingOrder == 0)
    {
        return;
    }
    for (Renderer* r : transform.GetGameObject().GetComponentsInChildren<Renderer>(true))
    {
        r->sortingOrder = sortingOrder;
    }
}

void EffectOrder::SortOrderByOverlay(ParticlePlayData& edata, int baseOrder)
{
    ChangeOrderTo(edata, baseOrder);
    for (std::size_t i = 0; i < edata.renders.size(); ++i)
    {
        if (Renderer* r = edata.renders[i].Get())
        {
            if (Material* m = OwnMaterial(*r))
            {
                // An offset of 2 gives queue 3003.
                m->SetRenderQueue(TRANSPARENT_RENDER_QUEUE + 1 + OffsetOf(edata, i));
            }
        }
    }
}

// The effect's queues come first because the overlays' queue is worked out from the highest of
// them: offsets 0 and 2 give 3001 and 3003, so the overlays get 3004.
void EffectOrder::SortOrderBySandWich(ParticlePlayData& edata, dm::engine::scene::Transform* overlays,
                                      const dm::engine::ui::RectTransform* mask, int batchID, int baseOrder,
                                      float maskScale)
{
    ChangeOrderTo(edata, baseOrder);
    int top = 0;
    for (std::size_t i = 0; i < edata.renders.size(); ++i)
    {
        if (Renderer* r = edata.renders[i].Get())
        {
            if (Material* m = OwnMaterial(*r))
            {
                const int queue = TRANSPARENT_RENDER_QUEUE + 1 + OffsetOf(edata, i);
                m->SetRenderQueue(queue);
                top = std::max(top, queue);
            }
        }
    }
    // Kept for the clipping step, which must wait until each graphic has its final material.
    std::vector<dm::engine::ui::Graphic*> graphics;
    if (overlays != nullptr)
    {
        for (auto* g : overlays->GetGameObject().GetComponentsInChildren<dm::engine::ui::Graphic>(true))
        {
            // Graphics that opt out of masking keep their material and queue. The masked path
            // below clears this flag too, so a graphic it has handled is passed over by a later
            // call.
            if (!g->maskable)
            {
                continue;
            }
            // The current material's name decides which kind replaces it; a graphic without a
            // material gets the default kind.
            const bool outlined = g->material != nullptr && g->material->Name() == "TextOutlineMat";
            auto material = GraphicsUtil::GetUIMaterial(
                static_cast<int>(outlined ? UIMaterialType::TextOutline : UIMaterialType::Default), batchID);
            // Without a replacement the graphic keeps its own material, but it is still listed for
            // clipping.
            if (material != nullptr)
            {
                g->material = material;
                material->SetRenderQueue(top + 1);
            }
            graphics.push_back(g);
        }
    }
    if (mask == nullptr)
    {
        return;
    }
    const auto rect = ClipRect(*mask, maskScale);
    ClipRenderers(edata, rect);
    for (auto* g : graphics)
    {
        // From here the rectangle in the material does the clipping for this graphic.
        g->maskable = false;
        if (g->material != nullptr)
        {
            Clip(*g->material, rect);
        }
    }
}

// Uses the mask's corners unscaled; without a mask, clipping set earlier stays.
void EffectOrder::MaskEffect(ParticlePlayData& edata, const dm::engine::ui::RectTransform* mask)
{
    if (mask != nullptr)
    {
        ClipRenderers(edata, ClipRect(*mask, 1.0f));
    }
}

}  // namespace Quillmere::Tool
