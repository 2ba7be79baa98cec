#pragma once

#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <map>
#include <memory>
#include <string>

namespace GamePlay
{

/// Keeps its object unturned in the world (shadows, markers and clocks over a turning view).
class KeepUpright : public dm::engine::scene::Component
{
protected:
    void LateUpdate() override;
};

/// Shows the sprite its object's renderer has for the animator's current state ("Dead" for a fallen
/// hero); states it does not list show the sprite the renderer started with. The animator is the
/// first one found on the object or above it.
class StateSprite : public dm::engine::scene::Component
{
public:
    std::map<std::string, std::shared_ptr<dm::engine::render::Sprite>, std::less<>> sprites;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    dm::engine::scene::Ref<dm::engine::render::Animator> animator_;
    std::shared_ptr<dm::engine::render::Sprite> first_;
    bool started_ = false;
};

/// Turns its object about the forward axis as fast as its animator's "SpinSpeed" asks (turns a second).
class Spinner : public dm::engine::scene::Component
{
public:
    float degreesPerTurn = 360.0f;

protected:
    void Update() override;
};

}  // namespace GamePlay
