/*
 * Answers hierarchy questions by walking the transform parents up to the root, where the scene
 * handle and the detached flag are read. Changes of active state and new components are handed on
 * to the World.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace dm::engine::scene
{

bool GameObject::ActiveInHierarchy() const
{
    const Transform* t = &transform_;
    for (;;)
    {
        const GameObject& go = t->GetGameObject();
        if (!go.activeSelf_)
        {
            return false;
        }
        if (t->Parent() == nullptr)
        {
            return !go.detached_;
        }
        t = t->Parent();
    }
}

void GameObject::SetActive(bool active)
{
    if (activeSelf_ == active || Dying())
    {
        return;  // nothing changes, or its destroy callbacks already ran
    }
    // The flag alone does not decide: under an inactive parent both walks give false, so the flag
    // changes but the World is not called.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    bool now = ActiveInHierarchy();
    if (was && !now)
    {
        GetWorld().Deactivate(*this);
    }
    else if (!was && now)
    {
        GetWorld().Activate(*this);
    }
}

int GameObject::SceneHandle() const
{
    const Transform* t = &transform_;
    while (t->Parent() != nullptr)
    {
        t = t->Parent();
    }
    return t->GetGameObject().scene_;
}

Component& GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& c = *component;
    GetWorld().AttachComponent(*this, std::move(component));
    return c;
}

}  // namespace dm::engine::scene
