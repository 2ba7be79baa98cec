#pragma once

#include "engine/scene/Object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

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

    /// The per-frame walks: a component takes part only in those its class overrides the callback of.
    enum Walk : std::uint8_t
    {
        kFixedUpdateWalk = 1,
        kUpdateWalk = 2,
        kLateUpdateWalk = 4,
        kEveryWalk = 7,
    };
    static constexpr std::size_t kWalkKinds = 3;
    /// The walks T takes part in, judged from its declarations: a callback declared by T or by any class
    /// between it and Component counts as overridden (so does one hidden by access or an overload).
    template <class T>
    static constexpr std::uint8_t WalksOf()
    {
        static_assert(std::is_base_of_v<Component, T>);
        std::uint8_t walks = 0;
        if (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
        {
            walks |= kFixedUpdateWalk;
        }
        if (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
        {
            walks |= kUpdateWalk;
        }
        if (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
        {
            walks |= kLateUpdateWalk;
        }
        // A class whose Update has nothing to do until it says so (`using UpdateOnRequest = Itself;`) is
        // made out of the update walk and joins it with JoinUpdateWalk; a class derived from it is not.
        if constexpr (requires { requires std::is_same_v<typename T::UpdateOnRequest, T>; })
        {
            walks = static_cast<std::uint8_t>(walks & ~kUpdateWalk);
        }
        return walks;
    }
    /// A T made to take part only in the walks T has callbacks for, as AddComponent does, for a caller
    /// that attaches it later (Attach alone cannot tell its class and puts it in every walk).
    template <class T, class... Args>
    static std::unique_ptr<T> Make(Args&&... args)
    {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        static_cast<Component&>(*made).walks_ = WalksOf<T>();
        return made;
    }

protected:
    Component() = default;

    /// Puts a component made out of the update walk into it, at its place in creation order, for good.
    void JoinUpdateWalk();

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
    friend class ComponentRegistry;

    GameObject* gameObject_ = nullptr;
    std::uint64_t order_ = 0;    // creation order: the order of every walk
    std::size_t walkIndex_ = 0;  // place in the world's list of every component, so removing it is O(1)
    std::array<std::size_t, kWalkKinds> frameWalkIndex_{};  // places in the per-frame walks' lists
    std::uint8_t walks_ = kEveryWalk;  // made without its class known (Attach): every walk
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool on_ = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace dm::engine::scene
