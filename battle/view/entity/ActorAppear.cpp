#include "battle/view/entity/ActorAppear.h"

#include "engine/render/Renderers.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleExtension.h"
#include "battle/view/core/ViewServices.h"

#include <algorithm>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::scene::GameObject;
using dm::engine::scene::Transform;
using dm::engine::scene::Vector3;
using Handler = EventMgr::Handler;

namespace
{

constexpr std::string_view kFrozenBlock = "ActorFrozenBlock";
constexpr std::string_view kFrozenPFX = "ActorFrozenPFX";
constexpr std::string_view kOnFirePFX = "Effect_Boss_HuoYanLingZhu_buff";
// How long the shatter particles play before they go back to their pool.
constexpr float kShatterSeconds = 1.0f;

}  // namespace

// ActorAppear.

ActorAppear::ActorAppear(GameObject& object) : AppearModel<ModelBase>(object)
{
    shadow = Part("Shadow");
    actorPFX = Part("ActorPFX");
    if (GameObject* clock = Part("SlimeTime"))
    {
        slimeTime = &clock->GetOrAddComponent<PlayerTimerUIClock>();
    }
}

Actor* ActorAppear::mActor() const
{
    return m_entity != nullptr ? m_entity->AsActor() : nullptr;
}

void ActorAppear::Initialize()
{
    Appearance::Initialize();
    SlimeTimeSetVisble(false);
}

void ActorAppear::AddOwnerEvent()
{
    Appearance::AddOwnerEvent();
    if (m_entity == nullptr)
    {
        return;
    }
    Entity& e = *m_entity;
    e.Register(BattleConst::ACTOR_BUFF_RAGE_START,
               Handler::Bind<&ActorAppear::HandlerRageBuffStartEvent>(this));
    e.Register(BattleConst::ACTOR_BUFF_RAGE_END, Handler::Bind<&ActorAppear::HandlerRageBuffEndEvent>(this));
    e.Register(BattleConst::ACTOR_BUFF_SLIME_START,
               Handler::Bind<&ActorAppear::HandlerSlimeBuffStartEvent>(this));
    e.Register(BattleConst::ACTOR_BUFF_SLIME_UPDATE,
               Handler::Bind<&ActorAppear::HandlerSlimeBuffUpdateEvent>(this));
    e.Register(BattleConst::ACTOR_BUFF_SLIME_END,
               Handler::Bind<&ActorAppear::HandlerSlimeBuffEndEvent>(this));
    e.Register(BattleConst::ACTOR_BUFF_ENWIND_START,
               Handler::Bind<&ActorAppear::HandlerEnwindBuffStartEvent>(this));
    e.Register(BattleConst::ACTOR_BUFF_ENWIND_END,
               Handler::Bind<&ActorAppear::HandlerEnwindBuffEndEvent>(this));
    e.Register(BattleConst::ACTOR_BUFF_FREEZE_START,
               Handler::Bind<&ActorAppear::HandlerFreezeBuffStartEvent>(this));
    e.Register(BattleConst::ACTOR_BUFF_FREEZE_TRY_BREAK,
               Handler::Bind<&ActorAppear::HandlerFreezeBuffTryBreakEvent>(this));
    e.Register(BattleConst::ACTOR_BUFF_FREEZE_END,
               Handler::Bind<&ActorAppear::HandlerFreezeBuffEndEvent>(this));
    e.Register(BattleConst::ACTOR_BUFF_INVLUNERABLE_BLINK,
               Handler::Bind<&ActorAppear::HandlerInvlunerableBlinkEvent>(this));
    e.Register(BattleConst::ACTOR_BUFF_FIRE_START,
               Handler::Bind<&ActorAppear::HandlerFireBuffStartEvent>(this));
    e.Register(BattleConst::ACTOR_BUFF_FIRE_END, Handler::Bind<&ActorAppear::HandlerFireBuffEndEvent>(this));
    e.Register(BattleConst::ACTOR_DISABLE_ACTOR, Handler::Bind<&ActorAppear::HandlerDisableActorEvent>(this));
    e.Register(BattleConst::ACTOR_SET_VISBLE, Handler::Bind<&ActorAppear::HandlerActorSetViableEvent>(this));
}

