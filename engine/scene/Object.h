#pragma once

#include "engine/scene/ObjectId.h"

namespace dm::engine::scene
{

class World;

/// Base of everything a World hands out handles to (game objects and components).
class Object
{
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    World& GetWorld() const { return *world_; }
    /// True once Destroy was called; the object lives on until the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

protected:
    Object() = default;
    bool Dying() const { return dying_; }

private:
    friend class World;
    World* world_ = nullptr;
    ObjectId id_{};
    bool destroyPending_ = false;
    bool dying_ = false;  // its destroy callbacks are running or done
};

}  // namespace dm::engine::scene
