#include "battle/view/indicator/LockOnAdorn.h"

#include "engine/scene/World.h"

#include "battle/view/indicator/AreaIndicator.h"

#include <cmath>

namespace GamePlay
{

using dm::engine::render::Vertex;
using dm::engine::render::WorldBatch;
using dm::engine::scene::Transform;
using dm::engine::scene::Vector3;

void LockOnAdorn::Init(Transform* owner)
{
    owner_ = owner != nullptr ? &owner->GetGameObject() : nullptr;
    if (ring_.empty())
    {
        AreaIndicator::RingMesh(180.0f, 48, radius - 0.12f, radius, ring_, ringTriangles_);
    }
}

Transform* LockOnAdorn::Owner() const
{
    dm::engine::scene::GameObject* owner = owner_.Get();
    return owner != nullptr ? &owner->GetTransform() : nullptr;
}

void LockOnAdorn::Show(float markerScale)
{
    const Transform* owner = Owner();
    isShow = owner != nullptr;
    if (owner != nullptr)
    {
        scale = markerScale * owner->LocalScale().x;
        GetTransform().SetPosition(owner->Position());
    }
}

void LockOnAdorn::LateUpdate()
{
    const Transform* owner = Owner();
    if (owner == nullptr)
    {
        isShow = false;
        return;
    }
    if (isShow)
    {
        GetTransform().SetPosition(owner->Position());
        angle += spinSpeed * GetGameObject().GetWorld().Time().unscaledDeltaTime;
    }
}

void LockOnAdorn::Collect(dm::engine::render::BatchList& out) const
{
    if (!isShow || ring_.empty())
    {
        return;
    }
    WorldBatch& batch = out.Next();
    batch.texture = dm::engine::render::Texture::White();
    const Vector3 at = GetTransform().Position() + Vector3{0.0f, 0.0f, -0.2f};
    for (const Vector3& p : ring_)
    {
        Vertex v;
        v.position = at + p * scale;
        v.color = color;
        batch.vertices.push_back(v);
    }
    batch.indices.assign(ringTriangles_.begin(), ringTriangles_.end());
    // Four notches pointing in, turning with the ring.
    const float a0 = angle * 3.14159265f / 180.0f;
    for (int k = 0; k < 4; ++k)
    {
        const float a = a0 + static_cast<float>(k) * 3.14159265f * 0.5f;
        const Vector3 dir{std::cos(a), std::sin(a), 0.0f};
        const Vector3 side{-dir.y * 0.14f, dir.x * 0.14f, 0.0f};
        const Vector3 tip = at + dir * (radius * 0.72f * scale);
        const Vector3 base = at + dir * (radius * 1.05f * scale);
        const auto first = static_cast<std::uint32_t>(batch.vertices.size());
        for (const Vector3& p : {tip, base + side * scale, base - side * scale})
        {
            Vertex v;
            v.position = p;
            v.color = color;
            batch.vertices.push_back(v);
        }
        batch.indices.insert(batch.indices.end(), {first, first + 1, first + 2});
    }
}

}  // namespace GamePlay
