#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "engine/render/ShaderLibrary.h"

namespace dm::engine::scene
{
class World;
}

namespace dm::engine::render
{

class Camera;

/// Turns the world's cameras and renderers into draw items: base cameras by depth, each followed by its
/// overlay stack; each camera draws the active renderers on the layers its mask takes.
class SceneRenderer
{
public:
    explicit SceneRenderer(const ShaderLibrary& shaders = ShaderLibrary::Builtin()) : shaders_(shaders) {}

    void Collect(scene::World& world, int width, int height, const RenderSettings& settings,
                 DrawList& out) const;
    /// What `camera` alone sees, as if it drew by itself onto a `width` x `height` target.
    void CollectCamera(scene::World& world, Camera& camera, int width, int height,
                       const RenderSettings& settings, DrawList& out) const;

private:
    void CollectSeenBy(Camera& camera, float stackDepth, const ShadeContext& context, DrawList& out) const;

    const ShaderLibrary& shaders_;
    mutable std::vector<Camera*> cameras_;
    mutable std::vector<Camera*> bases_;
    mutable std::vector<Camera*> order_;
    mutable std::vector<Renderer*> renderers_;
    mutable BatchList batches_;
};

}  // namespace dm::engine::render
