#pragma once

#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/Ref.h"

namespace GamePlay
{

class LevelManager;

/// The hero view's arrow back into the arena: while the hero stands outside the level's bounds it turns
/// toward the nearest edge of the boundary box (inside, it keeps the last direction), and its sprite
/// takes `alpha`, which the hero view raises and lowers to make it blink.
class OutOfBoundsArrow : public dm::engine::scene::Component
{
public:
    /// Real seconds a disabled arrow stays before it goes.
    static constexpr double kFadeSeconds = 0.25;

    dm::engine::scene::Quaternion lastRotation{};
    bool isEnabled = false;
    dm::engine::scene::Ref<dm::engine::render::SpriteRenderer> sprite;
    float alpha = 0.0f;

    /// Shown, transparent, and turned at once.
    void Enable();
    /// Kept for kFadeSeconds of real time with its last alpha, then hidden unless enabled again; nothing
    /// when the arrow is not showing.
    void Disable();
    /// One frame's turn and alpha against that level (none: only the alpha).
    void Step(const LevelManager* levels);

protected:
    void Awake() override;
    /// After the views moved this frame, so the turn is the one drawn.
    void LateUpdate() override;

private:
    double hideAt_ = -1.0;
};

}  // namespace GamePlay
