#pragma once

#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Framework
{

/// Starts something authored on a template without code: when the object is enabled (after a wait of
/// frames, then seconds of game time), when a named event of the gameplay bus is sent (at once), again
/// at an interval while enabled, or when code calls Trigger. The kinds say what is started.
class EffectTrigger : public dm::engine::scene::Component
{
public:
    bool onEnableTrigger = false;
    bool getCompsAlways = false;
    std::string eventName;
    bool eventDelayTrigger = false;
    int waitForFrames = 1;
    float waitForSeconds = 0.0f;
    float intervalTrigger = 0.0f;
    std::string m_lastRegiserEventName;
    bool m_onEnableTriggerFromEvent = false;

    /// Activates the object when it is inactive; once it is active in the scene, the wait starts.
    void Trigger();
    /// The trigger itself: the targets looked up again when asked to; each kind adds its action.
    virtual void DoTrigger();
    virtual void GetComps() {}
    void RegisterEvent();
    void UnRegisterEvent();
    void OnEventTrigger();
    /// Waits running (each ends in a trigger) and whether the interval runs.
    std::size_t PendingWaits() const { return waits_.size(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    /// All waits and the interval stop.
    void StopRoutines();

private:
    struct Wait
    {
        std::int64_t readyFrame = 0;
        float remainder = 0.0f;
    };
    void StartWait();
    /// One step of a wait in the frame it is ready: true once it has triggered.
    bool Step(Wait& wait, float dt);
    void StepInterval(float dt);

    std::vector<Wait> waits_;
    bool interval_ = false;
    float intervalLeft_ = 0.0f;
};

/// Fires an animator trigger, or replays the current clip.
class AnimatorTrigger : public EffectTrigger
{
public:
    dm::engine::scene::Ref<dm::engine::render::Animator> m_animator;
    bool noneTriggerName = true;
    std::string animatorTriggerName = "Play";

    void GetComps() override;
    void DoTrigger() override;
    void SetTrigger(const std::string& triggerName);
    void ResetAnimator();
};

/// A tween authored on a template: the object's local scale from one size to another, and its opacity
/// from one alpha to another (read by whatever draws the object), over a duration of game time or, with
/// `ignoreTimeScale`, of real time (it plays on while the battle's time stands).
class TweenAnimation : public dm::engine::scene::Component
{
public:
    dm::engine::scene::Vector3 from{1.0f, 1.0f, 1.0f};
    dm::engine::scene::Vector3 to{1.0f, 1.0f, 1.0f};
    float alphaFrom = 1.0f;
    float alphaTo = 1.0f;
    float duration = 0.0f;
    bool ignoreTimeScale = false;
    float elapsed = -1.0f;  ///< below 0: not running
    /// The opacity now (as authored until the first play).
    float alpha = 1.0f;

    /// From the beginning.
    void Restart();
    /// Back to the start, not running.
    void Rewind();

protected:
    void Update() override;
};

/// Restarts tween animations.
class TweenTrigger : public EffectTrigger
{
public:
    bool includeChilidre = true;
    bool rewindOnDisable = false;
    std::vector<dm::engine::scene::Ref<TweenAnimation>> animations;

    void DoTrigger() override;
    void PlayAll();
    void GetAnimations();

protected:
    void Awake() override;
    /// Rewinds when asked to; routines and the event stay, so a delayed event can still trigger.
    void OnDisable() override;

private:
    void Collect();
};

/// Restarts a particle emitter from its start.
class ParticleTrigger : public EffectTrigger
{
public:
    dm::engine::scene::Ref<dm::engine::render::ParticleSystem> m_particleSys;

    void GetComps() override;
    void DoTrigger() override;
    void PlayParticle();
};

void RegisterTriggerComponents(dm::engine::scene::ComponentRegistry& registry);

}  // namespace Framework
