#pragma once

#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Quillmere::Tool
{

/// The root of an effect template: plays and stops the effect as one unit, shows its delayed children
/// after their delays, runs at one speed and, when asked, on real time while the game stands still.
/// A one-shot effect (a positive `time_max`, not `loop`) stops itself once its time has run, so a burst
/// played straight from a panel does not stay on screen; a looping one runs until its owner stops it.
class ParticlePlayData : public dm::engine::scene::Component
{
public:
    static constexpr float kShown = -10000.0f;

    float time_max = 0.0f;
    std::vector<dm::engine::scene::Ref<dm::engine::render::ParticleSystem>> particleSystems;
    std::vector<dm::engine::scene::Ref<dm::engine::render::Animator>> animators;
    std::vector<dm::engine::scene::Ref<dm::engine::render::Animation>> animations;
    std::vector<dm::engine::scene::Ref<dm::engine::render::Renderer>> renders;
    std::vector<int> renderOrders;
    std::vector<dm::engine::scene::Ref<dm::engine::render::TrailRenderer>> trailRenders;
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> gos;
    std::vector<float> delays;
    std::vector<float> pdelay;
    bool ignoreTimeScale = false;
    float ignoreLastTime = 0.0f;
    /// Keeps playing past `time_max` until stopped.
    bool loop = false;
    /// Set by a player that times the effect itself and parks it when done.
    bool timedByOwner = false;

    void Play(bool forceReplay = false);
    void Stop();
    void ReSet();
    bool IsPlaying() const { return isplaying_; }
    /// Seconds (at its speed) since the last Play.
    float Played() const { return played_; }
    float GetSpeed() const { return speed_; }
    void SetPlaySpeed(float speed);
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale = ignore; }
    /// Each renderer at `baseOrder` plus its stored offset.
    void SetSortingOrder(int baseOrder);
    /// Every emitter shown as it stands `deltaTime` after its start.
    void AutoSimulate(float deltaTime);
    /// One frame: the delays count down by `scaledDelta` (or the real time since the last count); on real
    /// time with the game standing still the emitters are stepped by hand.
    void Step(float scaledDelta, float realNow);

protected:
    void Awake() override;
    void Update() override;

private:
    float speed_ = 1.0f;
    float played_ = 0.0f;
    bool isplaying_ = false;
};

}  // namespace Quillmere::Tool
