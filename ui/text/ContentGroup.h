#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <functional>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

/// A container of identical items: one child per entry, the existing children reused in order and the
/// missing ones made from the item template, each handed with its entry to the fill action; the
/// children left over are switched off. Children are never destroyed. Main thread.
class ContentGroup : public dm::engine::scene::Component
{
public:
    using Transform = dm::engine::scene::Transform;
    using GameObject = dm::engine::scene::GameObject;

    /// The item template (often the first child, kept inactive).
    dm::engine::scene::Ref<GameObject> m_objectTemplate;
    /// Makes a new item under the container. The panel loader sets one that builds the template's node
    /// again; without one, the template is copied through the scene's component registry.
    std::function<GameObject*(Transform& parent)> instantiate;

    void SetList(int count, const std::function<void(int, Transform&)>& action, bool setActive);

    template <class D>
    void SetItems(int count, const std::type_identity_t<std::function<void(int, D*)>>& action, bool setActive)
    {
        int i = 0;
        for (; i < count; ++i)
        {
            GameObject* item = ItemAt(i);
            D* d = item != nullptr ? item->GetComponent<D>() : nullptr;
            Fill(
                item, setActive, [&] { action(i, d); }, static_cast<bool>(action));
        }
        DeactivateFrom(i);
    }

    template <class T, class D>
    void SetList(const std::vector<T>& list,
                 const std::type_identity_t<std::function<void(const T&, D*)>>& action, bool setActive)
    {
        int i = 0;
        for (const T& entry : list)
        {
            GameObject* item = ItemAt(i++);
            D* d = item != nullptr ? item->GetComponent<D>() : nullptr;
            Fill(
                item, setActive, [&] { action(entry, d); }, static_cast<bool>(action));
        }
        DeactivateFrom(i);
    }

    template <class T, class D>
    void SetList(const std::vector<T>& list,
                 const std::type_identity_t<std::function<void(int, const T&, D*)>>& action, bool setActive)
    {
        int i = 0;
        for (const T& entry : list)
        {
            GameObject* item = ItemAt(i);
            D* d = item != nullptr ? item->GetComponent<D>() : nullptr;
            Fill(
                item, setActive, [&] { action(i, entry, d); }, static_cast<bool>(action));
            ++i;
        }
        DeactivateFrom(i);
    }

    /// An action that throws ends the walk: the exception goes on and the surplus stays as it was.
    template <class K, class V, class D>
    void SetDictionary(
        const std::map<K, V>& dictionary,
        const std::type_identity_t<std::function<void(const std::pair<const K, V>&, D*)>>& action,
        bool setActive)
    {
        int i = 0;
        for (const auto& pair : dictionary)
        {
            GameObject* item = ItemAt(i++);
            D* d = item != nullptr ? item->GetComponent<D>() : nullptr;
            Fill(
                item, setActive, [&] { action(pair, d); }, static_cast<bool>(action));
        }
        DeactivateFrom(i);
    }

    /// Child i, or a new item when there are fewer children (null when none can be made, logged).
    GameObject* ItemAt(int i);

private:
    void Fill(GameObject* item, bool setActive, const std::function<void()>& call, bool hasAction);
    void DeactivateFrom(int n);
};
