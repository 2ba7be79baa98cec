/*
 * Turns authored triggers into actions: enabling, a bus event, an interval or a direct call ends
 * in the virtual DoTrigger, where each kind plays its animator, tweens or particles. Waits and the
 * interval are counted down frame by frame in Update, while an event reaching an active, enabled
 * trigger skips them. Restarted tweens then advance in their own Update. Disabling stops the
 * routines and leaves the bus, except for the tween kind, which keeps both.
 */
#include "ui/effects/EffectTrigger.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/events/EventManager.h"
#include "core/log/BDebug.h"

#include <algorithm>

namespace Framework
{

using dm::engine::scene::GameObject;
using Bus = EventManager<>;

// EffectTrigger.

void EffectTrigger::Awake()
{
    if (!getCompsAlways)
    {
        GetComps();
    }
}

void EffectTrigger::OnEnable()
{
    // An event remembered while disabled counts like onEnableTrigger, but once: the flag is
    // cleared before the wait starts.
    if (onEnableTrigger || m_onEnableTriggerFromEvent)
    {
        m_onEnableTriggerFromEvent = false;
        StartWait();
    }
    if (intervalTrigger > 0.0f)
    {
        interval_ = true;
        intervalLeft_ = intervalTrigger;
        // The routine's first step runs at once, on this frame's time.
        StepInterval(GetWorld().Time().deltaTime);
    }
    RegisterEvent();
}

void EffectTrigger::OnDisable()
{
    StopRoutines();
    UnRegisterEvent();
}

void EffectTrigger::OnDestroy()
{
    // The handler is bound to this object, so a registration kept through a disable must go here;
    // after a normal disable the name is empty and nothing happens.
    UnRegisterEvent();
}

void EffectTrigger::StopRoutines()
{
    waits_.clear();
    interval_ = false;
}

void EffectTrigger::Trigger()
{
    GameObject& self = GetGameObject();
    if (!self.ActiveSelf())
    {
        self.SetActive(true);
    }
    if (self.ActiveInHierarchy())
    {
        StartWait();
    }
}

void EffectTrigger::DoTrigger()
{
    if (getCompsAlways)
    {
        GetComps();
    }
}

void EffectTrigger::RegisterEvent()
{
    if (eventName.empty())
    {
        return;
    }
    // Dropping the earlier registration first keeps at most one per trigger.
    UnRegisterEvent();
    Bus::Register(eventName, Bus::Handler::Bind<&EffectTrigger::OnEventTrigger>(this));
    m_lastRegiserEventName = eventName;
}

void EffectTrigger::UnRegisterEvent()
{
    if (m_lastRegiserEventName.empty())
    {
        return;
    }
    // Uses the name it registered with, as eventName is public and may have changed since.
    Bus::UnRegister(m_lastRegiserEventName, Bus::Handler::Bind<&EffectTrigger::OnEventTrigger>(this));
    m_lastRegiserEventName.clear();
}

void EffectTrigger::OnEventTrigger()
{
    if (GetGameObject().ActiveInHierarchy() && Enabled())
    {
        DoTrigger();
    }
    else if (eventDelayTrigger)
    {
        // One flag stands for however many events arrive meanwhile, so the next enabling starts a
        // single wait for them.
        m_onEnableTriggerFromEvent = true;
    }
}

void EffectTrigger::StartWait()
{
    const auto& time = GetWorld().Time();
    // With waitForFrames 1 at frame 100 the wait is ready at frame 101; a negative count is taken
    // as 0.
    Wait wait{time.frameCount + std::max(waitForFrames, 0), waitForSeconds};
    // Without frames to wait the routine's first step runs at once.
    if (waitForFrames <= 0 && Step(wait, time.deltaTime))
    {
        return;
    }
    waits_.push_back(wait);
}

bool EffectTrigger::Step(Wait& wait, float dt)
{
    // The trigger comes one step after the seconds run out: 0.05 s at 0.02 s a frame goes 0.03,
    // 0.01, -0.01 and triggers on the fourth step.
    if (wait.remainder > 0.0f)
    {
        wait.remainder -= dt;
        return false;
    }
    DoTrigger();
    return true;
}

// Triggers in the step that finds the interval used up, and drops the overshoot. With an interval
// of 1.0 and frames of 0.4 s the rest goes 0.6, 0.2, -0.2, then a trigger and 0.6 again: one
// trigger every three frames.
void EffectTrigger::StepInterval(float dt)
{
    if (intervalLeft_ > 0.0f)
    {
        intervalLeft_ -= dt;
        return;
    }
    DoTrigger();
    intervalLeft_ = intervalTrigger;
    intervalLeft_ -= dt;  // the routine goes straight on into its next wait in the same frame
}

void EffectTrigger::Update()
{
    const auto& time = GetWorld().Time();
    // A trigger may stop the routines (by disabling its own object); walk a copy's worth by index.
    for (std::size_t i = 0; i < waits_.size();)
    {
        if (time.frameCount < waits_[i].readyFrame)
        {
            ++i;
            continue;
        }
        // Step gets a copy, as the trigger it may run can clear or grow waits_ and invalidate a
        // reference into it.
        Wait wait = waits_[i];
        const bool done = Step(wait, time.deltaTime);
        // The list shrank during the trigger, so nothing is left at this index to erase or write
        // back.
        if (i >= waits_.size())
        {
            break;
        }
        if (done)
        {
            waits_.erase(waits_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
        {
            waits_[i] = wait;
            ++i;
        }
    }
    // Checked after the waits, so a trigger that stopped the routines also prevents this frame's
    // interval step.
    if (interval_)
    {
        StepInterval(time.deltaTime);
    }
}

// AnimatorTrigger.

void AnimatorTrigger::GetComps()
{
    EffectTrigger::GetComps();
    m_animator = GetGameObject().GetComponentInChildren<dm::engine::render::Animator>(false);
    // A missing animator is only logged; SetTrigger and ResetAnimator then do nothing.
    if (m_animator.Get() == nullptr)
    {
        BDebug::Log("Animator of " + GetGameObject().Name() + " is Null!");
    }
}

void AnimatorTrigger::DoTrigger()
{
    EffectTrigger::DoTrigger();
    if (noneTriggerName)
    {
        ResetAnimator();
    }
    else
    {
        SetTrigger(animatorTriggerName);
    }
}

void AnimatorTrigger::SetTrigger(const std::string& triggerName)
{
    if (auto* animator = m_animator.Get())
    {
        animator->SetTrigger(triggerName);
    }
}

void AnimatorTrigger::ResetAnimator()
{
    auto* animator = m_animator.Get();
    const auto* clip = animator != nullptr ? animator->CurrentClip() : nullptr;
    if (clip != nullptr)
    {
        animator->Play(clip->name, 0.0f);
    }
}

// TweenAnimation.

void TweenAnimation::Restart()
{
    // Zero instead of the negative idle value lets Update run; the start pose is set now, so it
    // holds before the first step.
    elapsed = 0.0f;
    alpha = alphaFrom;
    GetTransform().SetLocalScale(from);
}

void TweenAnimation::Rewind()
{
    elapsed = -1.0f;
    alpha = alphaFrom;
    GetTransform().SetLocalScale(from);
}

void TweenAnimation::Update()
{
    if (elapsed < 0.0f)
    {
        return;
    }
    elapsed += ignoreTimeScale ? GetWorld().Time().unscaledDeltaTime : GetWorld().Time().deltaTime;
    const float k = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
    GetTransform().SetLocalScale(
        {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, from.z + (to.z - from.z) * k});
    alpha = alphaFrom + (alphaTo - alphaFrom) * k;
    if (k >= 1.0f)
    {
        elapsed = -1.0f;
    }
}

// TweenTrigger.

void TweenTrigger::Awake()
{
    EffectTrigger::Awake();
    // The base Awake calls GetComps, which this kind leaves empty, so its list is filled
    // separately.
    if (!getCompsAlways)
    {
        Collect();
    }
}

void TweenTrigger::Collect()
{
    animations.clear();
    if (includeChilidre)
    {
        for (auto* a : GetGameObject().GetComponentsInChildren<TweenAnimation>(false))
        {
            animations.emplace_back(a);
        }
    }
    else
    {
        for (auto* a : GetGameObject().GetComponentsInChildren<TweenAnimation>(false))
        {
            if (&a->GetGameObject() == &GetGameObject())
            {
                animations.emplace_back(a);
            }
        }
    }
}

void TweenTrigger::GetAnimations()
{
    if (getCompsAlways)
    {
        Collect();
    }
}

void TweenTrigger::PlayAll()
{
    GetAnimations();
    for (const auto& ref : animations)
    {
        if (auto* a = ref.Get())
        {
            a->Restart();
        }
    }
}

void TweenTrigger::DoTrigger()
{
    EffectTrigger::DoTrigger();
    PlayAll();
}

void TweenTrigger::OnDisable()
{
    // Rewinds the list as last collected; with getCompsAlways that is the one from the latest
    // trigger, empty before the first.
    if (rewindOnDisable)
    {
        for (const auto& ref : animations)
        {
            if (auto* a = ref.Get())
            {
                a->Rewind();
            }
        }
    }
}

// ParticleTrigger.

void ParticleTrigger::GetComps()
{
    EffectTrigger::GetComps();
    m_particleSys = GetGameObject().GetComponentInChildren<dm::engine::render::ParticleSystem>(false);
}

void ParticleTrigger::DoTrigger()
{
    EffectTrigger::DoTrigger();
    PlayParticle();
}

void ParticleTrigger::PlayParticle()
{
    auto* system = m_particleSys.Get();
    if (system == nullptr)
    {
        return;
    }
    // Back to the start with its children, then playing.
    for (auto* part :
         system->GetGameObject().GetComponentsInChildren<dm::engine::render::IParticleSimulation>(true))
    {
        part->Simulate(0.0f, true);
    }
}

// Registration.

namespace
{

// Adds the fields the kinds share and returns the builder, so each kind can chain its own. The
// remembered event name and flag stay out, being runtime state.
template <class T>
dm::engine::scene::ComponentRegistry::TypeBuilder<T> WithTriggerFields(
    dm::engine::scene::ComponentRegistry::TypeBuilder<T> builder)
{
    builder.Field("onEnableTrigger", &T::onEnableTrigger)
        .Field("getCompsAlways", &T::getCompsAlways)
        .Field("eventName", &T::eventName)
        .Field("eventDelayTrigger", &T::eventDelayTrigger)
        .Field("waitForFrames", &T::waitForFrames)
        .Field("waitForSeconds", &T::waitForSeconds)
        .Field("intervalTrigger", &T::intervalTrigger);
    return builder;
}

}  // namespace

void RegisterTriggerComponents(dm::engine::scene::ComponentRegistry& registry)
{
    WithTriggerFields(registry.Register<AnimatorTrigger>("AnimatorTrigger"))
        .Field("noneTriggerName", &AnimatorTrigger::noneTriggerName)
        .Field("animatorTriggerName", &AnimatorTrigger::animatorTriggerName);
    WithTriggerFields(registry.Register<TweenTrigger>("TweenTrigger"))
        .Field("includeChilidre", &TweenTrigger::includeChilidre)
        .Field("rewindOnDisable", &TweenTrigger::rewindOnDisable);
    WithTriggerFields(registry.Register<ParticleTrigger>("ParticleTrigger"));
    // The field elapsed is not registered, so a tween keeps its idle default until something
    // restarts it.
    registry.Register<TweenAnimation>("TweenAnimation")
        .Field("from", &TweenAnimation::from)
        .Field("to", &TweenAnimation::to)
        .Field("alphaFrom", &TweenAnimation::alphaFrom)
        .Field("alphaTo", &TweenAnimation::alphaTo)
        .Field("duration", &TweenAnimation::duration)
        .Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale)
        .Field("alpha", &TweenAnimation::alpha);
}

}  // namespace Framework
