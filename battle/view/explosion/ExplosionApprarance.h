#pragma once

#include "engine/fixmath/FloatVector2.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Color.h"

#include "battle/view/entity/CommonAppear.h"

#include <span>
#include <vector>

namespace GamePlay
{

class Explosion;

/// The blast's flat fan: rim points sorted by angle around the centre, each where a ray from the
/// centre meets an obstacle or the blast's radius; drawn as a triangle fan from the centre.
class ExplosionFan : public dm::engine::render::Renderer
{
public:
    struct Vertex
    {
        float angle = 0.0f;
        dm::engine::scene::Vector3 point{};
    };

    /// Rays towards every level corner (those beyond the radius stop on the circle) and `segments`
    /// even rays, from `centre` against `mask`; the rim points (offsets from the centre), largest angle
    /// first. The buffers only grow.
    void Build(const dm::engine::physics::PhysicsWorld& physics, dm::engine::physics::LayerMask mask,
               dm::engine::fixmath::FloatVector2 centre, float radius,
               std::span<const dm::engine::fixmath::FloatVector2> corners, int segments);

    const std::vector<Vertex>& Rim() const { return vertexList_; }
    /// Triangle indices of the fan (three per rim point: the centre and two neighbours, closed).
    const std::vector<std::uint32_t>& Triangles() const { return triangles_; }
    dm::engine::scene::Color tint{1.0f, 0.6f, 0.2f, 0.75f};

    void Collect(dm::engine::render::BatchList& out) const override;

private:
    std::vector<dm::engine::fixmath::FloatVector2> collisionPoints_;
    std::vector<Vertex> vertexList_;
    std::vector<std::uint32_t> triangles_;
};

/// The view of an explosion: its fan rebuilt each frame while the blast grows, tinted by the blast's
/// type over its life; its set-up shakes the camera and plays the blast's effects.
class ExplosionApprarance : public CommonAppear
{
public:
    using CommonAppear::CommonAppear;

    int segments = 24;
    float degrees = 0.0f;
    bool isMiniDisc = false;

    void Setup(bool mini);
    void OnUpdate(dm::engine::fixmath::Fixed dt) override;
    ExplosionFan* Fan() const;

private:
    Explosion* m_explosion() const;
    void PlayEffect();
    void UpdateExplosionMesh();

    // The level's corners as floats, their room kept from frame to frame.
    std::vector<dm::engine::fixmath::FloatVector2> corners_;
};

}  // namespace GamePlay
