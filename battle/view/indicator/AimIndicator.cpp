#include "battle/view/indicator/AimIndicator.h"

#include "engine/scene/GameObject.h"

#include "battle/view/indicator/AreaIndicator.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::FloatVector2;
using dm::engine::render::Vertex;
using dm::engine::render::WorldBatch;
using dm::engine::scene::Vector3;

void ThrowAimIndicator::OnAim(FloatVector2 aim)
{
    const float l = std::sqrt(aim.x * aim.x + aim.y * aim.y);
    if (!(l > 0.0f))
    {
        Reset();
        return;
    }
    isShow = true;
    direction = {aim.x / l, aim.y / l};
}

void ThrowAimIndicator::Reset()
{
    isShow = false;
    length = 0.0f;
}

void ThrowAimIndicator::Follow(Vector3 owner, float unscaledDelta)
{
    if (!isShow)
    {
        return;
    }
    GetTransform().SetPosition(owner);
    length = maxLength;
    gearAngle += gear_rotate_speed * unscaledDelta;
}

float ThrowAimIndicator::DiscWidth(dm::engine::fixmath::Fixed colliderRadius,
                                   dm::engine::fixmath::Fixed scaleFactor)
{
    using dm::engine::fixmath::Fixed;
    return (colliderRadius / Fixed::FromRatio(3, 4) * scaleFactor).ToFloat();
}

namespace
{

// One quad of the aim's marks, 0.25 towards the viewer.
void Quad(WorldBatch& batch, Vector3 a, Vector3 b, Vector3 c, Vector3 d, dm::engine::scene::Color colour)
{
    const auto base = static_cast<std::uint32_t>(batch.vertices.size());
    for (const Vector3& p : {a, b, c, d})
    {
        Vertex v;
        v.position = p;
        v.color = colour;
        batch.vertices.push_back(v);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u})
    {
        batch.indices.push_back(base + i);
    }
}

constexpr Vector3 kLift{0.0f, 0.0f, -0.25f};

}  // namespace

void ThrowAimIndicator::CollectRectangle(dm::engine::render::BatchList& out, float start) const
{
    WorldBatch& batch = out.Next();
    batch.texture = dm::engine::render::Texture::White();
    const Vector3 at = GetTransform().Position() + kLift;
    const Vector3 along{direction.x, direction.y, 0.0f};
    const Vector3 side{direction.y * width * 0.5f, -direction.x * width * 0.5f, 0.0f};
    const Vector3 from = at + along * start;
    const Vector3 to = at + along * (start + length);
    Quad(batch, from - side, from + side, to + side, to - side, color);
}

void ThrowAimIndicator::Collect(dm::engine::render::BatchList& out) const
{
    if (!isShow)
    {
        return;
    }
    CollectRectangle(out, 0.0f);
    // The gear: a small square turning at the hero.
    WorldBatch& batch = out.Next();
    batch.texture = dm::engine::render::Texture::White();
    const Vector3 at = GetTransform().Position() + kLift;
    const float g = gearAngle * 3.14159265f / 180.0f;
    const Vector3 u{std::cos(g) * 0.35f, std::sin(g) * 0.35f, 0.0f};
    const Vector3 w{-u.y, u.x, 0.0f};
    Quad(batch, at - u - w, at + u - w, at + u + w, at - u + w, color);
}

// UltimateAimIndicator.

void UltimateAimIndicator::StartAim(Shape aimShape, float range, float circleRadius, float reachScale)
{
    isShow = true;
    shape = aimShape;
    maxLength = range;
    radius = circleRadius;
    reach = reachScale;
    placed_ = false;
    if (shape == Shape::Circle)
    {
        AreaIndicator::RingMesh(180.0f, 90, std::max(0.0f, radius - 0.12f), radius, ring_, ringTriangles_);
    }
}

void UltimateAimIndicator::Aiming(FloatVector2 vector, Vector3 hero)
{
    aim = vector;
    const float l = std::sqrt(vector.x * vector.x + vector.y * vector.y);
    if (l > 0.0f)
    {
        direction = {vector.x / l, vector.y / l};
    }
    endPos = {hero.x + vector.x * maxLength * reach, hero.y + vector.y * maxLength * reach, hero.z};
    if (!placed_)
    {
        // The circle starts its glide at the hero.
        circlePos = {hero.x, hero.y, 0.0f};
        placed_ = true;
    }
}

bool UltimateAimIndicator::HitObstacle(const dm::engine::physics::PhysicsWorld& physics,
                                       dm::engine::physics::LayerMask obstacles, Vector3 hero,
                                       Vector3& point) const
{
    point = {};
    const float dx = endPos.x - hero.x;
    const float dy = endPos.y - hero.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (obstacles == 0 || !(distance > 0.0f))
    {
        return false;
    }
    const FloatVector2 unit{dx / distance, dy / distance};
    const auto hit = physics.CircleCast({hero.x, hero.y}, 0.5f, unit, distance + 0.5f, obstacles);
    if (!hit)
    {
        return false;
    }
    point = {hit->point.x - unit.x * 0.7f, hit->point.y - unit.y * 0.7f, 0.0f};
    return true;
}

void UltimateAimIndicator::Sync(Vector3 hero, const dm::engine::physics::PhysicsWorld* physics,
                                dm::engine::physics::LayerMask obstacles, float deltaTime)
{
    if (!isShow)
    {
        return;
    }
    GetTransform().SetPosition(hero);
    length = physics != nullptr
                 ? AreaIndicator::CutAtObstacle(*physics, obstacles, hero, direction, maxLength)
                 : maxLength;
    if (shape != Shape::Circle)
    {
        return;
    }
    Vector3 stop;
    if (physics != nullptr && HitObstacle(*physics, obstacles, hero, stop))
    {
        endPos = stop;
    }
    const float t = std::clamp(deltaTime * 30.0f, 0.0f, 1.0f);
    circlePos = {circlePos.x + (endPos.x - circlePos.x) * t, circlePos.y + (endPos.y - circlePos.y) * t,
                 0.0f};
}

void UltimateAimIndicator::Collect(dm::engine::render::BatchList& out) const
{
    if (!isShow)
    {
        return;
    }
    if (shape == Shape::Rectangle)
    {
        CollectRectangle(out, 1.0f);
        return;
    }
    if (shape != Shape::Circle || ring_.empty())
    {
        return;
    }
    WorldBatch& batch = out.Next();
    batch.texture = dm::engine::render::Texture::White();
    for (const Vector3& p : ring_)
    {
        Vertex v;
        v.position = circlePos + p + kLift;
        v.color = color;
        batch.vertices.push_back(v);
    }
    batch.indices.assign(ringTriangles_.begin(), ringTriangles_.end());
}

}  // namespace GamePlay