void ActorAppear::RemoveOwnerEvent()
{
    Appearance::RemoveOwnerEvent();
    if (m_entity == nullptr)
    {
        return;
    }
    Entity& e = *m_entity;
    e.UnRegister(BattleConst::ACTOR_BUFF_RAGE_START,
                 Handler::Bind<&ActorAppear::HandlerRageBuffStartEvent>(this));
    e.UnRegister(BattleConst::ACTOR_BUFF_RAGE_END,
                 Handler::Bind<&ActorAppear::HandlerRageBuffEndEvent>(this));
    e.UnRegister(BattleConst::ACTOR_BUFF_SLIME_START,
                 Handler::Bind<&ActorAppear::HandlerSlimeBuffStartEvent>(this));
    e.UnRegister(BattleConst::ACTOR_BUFF_SLIME_UPDATE,
                 Handler::Bind<&ActorAppear::HandlerSlimeBuffUpdateEvent>(this));
    e.UnRegister(BattleConst::ACTOR_BUFF_SLIME_END,
                 Handler::Bind<&ActorAppear::HandlerSlimeBuffEndEvent>(this));
    e.UnRegister(BattleConst::ACTOR_BUFF_ENWIND_START,
                 Handler::Bind<&ActorAppear::HandlerEnwindBuffStartEvent>(this));
    e.UnRegister(BattleConst::ACTOR_BUFF_ENWIND_END,
                 Handler::Bind<&ActorAppear::HandlerEnwindBuffEndEvent>(this));
    e.UnRegister(BattleConst::ACTOR_BUFF_FREEZE_START,
                 Handler::Bind<&ActorAppear::HandlerFreezeBuffStartEvent>(this));
    e.UnRegister(BattleConst::ACTOR_BUFF_FREEZE_TRY_BREAK,
                 Handler::Bind<&ActorAppear::HandlerFreezeBuffTryBreakEvent>(this));
    e.UnRegister(BattleConst::ACTOR_BUFF_FREEZE_END,
                 Handler::Bind<&ActorAppear::HandlerFreezeBuffEndEvent>(this));
    e.UnRegister(BattleConst::ACTOR_BUFF_INVLUNERABLE_BLINK,
                 Handler::Bind<&ActorAppear::HandlerInvlunerableBlinkEvent>(this));
    e.UnRegister(BattleConst::ACTOR_BUFF_FIRE_START,
                 Handler::Bind<&ActorAppear::HandlerFireBuffStartEvent>(this));
    e.UnRegister(BattleConst::ACTOR_BUFF_FIRE_END,
                 Handler::Bind<&ActorAppear::HandlerFireBuffEndEvent>(this));
    e.UnRegister(BattleConst::ACTOR_DISABLE_ACTOR,
                 Handler::Bind<&ActorAppear::HandlerDisableActorEvent>(this));
    e.UnRegister(BattleConst::ACTOR_SET_VISBLE,
                 Handler::Bind<&ActorAppear::HandlerActorSetViableEvent>(this));
}

void ActorAppear::OnReset()
{
    Appearance::OnReset();
    blinkDuration = Fixed::Zero();
    if (PlayerTimerUIClock* clock = Live() ? slimeTime.Get() : nullptr)
    {
        clock->Init();
        clock->SetVisible(false);
    }
    if (Transform* view = mTransform(); view != nullptr && m_entity != nullptr)
    {
        const auto p = m_entity->position();
        view->SetPosition({p.x, p.y, p.z});
    }
    if (ModelBase* m = Model())
    {
        m->Reset();
    }
}

void ActorAppear::OnUpdate(Fixed dt)
{
    Appearance::OnUpdate(dt);
    if (!(blinkDuration > Fixed::Zero()))
    {
        return;
    }
    blinkDuration = Max(Fixed::Zero(), blinkDuration - dt);
    blink_period_timer = isBlinlForward ? blink_period_timer + dt : blink_period_timer - dt;
    if (blink_period_timer > blink_period || blink_period_timer <= Fixed::Zero())
    {
        isBlinlForward = !isBlinlForward;
    }
    const Fixed share = blink_period > Fixed::Zero() ? blink_period_timer / blink_period : Fixed::One();
    Blink(std::clamp(share.ToFloat(), 0.0f, 1.0f));
    if (blinkDuration <= Fixed::Zero())
    {
        StopBlink();
    }
}

Transform* ActorAppear::GetJoint(JointDefine joint)
{
    if (ModelBase* m = Model())
    {
        return m->GetJointPoint(joint);
    }
    return Appearance::GetJoint(joint);
}

void ActorAppear::ResetAnimTrigger(std::string_view name)
{
    if (ModelBase* m = Model())
    {
        m->ResetTrigger(name);
    }
}

