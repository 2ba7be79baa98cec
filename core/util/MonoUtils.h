#pragma once

#include "engine/loop/CoroutineRunner.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include "core/pools/SingletonMono.h"

#include <string>
#include <type_traits>

/// Null-safe switching of scene objects, and the shared host of frame-stepped tasks for code without a
/// component of its own. SetActive is called from hundreds of places on every window refresh, so it
/// touches the object only when its own active flag really changes. Main thread.
class MonoUtils : public SingletonMono<MonoUtils>
{
public:
    using Wait = dm::engine::loop::detail::WaitAwaiter;

    // Shared waits, made once; the timed ones count scaled time.
    static inline Wait wfef = dm::engine::loop::WaitEndOfFrame();
    static inline Wait wffu = dm::engine::loop::WaitFixedStep();
    static inline Wait wfs_z_one = dm::engine::loop::WaitSeconds(0.1);
    static inline Wait wfs_z_two = dm::engine::loop::WaitSeconds(0.2);
    static inline Wait wfs_z_three = dm::engine::loop::WaitSeconds(0.3);
    static inline Wait wfs_z_f = dm::engine::loop::WaitSeconds(0.5);
    static inline Wait wfs_z_z_one = dm::engine::loop::WaitSeconds(0.01);
    static inline Wait wfs_z_z_five = dm::engine::loop::WaitSeconds(0.05);
    static inline Wait wfs_one = dm::engine::loop::WaitSeconds(1.0);
    static inline Wait wfs_two = dm::engine::loop::WaitSeconds(2.0);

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

    /// Runs the task on the shared host, which owns it: the task ends with the host's object. A null
    /// id when the host has no task runner bound (logged) or the task ended at once.
    static dm::engine::loop::CoroutineId StartMonoCoroutine(dm::engine::loop::Routine routine);
    /// Stale or null ids are ignored.
    static void StopMonoCoroutine(dm::engine::loop::CoroutineId value);

    /// A copy of the object (children and component fields), not parented; null, with a log line, when
    /// it cannot be copied (no component registry bound, or a field that does not copy).
    static dm::engine::scene::GameObject* InstantiateGameObject(const dm::engine::scene::GameObject& go);
    /// The copy's component of the same type.
    template <typename T>
    requires std::is_base_of_v<dm::engine::scene::Component, T>
    static T* InstantiateGameObject(const T& go)
    {
        dm::engine::scene::GameObject* copy = InstantiateGameObject(go.GetGameObject());
        return copy != nullptr ? copy->GetComponent<T>() : nullptr;
    }
};
