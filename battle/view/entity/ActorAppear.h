#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/render/Animator.h"
#include "engine/scene/Vector3.h"

#include "battle/entity/EEventData.h"
#include "battle/view/entity/Appearance.h"
#include "battle/view/entity/PlayerTimerUIClock.h"
#include "battle/view/model/ModelBase.h"

#include <cstdint>
#include <string_view>

namespace GamePlay
{

class Actor;

/// The view of every fighter (heroes, their clones, monsters): animator, visibility and joints through
/// the model; the buffs' per-actor events (rage, slime, web, ice, invulnerability blink, fire); the hit
/// shake and flash; stealth and ghost.
class ActorAppear : public AppearModel<ModelBase>
{
public:
    explicit ActorAppear(dm::engine::scene::GameObject& object);

    dm::engine::scene::Ref<dm::engine::scene::GameObject> shadow;
    dm::engine::scene::Ref<PlayerTimerUIClock> slimeTime;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> actorPFX;
    dm::engine::fixmath::Fixed blinkDuration;
    bool isBlinlForward = true;
    dm::engine::fixmath::Fixed blink_period_timer;
    dm::engine::fixmath::Fixed blink_period;
    dm::engine::scene::Vector3 shake{0.15f, 0.35f, 0.0f};
    std::uint64_t _rage_buff_pfx = 0;
    std::uint64_t _enwind_buff_pfx = 0;

    /// The bound entity as an actor, or none.
    Actor* mActor() const;

    bool IsBlink() const { return blinkDuration > dm::engine::fixmath::Fixed::Zero(); }
    /// Either value stops the blink.
    void IsBlink(bool) { StopBlink(); }

    void Initialize() override;
    void AddOwnerEvent() override;
    void RemoveOwnerEvent() override;
    void OnReset() override;
    void OnUpdate(dm::engine::fixmath::Fixed dt) override;
    dm::engine::scene::Transform* GetJoint(JointDefine joint) override;
    void ResetAnimTrigger(std::string_view name) override;
    void SetAnimTrigger(std::string_view name) override;
    void SetAnimFloat(std::string_view name, float value) override;
    void SetAnimBool(std::string_view name, bool value) override;
    void SetAnimInteger(std::string_view name, int value) override;
    void PauseAnim(bool pause) override;
    void Dispose() override;

    virtual void SetVisible(bool value);
    void SetStealth(bool value) override;
    void SetGhost(bool value) override;
    virtual void OnPlayerDead() {}
    /// The shake along the (unit or zero) direction, then a 0.3 s flash.
    void BeHit(dm::engine::fixmath::FloatVector2 direction) override;
    virtual void Shake(dm::engine::scene::Vector3 direction);
    virtual void StartBlink(dm::engine::fixmath::Fixed duration, dm::engine::fixmath::Fixed frequency);
    virtual void Blink(float value);
    virtual void StopBlink();
    virtual void HandlerRageBuffStartEvent(EEventData* data);
    virtual void HandlerRageBuffEndEvent(EEventData* data);
    virtual void HandlerSlimeBuffStartEvent(EEventData* data);
    virtual void SlimeTimeSetVisble(bool visible);
    virtual void SlimeTimeSetFillAmount(float fill);
    virtual void HandlerSlimeBuffUpdateEvent(EEventData* data);
    virtual void HandlerSlimeBuffEndEvent(EEventData* data);
    virtual void HandlerEnwindBuffStartEvent(EEventData* data);
    /// Not subscribed: the web stays while the actor struggles.
    virtual void HandlerEnwindBuffTryBreakEvent(EEventData* data);
    virtual void HandlerEnwindBuffEndEvent(EEventData* data);
    virtual void HandlerFreezeBuffStartEvent(EEventData* data);
    virtual void HandlerFreezeBuffTryBreakEvent(EEventData* data);
    virtual void HandlerFreezeBuffEndEvent(EEventData* data);
    virtual bool HasAnimParam(const dm::engine::render::Animator* animator, std::string_view name) const;
    virtual float GetAnimClipLengthByName(std::string_view name) const;
    virtual void DisableActor();
    void HandlerActorSetViableEvent(EEventData* data);
    void HandlerDisableActorEvent(EEventData* data);
    void HandlerInvlunerableBlinkEvent(EEventData* data);
    void HandlerFireBuffStartEvent(EEventData* data);
    void HandlerFireBuffEndEvent(EEventData* data);

    dm::engine::scene::GameObject* frozenBlock() const { return frozenBlock_.Get(); }
    dm::engine::render::Animator* frozenBlockAnimator() const { return frozenBlockAnimator_.Get(); }
    dm::engine::scene::GameObject* frozenParticles() const { return frozenParticles_.Get(); }
    dm::engine::scene::GameObject* onFirePFX() const { return onFirePFX_.Get(); }

protected:
    /// Every tween of the model's transform jumps to its end.
    void CompleteModelTweens();
    /// Plays a named effect at the transform (following it when `follow`); its id.
    std::uint64_t PlayEffect(std::string_view effect, dm::engine::scene::Transform* at, bool follow);
    void StopEffect(std::uint64_t& effect);

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> frozenBlock_;
    dm::engine::scene::Ref<dm::engine::render::Animator> frozenBlockAnimator_;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> frozenParticles_;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> onFirePFX_;
};

}  // namespace GamePlay
