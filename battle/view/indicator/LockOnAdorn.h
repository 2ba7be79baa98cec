#pragma once

#include "engine/render/Renderers.h"
#include "engine/scene/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <vector>

namespace GamePlay
{

/// The lock-on marker: a turning ring with four notches on the floor under the enemy that taps aim at.
/// It follows its owner's view while shown and draws nothing while hidden or without an owner.
class LockOnAdorn : public dm::engine::render::Renderer
{
public:
    /// The ring's radius at scale 1, world units.
    float radius = 1.1f;
    float spinSpeed = 90.0f;
    dm::engine::scene::Color color{1.0f, 0.25f, 0.2f, 0.85f};
    bool isShow = false;
    float scale = 1.0f;
    float angle = 0.0f;

    /// Follows `owner` (a view's transform) from now on; none: it stays hidden.
    void Init(dm::engine::scene::Transform* owner);
    /// Shown at `markerScale` times the owner's own scale.
    void Show(float markerScale);
    void Hide() { isShow = false; }
    /// The owner's transform, or none.
    dm::engine::scene::Transform* Owner() const;

    void Collect(dm::engine::render::BatchList& out) const override;

protected:
    void LateUpdate() override;

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> owner_;
    std::vector<dm::engine::scene::Vector3> ring_;
    std::vector<std::uint32_t> ringTriangles_;
};

}  // namespace GamePlay