void ActorAppear::SetAnimTrigger(std::string_view name)
{
    if (ModelBase* m = Model())
    {
        m->SetTrigger(name);
    }
}

void ActorAppear::SetAnimFloat(std::string_view name, float value)
{
    if (ModelBase* m = Model())
    {
        m->SetFloat(name, value);
    }
}

void ActorAppear::SetAnimBool(std::string_view name, bool value)
{
    if (ModelBase* m = Model())
    {
        m->SetBool(name, value);
    }
}

void ActorAppear::SetAnimInteger(std::string_view name, int value)
{
    if (ModelBase* m = Model())
    {
        m->SetInteger(name, value);
    }
}

void ActorAppear::PauseAnim(bool pause)
{
    if (ModelBase* m = Model())
    {
        m->PasueAnim(pause);
    }
}

void ActorAppear::SetVisible(bool value)
{
    if (ModelBase* m = Model())
    {
        m->IsVisible(value);
    }
}

void ActorAppear::Blink(float value)
{
    if (ModelBase* m = Model())
    {
        m->Blink(value);
    }
}

float ActorAppear::GetAnimClipLengthByName(std::string_view name) const
{
    const ModelBase* m = Model();
    return m != nullptr ? m->GetAnimClipLengthByName(name) : 0.0f;
}

bool ActorAppear::HasAnimParam(const dm::engine::render::Animator* animator, std::string_view name) const
{
    if (animator == nullptr || animator->parameters().empty())
    {
        return false;
    }
    const auto& ps = animator->parameters();
    return std::any_of(ps.begin(), ps.end(), [name](const auto& p) { return p.name == name; });
}

void ActorAppear::CompleteModelTweens()
{
    ViewServices* views = Services();
    GameObject* modelObject = Model() != nullptr ? modelTransf.Get() : nullptr;
    if (views != nullptr && modelObject != nullptr)
    {
        views->Tweens().CompleteAll(&modelObject->GetTransform());
    }
}

void ActorAppear::DisableActor()
{
    CompleteModelTweens();
    if (ModelBase* m = Model())
    {
        m->Reset();
    }
}

void ActorAppear::Dispose()
{
    CompleteModelTweens();
    AppearModel<ModelBase>::Dispose();
}

void ActorAppear::BeHit(dm::engine::fixmath::FloatVector2 direction)
{
    Shake({direction.x, direction.y, 0.0f});
    StartBlink(Fixed::FromFloat(0.3f), Fixed::One());
}

void ActorAppear::Shake(Vector3 direction)
{
    CompleteModelTweens();
    ViewServices* views = Services();
    GameObject* modelObject = Model() != nullptr ? modelTransf.Get() : nullptr;
    if (views == nullptr || modelObject == nullptr)
    {
        return;
    }
    dm::engine::scene::Ref<GameObject> ref = modelObject;
    Transform* key = &modelObject->GetTransform();
    const auto get = [ref] { return ref ? ref->GetTransform().LocalPosition() : Vector3{}; };
    const auto setXY = [ref](Vector3 v)
    {
        if (GameObject* go = ref.Get())
        {
            const Vector3 p = go->GetTransform().LocalPosition();
            go->GetTransform().SetLocalPosition({v.x, v.y, p.z});
        }
    };
    if (direction.x * direction.x + direction.y * direction.y < 1e-10f)
    {
        views->Tweens().ShakePosition(get, setXY,
                                      {.target = key,
                                       .duration = 0.1f,
                                       .strength = shake,
                                       .vibrato = 2,
                                       .randomness = 90.0f,
                                       .snapping = false,
                                       .fadeOut = true});
        return;
    }
    const Vector3 local = modelObject->GetTransform().Parent() != nullptr
                              ? modelObject->GetTransform().Parent()->InverseTransformDirection(direction)
                              : direction;
    auto& tweens = views->Tweens();
    const auto getX = [ref] { return ref ? ref->GetTransform().LocalPosition().x : 0.0f; };
    const auto setX = [ref](float x)
    {
        if (GameObject* go = ref.Get())
        {
            const Vector3 p = go->GetTransform().LocalPosition();
            go->GetTransform().SetLocalPosition({x, p.y, p.z});
        }
    };
    const auto getY = [ref] { return ref ? ref->GetTransform().LocalPosition().y : 0.0f; };
    const auto setY = [ref](float y)
    {
        if (GameObject* go = ref.Get())
        {
            const Vector3 p = go->GetTransform().LocalPosition();
            go->GetTransform().SetLocalPosition({p.x, y, p.z});
        }
    };
    dm::engine::loop::TweenManager* manager = &tweens;
    tweens.To(getX, setX, local.x * 0.35f,
              {.target = key,
               .duration = 0.05f,
               .ease = dm::engine::loop::Ease::OutQuad,
               .onComplete = [manager, key, getX, setX, getY, setY]
               {
                   manager->To(getX, setX, 0.0f, {.target = key, .duration = 0.05f});
                   manager->To(getY, setY, 0.0f, {.target = key, .duration = 0.05f});
               }});
    tweens.To(getY, setY, local.y * 0.35f, {.target = key, .duration = 0.05f});
}

