#pragma once

#include "engine/loop/TweenManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Quillmere::Tool
{

/// A looping scale pulse on one object, as the windows play on what waits for a press: up to `scale`
/// and back, each way in `seconds`, until stopped. Stopping puts the object back at scale 1. It runs on
/// the tween manager bound when it starts and is stopped there. Main thread; not copyable, since the
/// running tween calls back into it.
class ILPulse
{
public:
    ILPulse() = default;
    ILPulse(const ILPulse&) = delete;
    ILPulse& operator=(const ILPulse&) = delete;
    ~ILPulse() { Stop(); }

    /// From the object's rest scale; a pulse already running starts again.
    void Start(dm::engine::scene::GameObject& target, float scale, float seconds);
    void Stop();
    bool Running() const;

private:
    void Step(bool up);

    dm::engine::scene::Ref<dm::engine::scene::GameObject> target_;
    float scale_ = 1.0f;
    float seconds_ = 0.0f;
    dm::engine::loop::TweenManager* tweens_ = nullptr;
    dm::engine::loop::TweenId id_{};
};

}  // namespace Quillmere::Tool
