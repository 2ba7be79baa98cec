#pragma once

#include "core/events/Delegate.h"
#include "core/flow/SceneType.h"

namespace Quillmere::Core
{

/// An appear or disappear effect of a scene. A transition class starts its effect in `DoTransition`
/// and calls the stored `completeAction` once the effect has ended.
class SceneTransition
{
public:
    virtual ~SceneTransition() = default;

    virtual void DoTransition(Action complete) { completeAction = std::move(complete); }
    virtual void TransitionComplete() {}
    /// Forgets the callback and the scene type.
    virtual void Destory()
    {
        completeAction = {};
        sceneType = Quillmere::Define::SceneType::None;
    }

    Quillmere::Define::SceneType sceneType = Quillmere::Define::SceneType::None;
    Action completeAction;

protected:
    SceneTransition() = default;
};

}  // namespace Quillmere::Core