void ActorAppear::StartBlink(Fixed duration, Fixed frequency)
{
    blinkDuration = duration;
    blink_period = frequency > Fixed::Zero() ? duration / frequency * Fixed::FromFloat(0.5f) : Fixed::Zero();
    blink_period_timer = Fixed::Zero();
    isBlinlForward = true;
    Blink(0.0f);
}

void ActorAppear::StopBlink()
{
    blinkDuration = Fixed::Zero();
    blink_period_timer = Fixed::Zero();
    blink_period = Fixed::Zero();
    Blink(0.0f);
}

void ActorAppear::SetStealth(bool value)
{
    ModelBase* m = Model();
    Actor* actor = mActor();
    if (actor == nullptr || BattleExtension::AreOpponents(*actor))
    {
        if (m != nullptr)
        {
            m->IsVisible(!value);
        }
        return;
    }
    if (actor->IsGhost() && !value)
    {
        return;
    }
    if (m != nullptr)
    {
        m->IsSemiTransparent(value);
    }
    if (value)
    {
        StopBlink();
    }
}

void ActorAppear::SetGhost(bool value)
{
    Actor* actor = mActor();
    if (actor == nullptr)
    {
        return;
    }
    if (actor->IsStealth() && !value)
    {
        return;
    }
    if (ModelBase* m = Model())
    {
        m->IsSemiTransparent(value);
    }
    if (value)
    {
        StopBlink();
    }
}

std::uint64_t ActorAppear::PlayEffect(std::string_view effect, Transform* at, bool follow)
{
    ViewServices* views = Services();
    if (views == nullptr)
    {
        return 0;
    }
    const Vector3 p = at != nullptr ? at->Position() : Vector3{};
    return views->PlayEffect(effect, p, follow ? at : nullptr);
}

void ActorAppear::StopEffect(std::uint64_t& effect)
{
    if (ViewServices* views = Services())
    {
        views->StopEffect(effect);
    }
    effect = 0;
}

void ActorAppear::HandlerRageBuffStartEvent(EEventData*)
{
    StopEffect(_rage_buff_pfx);
    GameObject* anchor = Live() ? actorPFX.Get() : nullptr;
    Transform* at = anchor != nullptr ? &anchor->GetTransform() : mTransform();
    _rage_buff_pfx = PlayEffect("PlayerRage", at, true);
}

void ActorAppear::HandlerRageBuffEndEvent(EEventData*)
{
    StopEffect(_rage_buff_pfx);
}

void ActorAppear::HandlerSlimeBuffStartEvent(EEventData*)
{
    SlimeTimeSetVisble(true);
    SlimeTimeSetFillAmount(1.0f);
}

void ActorAppear::SlimeTimeSetVisble(bool visible)
{
    if (PlayerTimerUIClock* clock = Live() ? slimeTime.Get() : nullptr)
    {
        clock->SetVisible(visible);
    }
}

void ActorAppear::SlimeTimeSetFillAmount(float fill)
{
    if (PlayerTimerUIClock* clock = Live() ? slimeTime.Get() : nullptr)
    {
        clock->SetFillAmount(fill);
    }
}

void ActorAppear::HandlerSlimeBuffUpdateEvent(EEventData* data)
{
    PlayerTimerUIClock* clock = Live() ? slimeTime.Get() : nullptr;
    if (clock == nullptr || data == nullptr || data->fpdatas.size() < 2)
    {
        return;
    }
    const float remaining = data->fpdatas[0].ToFloat();
    const float k = std::clamp(data->fpdatas[1].ToFloat() * 30.0f, 0.0f, 1.0f);
    const float fill = clock->fillAmount + (remaining - clock->fillAmount) * k;
    clock->SetFillAmount(fill);
}

void ActorAppear::HandlerSlimeBuffEndEvent(EEventData*)
{
    SlimeTimeSetVisble(false);
}

