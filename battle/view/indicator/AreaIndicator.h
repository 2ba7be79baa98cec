#pragma once

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Color.h"

#include <cstdint>
#include <span>
#include <vector>

namespace GamePlay
{

/// The floor mark of an attack area: a fixed outline of the full size and a fill growing from nothing
/// to it. Circles and sectors are ring meshes (one segment per 4 degrees, 90 for a full circle) swept
/// around the indicator's local up; rectangles run from the indicator's origin along its local up. The
/// buffers are made once at the start and rewritten in place.
class AreaIndicator : public dm::engine::render::Renderer
{
public:
    enum class Shape
    {
        Circle,
        Rectangle,
    };

    Shape shape = Shape::Circle;
    /// Half the opening in degrees (180: a full circle) and the number of segments.
    float anglefov = 180.0f;
    std::int32_t quality = 90;
    /// The full size (radius or length), the size drawn now and the rectangle's width.
    float target_value = 0.0f;
    float cur_value = 0.0f;
    float width = 1.0f;
    dm::engine::scene::Color fillColor{1.0f, 0.3f, 0.2f, 0.35f};
    dm::engine::scene::Color outlineColor{1.0f, 0.4f, 0.3f, 0.9f};

    /// A circle (a full one for an angle of 360 or more) or a sector of `angle` degrees; a sector under
    /// 4 degrees has no segment and draws nothing.
    void StartCircle(float radius, float angle);
    void StartRectangle(float length, float rectWidth);
    /// The fill's size from 0 to 1 of the full size.
    void Fill(float amount);

    /// How far a rectangle reaches from `from` along `direction`: cut at the first obstacle a circle of
    /// radius 0.5 meets within `length`.
    static float CutAtObstacle(const dm::engine::physics::PhysicsWorld& physics,
                               dm::engine::physics::LayerMask obstacles, dm::engine::scene::Vector3 from,
                               dm::engine::fixmath::FloatVector2 direction, float length);
    /// The ring from `inner` to `outer` in the indicator's local floor plane (a hole-less disc for 0).
    static void RingMesh(float anglefov, std::int32_t quality, float inner, float outer,
                         std::vector<dm::engine::scene::Vector3>& vertices,
                         std::vector<std::uint32_t>& triangles);

    void Collect(dm::engine::render::BatchList& out) const override;

private:
    void Append(dm::engine::render::BatchList& out, std::span<const dm::engine::scene::Vector3> local,
                std::span<const std::uint32_t> triangles, dm::engine::scene::Color color) const;

    std::vector<dm::engine::scene::Vector3> outline_;
    std::vector<std::uint32_t> outlineTriangles_;
    std::vector<dm::engine::scene::Vector3> fill_;
    std::vector<std::uint32_t> fillTriangles_;
};

}  // namespace GamePlay
