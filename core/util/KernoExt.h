#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

#include <string_view>

/// Scene-graph chores done the same way everywhere: deep child lookup, reuse of list children,
/// rounding, get-or-add of components. Main thread.
class KernoExt
{
public:
    /// The child of that name (or relative path) at each level before descending, depth first in
    /// child order; null when there is none.
    static dm::engine::scene::Transform* FindChildDeep(dm::engine::scene::Transform& aParent,
                                                       std::string_view aName);
    /// Each component rounded to digits (0 to 15) decimals, halves to even, in double precision.
    static dm::engine::scene::Vector2 Round(dm::engine::scene::Vector2 V, int digits);
    static dm::engine::scene::Vector3 Round(dm::engine::scene::Vector3 V, int digits);
    /// Exact comparison of the local scale's components.
    static bool IsUniformScale(const dm::engine::scene::Transform& tf);

    /// Child number index when there is one (reused), else a copy of child 0 added last with child 0's
    /// local placement. Logs "childCount is zero" and answers null for a parent without children.
    static dm::engine::scene::Transform* GetOrInstantiateChild(dm::engine::scene::Transform& parent,
                                                               int index,
                                                               dm::engine::scene::Instantiator& instantiator);
    /// The T of child number index when there is one, else of a new copy of the template's object
    /// added last with the template's local placement; null when that object has no T.
    template <typename T>
    static T* GetChild(dm::engine::scene::Transform& parent, int index, const T& templateComponent,
                       dm::engine::scene::Instantiator& instantiator)
    {
        if (index >= 0 && static_cast<std::size_t>(index) < parent.ChildCount())
        {
            return parent.GetChild(static_cast<std::size_t>(index))
                ->GetGameObject()
                .template GetComponent<T>();
        }
        auto* copy = CopyAsLastChild(parent, templateComponent.GetGameObject(), instantiator);
        return copy ? copy->template GetComponent<T>() : nullptr;
    }

    template <typename T>
    static T& GetOrAddComponent(dm::engine::scene::GameObject& obj)
    {
        return obj.GetOrAddComponent<T>();
    }
    template <typename T>
    static T& GetOrAddComponent(const dm::engine::scene::Component& obj)
    {
        return obj.GetGameObject().GetOrAddComponent<T>();
    }

private:
    static dm::engine::scene::GameObject* CopyAsLastChild(dm::engine::scene::Transform& parent,
                                                          const dm::engine::scene::GameObject& original,
                                                          dm::engine::scene::Instantiator& instantiator);
};
