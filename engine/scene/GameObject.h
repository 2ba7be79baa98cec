#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dm::engine::scene
{

/// A scene object: a name, an active flag, a layer, a tag, a transform and its components.
/// Made and destroyed only through its World.
class GameObject final : public Object
{
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and every parent active.
    bool ActiveInHierarchy() const;
    /// Runs Awake / OnEnable / OnDisable down the hierarchy, parents before children.
    void SetActive(bool active);
    /// Counts every time the object stops being active in the hierarchy (tasks it owns end then).
    std::uint64_t Deactivations() const { return deactivations_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    /// Handle of the scene this object belongs to (its root's scene).
    int SceneHandle() const;

    /// Adds a component; Awake and OnEnable run at once when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args)
    {
        auto component = Component::Make<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    /// Attaches an already made component (the template loader's path). Never null in, never null out.
    Component& Attach(std::unique_ptr<Component> component);

    /// First component of type T on this object, or null.
    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : components_)
        {
            if (auto* t = dynamic_cast<T*>(c.get()))
            {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : components_)
        {
            if (auto* t = dynamic_cast<T*>(c.get()))
            {
                out.push_back(t);
            }
        }
    }
    template <class T, class... Args>
    T& GetOrAddComponent(Args&&... args)
    {
        if (T* t = GetComponent<T>())
        {
            return *t;
        }
        return AddComponent<T>(std::forward<Args>(args)...);
    }
    /// Depth first from this object, children in sibling order; inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        T* found = nullptr;
        WalkDown(includeInactive,
                 [&](const GameObject& go)
                 {
                     found = go.GetComponent<T>();
                     return found == nullptr;
                 });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        WalkDown(includeInactive,
                 [&](const GameObject& go)
                 {
                     go.GetComponents(out);
                     return true;
                 });
        return out;
    }
    /// The same into `out` (emptied first), for callers that keep the list from frame to frame.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        out.clear();
        WalkDown(includeInactive,
                 [&](const GameObject& go)
                 {
                     go.GetComponents(out);
                     return true;
                 });
    }
    /// This object, then its parents; inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const
    {
        for (const Transform* t = &transform_; t != nullptr; t = t->Parent())
        {
            const GameObject& go = t->GetGameObject();
            if (!includeInactive && !go.ActiveInHierarchy())
            {
                continue;
            }
            if (T* c = go.GetComponent<T>())
            {
                return c;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    GameObject() : transform_(*this) {}

    // Visits this object and its descendants in pre-order while `visit` returns true.
    template <class F>
    bool WalkDown(bool includeInactive, F&& visit) const
    {
        if (!includeInactive && !ActiveInHierarchy())
        {
            return true;
        }
        if (!visit(*this))
        {
            return false;
        }
        for (const Transform* child : transform_.Children())
        {
            if (!child->GetGameObject().WalkDown(includeInactive, visit))
            {
                return false;
            }
        }
        return true;
    }

    std::string name_;
    std::string tag_;
    int layer_ = 0;
    int scene_ = 0;  // meaningful on roots; children answer their root's
    bool activeSelf_ = true;
    bool detached_ = false;  // being built by a template: no callbacks until it is attached
    std::uint64_t deactivations_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace dm::engine::scene
