#include "battle/view/indicator/AreaIndicator.h"

#include "engine/scene/GameObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace GamePlay
{

using dm::engine::render::Vertex;
using dm::engine::render::WorldBatch;
using dm::engine::scene::Color;
using dm::engine::scene::Vector3;

void AreaIndicator::StartCircle(float radius, float angle)
{
    shape = Shape::Circle;
    if (angle > 0.0f && angle < 360.0f)
    {
        anglefov = angle * 0.5f;
        quality = static_cast<std::int32_t>(angle * 0.25f);
    }
    else
    {
        anglefov = 180.0f;
        quality = 90;
    }
    const auto q = static_cast<std::size_t>(std::max(quality, 0));
    fill_.reserve(q * 2 + 2);
    fillTriangles_.reserve(q * 6);
    target_value = radius;
    cur_value = 0.0f;
    RingMesh(anglefov, quality, std::max(0.0f, target_value - 0.1f), target_value, outline_,
             outlineTriangles_);
    Fill(0.0f);
}

void AreaIndicator::StartRectangle(float length, float rectWidth)
{
    shape = Shape::Rectangle;
    target_value = length;
    width = rectWidth;
    cur_value = 0.0f;
    Fill(0.0f);
}

void AreaIndicator::Fill(float amount)
{
    cur_value = target_value * std::clamp(amount, 0.0f, 1.0f);
    if (shape == Shape::Circle)
    {
        RingMesh(anglefov, quality, 0.0f, cur_value, fill_, fillTriangles_);
    }
}

float AreaIndicator::CutAtObstacle(const dm::engine::physics::PhysicsWorld& physics,
                                   dm::engine::physics::LayerMask obstacles, Vector3 from,
                                   dm::engine::fixmath::FloatVector2 direction, float length)
{
    if (obstacles == 0 || length <= 0.0f)
    {
        return length;
    }
    const auto hit = physics.CircleCast({from.x, from.y}, 0.5f, direction, length, obstacles);
    if (!hit)
    {
        return length;
    }
    const float dx = hit->point.x - from.x;
    const float dy = hit->point.y - from.y;
    return std::sqrt(dx * dx + dy * dy);
}

void AreaIndicator::RingMesh(float fov, std::int32_t segments, float inner, float outer,
                             std::vector<Vector3>& vertices, std::vector<std::uint32_t>& triangles)
{
    vertices.clear();
    triangles.clear();
    if (segments <= 0)
    {
        return;
    }
    const float step = 2.0f * fov / static_cast<float>(segments);
    for (std::int32_t k = 0; k <= segments; ++k)
    {
        // The sweep runs from +fov to -fov around the local up axis (the facing).
        const float theta = (fov - step * static_cast<float>(k)) * std::numbers::pi_v<float> / 180.0f;
        vertices.push_back({std::sin(theta) * inner, std::cos(theta) * inner, 0.0f});
        vertices.push_back({std::sin(theta) * outer, std::cos(theta) * outer, 0.0f});
    }
    for (std::int32_t i = 0; i < segments; ++i)
    {
        const auto b = static_cast<std::uint32_t>(2 * i);
        for (std::uint32_t v : {b, b + 2, b + 1, b + 2, b + 3, b + 1})
        {
            triangles.push_back(v);
        }
    }
}

void AreaIndicator::Append(dm::engine::render::BatchList& out, std::span<const Vector3> local,
                           std::span<const std::uint32_t> triangles, Color color) const
{
    if (triangles.empty())
    {
        return;
    }
    WorldBatch& batch = out.Next();
    batch.texture = dm::engine::render::Texture::White();
    const auto& t = GetTransform();
    for (const Vector3& p : local)
    {
        Vertex v;
        v.position = t.TransformPoint(p);
        v.color = color;
        batch.vertices.push_back(v);
    }
    batch.indices.assign(triangles.begin(), triangles.end());
}

void AreaIndicator::Collect(dm::engine::render::BatchList& out) const
{
    if (shape == Shape::Circle)
    {
        Append(out, fill_, fillTriangles_, fillColor);
        Append(out, outline_, outlineTriangles_, outlineColor);
        return;
    }
    // Rectangles: the outline's frame and the fill, each from the origin along the local up.
    const float hw = width * 0.5f;
    const auto quad = [](float y0, float y1, float x0, float x1) {
        return std::array<Vector3, 4>{{{x0, y0, 0.0f}, {x1, y0, 0.0f}, {x1, y1, 0.0f}, {x0, y1, 0.0f}}};
    };
    static constexpr std::array<std::uint32_t, 6> kQuad = {0, 1, 2, 2, 3, 0};
    if (cur_value > 0.0f)
    {
        Append(out, quad(0.0f, cur_value, -hw, hw), kQuad, fillColor);
    }
    const float e = 0.08f;
    Append(out, quad(0.0f, target_value, -hw, -hw + e), kQuad, outlineColor);
    Append(out, quad(0.0f, target_value, hw - e, hw), kQuad, outlineColor);
    Append(out, quad(target_value - e, target_value, -hw, hw), kQuad, outlineColor);
}

}  // namespace GamePlay