void ActorAppear::HandlerEnwindBuffStartEvent(EEventData*)
{
    StopEffect(_enwind_buff_pfx);
    _enwind_buff_pfx = PlayEffect("Effect_Skill_zhizhuwang", mTransform(), true);
}

void ActorAppear::HandlerEnwindBuffTryBreakEvent(EEventData*)
{
    StopEffect(_enwind_buff_pfx);
}

void ActorAppear::HandlerEnwindBuffEndEvent(EEventData*)
{
    StopEffect(_enwind_buff_pfx);
}

void ActorAppear::HandlerFreezeBuffStartEvent(EEventData*)
{
    ViewServices* views = Services();
    Transform* view = mTransform();
    if (views != nullptr && view != nullptr && !frozenBlock_)
    {
        frozenBlock_ = views->Spawn(kFrozenBlock, view, {0.0f, -0.2f, -0.5f * view->LocalScale().z});
        if (GameObject* block = frozenBlock_.Get())
        {
            frozenBlockAnimator_ = block->GetComponentInChildren<dm::engine::render::Animator>(true);
            if (dm::engine::render::Animator* animator = frozenBlockAnimator_.Get())
            {
                animator->SetTrigger("Init");
                animator->SetBool("IsOn", true);
            }
        }
    }
    SetAnimFloat("MoveSpeed", 0.0f);
    SetAnimBool("IsFrozen", true);
}

void ActorAppear::HandlerFreezeBuffTryBreakEvent(EEventData*)
{
    if (dm::engine::render::Animator* block = Live() ? frozenBlockAnimator_.Get() : nullptr)
    {
        block->SetTrigger("Jiggle");
    }
    SetAnimTrigger("ChipOut");
}

void ActorAppear::HandlerFreezeBuffEndEvent(EEventData*)
{
    ViewServices* views = Services();
    if (views == nullptr)
    {
        return;
    }
    if (GameObject* old = frozenParticles_.Get())
    {
        views->Recycle(old);
    }
    frozenParticles_ = {};
    Transform* view = mTransform();
    Transform* hud = GetJoint(JointDefine::Hud);
    const float z = view != nullptr ? -0.5f * view->LocalScale().z : 0.0f;
    if (GameObject* shatter = views->Spawn(kFrozenPFX, hud, {0.0f, 0.0f, z}))
    {
        // Handed to the recycle-when-finished: it plays out, then goes back to its pool.
        dm::engine::scene::Ref<GameObject> ref = shatter;
        views->Tweens().DelayedCall(kShatterSeconds,
                                    [views, ref]
                                    {
                                        if (GameObject* go = ref.Get(); go != nullptr && go->ActiveSelf())
                                        {
                                            views->Recycle(go);
                                        }
                                    });
    }
    if (dm::engine::render::Animator* animator = frozenBlockAnimator_.Get())
    {
        animator->SetBool("IsOn", false);
    }
    if (GameObject* block = frozenBlock_.Get())
    {
        views->Recycle(block);
    }
    frozenBlock_ = {};
    frozenBlockAnimator_ = {};
    SetAnimBool("IsFrozen", false);
}

void ActorAppear::HandlerInvlunerableBlinkEvent(EEventData* data)
{
    if (ModelBase* m = Model(); m != nullptr && data != nullptr)
    {
        m->IsVisible(data->booldata);
    }
}

void ActorAppear::HandlerFireBuffStartEvent(EEventData*)
{
    ViewServices* views = Services();
    if (views == nullptr)
    {
        return;
    }
    if (GameObject* old = onFirePFX_.Get())
    {
        views->Recycle(old);
    }
    onFirePFX_ = views->Spawn(kOnFirePFX, GetJoint(JointDefine::Hud), {0.0f, 0.5f, 0.0f});
    if (GameObject* fire = onFirePFX_.Get())
    {
        fire->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

void ActorAppear::HandlerFireBuffEndEvent(EEventData*)
{
    ViewServices* views = Services();
    if (views == nullptr)
    {
        return;
    }
    if (Actor* actor = mActor(); actor != nullptr && actor->isAlive())
    {
        PlayEffect("SteamBurst", mTransform(), true);
    }
    if (GameObject* fire = onFirePFX_.Get())
    {
        views->Recycle(fire);
    }
    onFirePFX_ = {};
}

void ActorAppear::HandlerDisableActorEvent(EEventData*)
{
    DisableActor();
}

void ActorAppear::HandlerActorSetViableEvent(EEventData* data)
{
    if (data != nullptr)
    {
        SetVisible(data->booldata);
    }
}

}  // namespace GamePlay
