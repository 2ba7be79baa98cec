#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/GameObjectDef.h"
#include "engine/scene/HandleAllocator.h"
#include "engine/scene/ObjectId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::scene
{

class GameObject;
class Object;
class Transform;

/// A loaded scene: a name and its root objects in order.
struct SceneInfo
{
    int handle = 0;
    std::string name;
    std::vector<GameObject*> roots;
};

/// Owns every game object and component, hands out generation-checked handles to them, runs their
/// callbacks when the frame driver asks, and keeps the loaded scenes. Main thread only.
class World
{
public:
    /// Name of the scene that objects marked with DontDestroyOnLoad move to.
    static constexpr std::string_view kDontDestroyOnLoadScene = "DontDestroyOnLoad";

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Never fails; the object goes under `def.parent` or becomes a root of the active scene.
    GameObject& CreateGameObject(const GameObjectDef& def = {});

    /// Marks a game object (with its children) or a component to go at the end of this frame. It keeps
    /// working until then; calling it twice is harmless.
    void Destroy(Object& object);
    /// Runs OnDisable / OnDestroy and removes the object (with its children) or component now. Memory is
    /// released once no callback is running, so a component may destroy itself from its own callback.
    void DestroyImmediate(Object& object);
    /// Moves the root of `object` to the scene that survives every scene load.
    void DontDestroyOnLoad(GameObject& object);

    /// The live object of a handle, or null when it is destroyed (stale generation) or null.
    Object* Resolve(ObjectId id) const
    {
        return handles_.IsLive(id.index, id.generation) ? slots_[id.index].object : nullptr;
    }

    /// First active object of that name (depth first over the loaded scenes in load order), or, for a
    /// name with '/', the active object at that path from a root ("/Level/Floor" or "Level/Floor").
    GameObject* Find(std::string_view nameOrPath) const;
    /// Components of type T in creation order; inactive ones only when asked.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// The same into `out` (emptied first; its storage reused, for per-frame callers).
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const
    {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // Scenes.
    /// Creates an empty scene (it does not become active).
    int CreateScene(std::string name);
    /// Null when no loaded scene has that handle / name.
    const SceneInfo* FindScene(int handle) const;
    const SceneInfo* FindScene(std::string_view name) const;
    const std::vector<SceneInfo>& Scenes() const { return scenes_; }
    int ActiveScene() const { return activeScene_; }
    /// False when no such scene is loaded.
    bool SetActiveScene(int handle);
    /// Destroys the scene's objects at once and forgets it. The surviving scene cannot be unloaded.
    bool UnloadScene(int handle);

    // Frame driver side.
    const FrameTime& Time() const { return time_; }
    FrameTime& MutableTime() { return time_; }
    /// Start for every component that became active and enabled since the last call.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    /// Carries out the Destroy calls of this frame (and those their OnDestroy made).
    void FlushDestroyed();
    std::size_t ComponentCount() const { return componentCount_; }
    std::size_t PendingDestroyCount() const { return pendingDestroy_.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Instantiator;
    friend struct InstantiatorAccess;

    struct Slot
    {
        Object* object = nullptr;
        std::unique_ptr<GameObject> owned;  // game objects live here; components in their object
    };

    template <class F>
    void Walk(std::size_t kind, F&& call);
    void JoinWalk(Component& c, std::size_t kind);
    ObjectId Register(Object& object);
    void Unregister(Object& object);
    GameObject& NewGameObject(const GameObjectDef& def, bool detached);
    void AttachComponent(GameObject& go, std::unique_ptr<Component> component);
    void Activate(GameObject& go);
    void Deactivate(GameObject& go);
    void Enable(Component& c);
    void Disable(Component& c);
    void DestroyTree(GameObject& go);
    void ReleaseTree(GameObject& go);
    void ReleaseComponent(Component& c);
    void Reparent(Transform& t, Transform* parent);
    void AttachDetached(GameObject& root, Transform* parent, int scene);
    void EmptyGraveyardIfIdle();
    SceneInfo* SceneOf(int handle);
    std::vector<GameObject*>& RootsOf(int handle);
    void Compact();

    FrameTime time_{};
    HandleAllocator handles_;
    std::vector<Slot> slots_;             // indexed by handle index
    std::vector<Component*> components_;  // creation order; null holes until the walk ends
    // Per frame walk (fixed, update, late update): the components whose class has that callback, in
    // creation order, with holes as above. Most window components have none, and a frame is short.
    std::vector<Component*> frameWalks_[Component::kWalkKinds];
    // While a walk runs, where components joined it (JoinWalk) and their creation order: each running
    // walk of the kind moves its place and its end by them. Emptied when the last walk of the kind ends.
    struct Joined
    {
        std::size_t at;
        std::uint64_t order;
    };
    std::vector<Joined> joinedInWalk_[Component::kWalkKinds];
    int walking_[Component::kWalkKinds] = {};
    std::size_t componentCount_ = 0;
    std::uint64_t nextOrder_ = 1;
    int busy_ = 0;  // callbacks on the stack; memory is freed only at zero
    bool holes_ = false;
    std::vector<ObjectId> startQueue_;
    std::vector<ObjectId> pendingDestroy_;
    // The batch a flush or a start run works through, given back emptied: the queues keep their room,
    // so an object entering the scene in play (a destructible's debris) queues without allocating.
    std::vector<ObjectId> startBatch_;
    std::vector<ObjectId> destroyBatch_;
    // The children an activation or deactivation walks, copied here as a stack (each level above the
    // one it interrupted) rather than into a vector of its own.
    std::vector<Transform*> childScratch_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<SceneInfo> scenes_;
    int activeScene_ = 0;
    int nextSceneHandle_ = 1;
};

}  // namespace dm::engine::scene

#include "engine/scene/GameObject.h"

namespace dm::engine::scene
{

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const
{
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const
{
    out.clear();
    for (Component* c : components_)
    {
        if (c == nullptr || (!includeInactive && !c->IsActiveAndEnabled()))
        {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c))
        {
            out.push_back(t);
        }
    }
}

}  // namespace dm::engine::scene
