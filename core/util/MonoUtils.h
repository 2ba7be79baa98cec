#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

/// Null-safe switching of scene objects. Called from hundreds of places on every window refresh, so
/// it touches the object only when its own active flag really changes. Main thread.
class MonoUtils
{
public:
    /// Nothing for a null object or when the flag already matches.
    static void SetActive(dm::engine::scene::GameObject* obj, bool active)
    {
        if (obj && obj->ActiveSelf() != active)
        {
            obj->SetActive(active);
        }
    }
    /// The object the component belongs to; nothing for a null component.
    static void SetActive(const dm::engine::scene::Component* conmponent, bool active)
    {
        if (conmponent)
        {
            SetActive(&conmponent->GetGameObject(), active);
        }
    }
};
