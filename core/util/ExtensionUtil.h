#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <string>
#include <string_view>

/// Finding a named child's component, with a log line on a miss.
class ExtensionUtil
{
public:
    /// The T of the child of that name or relative path (no deep search); null when it has none. A
    /// missing child logs "find path is null.name:<name>,tranf parnet:<object name>".
    template <typename T>
    static T* FindComponent(dm::engine::scene::Transform& t, std::string_view name)
    {
        dm::engine::scene::Transform* child = t.Find(name);
        if (!child)
        {
            LogMissing(t, name);
            return nullptr;
        }
        return child->GetGameObject().template GetComponent<T>();
    }

private:
    static void LogMissing(const dm::engine::scene::Transform& t, std::string_view name);
};
