#pragma once

#include "engine/scene/Object.h"

#include <cstddef>
#include <cstdint>

namespace dm::engine::scene
{

class GameObject;
class Transform;

/// Behaviour attached to a game object. The World calls the callbacks:
/// Awake once, when the object is first active; OnEnable / OnDisable as the component becomes active
/// and enabled or stops being so; Start once, at the start of the first frame after it became active
/// and enabled (so before its first FixedUpdate and Update); FixedUpdate, Update, LateUpdate each frame
/// while active and enabled; OnDestroy once, when it goes (only if it was awoken).
class Component : public Object
{
public:
    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    /// Runs OnEnable / OnDisable at once when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    std::uint64_t order_ = 0;    // creation order: the order of every walk
    std::size_t walkIndex_ = 0;  // place in the world's walk list, so removing it is O(1)
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool on_ = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace dm::engine::scene
