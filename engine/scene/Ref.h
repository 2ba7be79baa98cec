#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/ObjectId.h"
#include "engine/scene/World.h"

namespace dm::engine::scene
{

/// Weak handle to a game object or component: it never keeps the target alive and answers
/// "destroyed" once the target is gone (after its end-of-frame destroy or a DestroyImmediate).
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(T* target)  // NOLINT(google-explicit-constructor): a raw pointer converts like a handle
        : world_(target != nullptr ? &target->GetWorld() : nullptr),
          id_(target != nullptr ? target->Id() : ObjectId{})
    {
    }

    /// Null when the target is destroyed or the handle was never set.
    T* Get() const
    {
        if (world_ == nullptr)
        {
            return nullptr;
        }
        return static_cast<T*>(world_->Resolve(id_));
    }
    bool IsDestroyed() const { return Get() == nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    /// Only on a live target.
    T& operator*() const { return *Get(); }
    ObjectId Id() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_ && world_ == o.world_; }

private:
    World* world_ = nullptr;
    ObjectId id_{};
};

}  // namespace dm::engine::scene
