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
    std::vector<Camera*> bases;
    for (Camera* c : world.FindObjectsOfType<Camera>())
    {
        c->SetTargetSize(width, height);
        if (c->renderType == CameraRenderType::Base)
        {
            bases.push_back(c);
        }
    }
    std::stable_sort(bases.begin(), bases.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    std::vector<Camera*> order;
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
    const auto renderers = world.FindObjectsOfType<Renderer>();
    ShadeContext context{&settings, width, height};
    std::vector<WorldBatch> batches;
    float stackDepth = 0.0f;
    for (Camera* camera : order)
    {
        stackDepth += 1.0f;  // overlays keep their place right after their base
        for (Renderer* r : renderers)
        {
            if (!camera->SeesLayer(r->GetGameObject().Layer()))
            {
                continue;
            }
            batches.clear();
            r->Collect(batches);
            auto material = r->DrawMaterial();
            float distance = camera->WorldToViewportPoint(r->GetTransform().Position()).z;
            for (auto& b : batches)
            {
                DrawItem item;
                item.source = r->GetGameObject().Name();
                item.camera = camera->GetGameObject().Name();
                item.cameraDepth = stackDepth;
                item.pass =
                    material->RenderQueue() < kTransparentQueue ? DrawPass::Opaque : DrawPass::Transparent;
                item.sortingOrder = r->sortingOrder;
                item.renderQueue = material->RenderQueue();
                item.distance = distance;
                item.material = material;
                item.properties = *material;
                item.properties.Merge(r->GetPropertyBlock());
                item.texture = b.texture;
                bool visible = false;
                for (Vertex& v : b.vertices)
                {
                    v.position = camera->WorldToScreenPoint(v.position);
                    visible = visible ||
                              (v.position.z >= camera->nearClipPlane && v.position.z <= camera->farClipPlane);
                }
                if (!visible)
                {
                    continue;
                }
                item.vertices = std::move(b.vertices);
                item.indices = std::move(b.indices);
                item.clip = camera->PixelRect();
                shaders_.Apply(item, context);
                out.Add(std::move(item));
            }
        }
    }
}

}  // namespace dm::engine::render
