/*
 * Builds a frame's draw items by projecting the renderers' batches through the cameras that see
 * them. Collect puts the cameras in order, gathers the renderers once and runs CollectSeenBy for
 * each camera; CollectCamera does the same for a single one. Items are appended to the output,
 * which is neither cleared nor sorted here. The camera, renderer and batch lists are members
 * reused by every call, so one instance can serve only one call at a time.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace dm::engine::render
{

void SceneRenderer::Collect(scene::World& world, int width, int height, const RenderSettings& settings,
                            DrawList& out) const
{
    // The lists live in the renderer so that a warm frame allocates nothing.
    std::vector<Camera*>& bases = bases_;
    bases.clear();
    world.FindObjectsOfType(cameras_);
    for (Camera* c : cameras_)
    {
        c->SetTargetSize(width, height);
        // Overlay cameras are set aside here: they draw only through the stack of a base camera.
        if (c->renderType == CameraRenderType::Base)
        {
            bases.push_back(c);
        }
    }
    // A stable insertion sort: a handful of cameras, and std::stable_sort takes a buffer from the heap.
    for (std::size_t i = 1; i < bases.size(); ++i)
    {
        Camera* c = bases[i];
        std::size_t j = i;
        // The strict comparison leaves cameras of equal depth in the order they were found.
        for (; j > 0 && c->depth < bases[j - 1]->depth; --j)
        {
            bases[j] = bases[j - 1];
        }
        bases[j] = c;
    }
    std::vector<Camera*>& order = order_;
    order.clear();
    for (Camera* base : bases)
    {
        order.push_back(base);
        for (const auto& overlay : base->overlayStack)
        {
            if (Camera* o = overlay.Get(); o != nullptr && o->IsActiveAndEnabled())
            {
                o->SetTargetSize(width, height);
                order.push_back(o);
            }
        }
    }
    world.FindObjectsOfType(renderers_);
    const ShadeContext context{&settings, width, height};
    float stackDepth = 0.0f;
    for (Camera* camera : order)
    {
        // The place in the order replaces the camera's own depth: a base with one overlay followed
        // by a second base get 1, 2 and 3.
        stackDepth += 1.0f;  // overlays keep their place right after their base
        CollectSeenBy(*camera, stackDepth, context, out);
    }
}

void SceneRenderer::CollectCamera(scene::World& world, Camera& camera, int width, int height,
                                  const RenderSettings& settings, DrawList& out) const
{
    camera.SetTargetSize(width, height);
    world.FindObjectsOfType(renderers_);
    CollectSeenBy(camera, 1.0f, ShadeContext{&settings, width, height}, out);
}

// Expects renderers_ to be filled and the camera's target size to be set by the caller.
void SceneRenderer::CollectSeenBy(Camera& camera, float stackDepth, const ShadeContext& context,
                                  DrawList& out) const
{
    BatchList& batches = batches_;
    for (Renderer* r : renderers_)
    {
        if (!camera.SeesLayer(r->GetGameObject().Layer()))
        {
            continue;
        }
        batches.Clear();
        // Geometry is collected anew for each camera, because the loop below overwrites the world
        // positions with screen positions.
        r->Collect(batches);
        auto material = r->DrawMaterial();
        // Measured once at the object's own position, so all batches of a renderer share one
        // distance.
        float distance = camera.WorldToViewportPoint(r->GetTransform().Position()).z;
        for (auto& b : batches)
        {
            bool visible = false;
            for (Vertex& v : b.vertices)
            {
                v.position = camera.WorldToScreenPoint(v.position);
                // One vertex between the near and far planes keeps the whole batch; triangles are
                // not cut here. A batch without vertices is never visible and adds no item.
                visible =
                    visible || (v.position.z >= camera.nearClipPlane && v.position.z <= camera.farClipPlane);
            }
            if (!visible)
            {
                continue;
            }
            // Every field is written: the item may be one of an earlier frame, kept for its buffers.
            DrawItem& item = out.Next();
            item.source = r->GetGameObject().Name();
            item.camera = camera.GetGameObject().Name();
            item.cameraDepth = stackDepth;
            // A negative queue means the material sets none, so it counts as geometry. The pass
            // follows from the result: anything below kTransparentQueue is opaque.
            const int queue = material->RenderQueue() >= 0 ? material->RenderQueue() : kGeometryQueue;
            item.pass = queue < kTransparentQueue ? DrawPass::Opaque : DrawPass::Transparent;
            item.sortingOrder = r->sortingOrder;
            item.renderQueue = queue;
            item.distance = distance;
            item.material = material;
            // The material's values go in first and the renderer's property block is merged over
            // this copy, so the material itself stays unchanged.
            item.properties = *material;
            item.properties.Merge(r->GetPropertyBlock());
            item.texture = b.texture;
            item.vertices.assign(b.vertices.begin(), b.vertices.end());
            item.indices.assign(b.indices.begin(), b.indices.end());
            item.clip = camera.PixelRect();
            // Runs last because the shader works on the finished item, with its properties,
            // texture and screen vertices in place.
            shaders_.Apply(item, context);
        }
    }
}

}  // namespace dm::engine::render
