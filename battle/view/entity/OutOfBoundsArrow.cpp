/*
 * Turns an arrow toward the nearest boundary edge and hides it a short while after it is disabled.
 * Enable and Disable only set state and a deadline; LateUpdate checks that deadline and otherwise
 * calls Step, which writes rotation and alpha. A hideAt_ below zero means that no hide is pending.
 */
#include "battle/view/entity/OutOfBoundsArrow.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/util/VectorExt.h"

#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"
#include "battle/view/core/BattleReads.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

void OutOfBoundsArrow::Awake()
{
    if (sprite.Get() == nullptr)
    {
        sprite = GetGameObject().GetComponentInChildren<dm::engine::render::SpriteRenderer>(true);
    }
}

void OutOfBoundsArrow::Enable()
{
    GetGameObject().SetActive(true);
    alpha = 0.0f;
    isEnabled = true;
    // Cancels a pending hide, so an arrow enabled again during its fade stays.
    hideAt_ = -1.0;
    Step(BattleReads::Levels());
}

void OutOfBoundsArrow::Disable()
{
    // The warning stops every step the hero is back inside: the first stop's fade-out runs on.
    if (!GetGameObject().ActiveInHierarchy() || (!isEnabled && hideAt_ >= 0.0))
    {
        return;
    }
    isEnabled = false;
    // Stopped at 10.0 s, the arrow goes at 10.25 s; another stop at 10.1 s returns above and
    // leaves that deadline alone.
    hideAt_ = GetGameObject().GetWorld().Time().realtimeSinceStartup + kFadeSeconds;
}

void OutOfBoundsArrow::Step(const LevelManager* levels)
{
    const auto at = GetTransform().Position();
    const FixedVector2 p{Fixed::FromFloat(at.x), Fixed::FromFloat(at.y)};
    const LevelCollider* box = levels != nullptr ? levels->levelBoundary : nullptr;
    if (box != nullptr && !levels->IsInBounds(p))
    {
        const FixedVector2 edge =
            VectorExt::ClosestPointOnBoxColliderEdge(p, box->GetTransform(), {box->size.x, box->size.y});
        const FixedVector2 toward = edge - p;
        // A point exactly on the edge gives a zero vector, which has no direction, so the last
        // rotation is kept.
        if (toward != FixedVector2{})
        {
            lastRotation = VectorExt::RotationZFromVectorDirection(toward);
        }
    }
    // Written even when the direction is unchanged, because the arrow hangs under a view that
    // turns with its hero.
    GetTransform().SetRotation(lastRotation);
    if (dm::engine::render::SpriteRenderer* s = sprite.Get())
    {
        s->color.a = alpha;
    }
}

void OutOfBoundsArrow::LateUpdate()
{
    if (!isEnabled && hideAt_ >= 0.0 && GetGameObject().GetWorld().Time().realtimeSinceStartup >= hideAt_)
    {
        hideAt_ = -1.0;
        GetGameObject().SetActive(false);
        return;
    }
    Step(BattleReads::Levels());
}

}  // namespace GamePlay
