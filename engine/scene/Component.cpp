/*
 * Passes a component's enabled changes and walk requests to its World, and answers questions about
 * place and activity through its game object.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace dm::engine::scene
{

Transform& Component::GetTransform() const
{
    return gameObject_->GetTransform();
}

void Component::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
    {
        return;
    }
    enabled_ = enabled;
    // The flag is already stored, so a component on an inactive object keeps the new setting
    // without any callback.
    if (Dying() || !gameObject_->ActiveInHierarchy())
    {
        return;
    }
    if (enabled)
    {
        GetWorld().Enable(*this);
    }
    else
    {
        GetWorld().Disable(*this);
    }
}

void Component::JoinUpdateWalk()
{
    if ((walks_ & kUpdateWalk) == 0)
    {
        GetWorld().JoinWalk(*this, 1);
    }
}

bool Component::IsActiveAndEnabled() const
{
    return enabled_ && gameObject_->ActiveInHierarchy();
}

}  // namespace dm::engine::scene
