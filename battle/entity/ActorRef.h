#pragma once

#include <cstdint>
#include <memory>

namespace GamePlay
{

class Actor;

/// A reference to an actor that may be freed while it is held (a buff's or an area's caster): it
/// answers none once the actor is gone, and keeps the guid the actor had when it was set, so what is
/// credited to the caster outlives it.
class ActorRef
{
public:
    ActorRef() = default;
    // Implicit: a caster is handed over as the actor itself.
    ActorRef(Actor* actor);  // NOLINT(google-explicit-constructor)

    /// The actor while it exists, else none.
    Actor* Get() const { return token_.expired() ? nullptr : actor_; }
    /// An actor was set (it may be gone since).
    bool IsSet() const { return actor_ != nullptr; }
    /// The guid of the actor set; 0 when none was.
    std::int64_t guid() const { return guid_; }
    /// The same actor was set.
    bool Is(const Actor* actor) const { return actor_ == actor && Get() != nullptr; }

private:
    Actor* actor_ = nullptr;
    std::weak_ptr<const void> token_;
    std::int64_t guid_ = 0;
};

}  // namespace GamePlay
