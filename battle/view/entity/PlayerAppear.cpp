/*
 * Draws a hero: model, shadow, foot ring, shield, trails, aim indicators and the effects of
 * spawning, falling and dying. The constructor collects the template's parts, Initialize adds the
 * dust trail, and Setup loads the character and its melee trail from the config. From then on
 * OnUpdate lets the base move the view first and hangs everything else on that fresh position. Aim
 * events arrive through the entity's event registry and build their indicators on first use.
 * Dispose cancels delayed calls before the model and the view object are given back.
 */
#include "battle/view/entity/PlayerAppear.h"

#include "engine/physics/FixedPhysics.h"

#include "battle/combat/powerups/CastUltimates.h"
#include "battle/combat/powerups/Ultimate.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/EEventData.h"
#include "battle/entity/PlayerProperty.h"
#include "battle/level/LevelManager.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerActionType.h"
#include "battle/player/PlayerWorld.h"
#include "battle/view/camera/Camera3D.h"
#include "battle/view/color/ColorManager.h"
#include "battle/view/core/BattleReads.h"
#include "battle/view/core/ViewServices.h"
#include "battle/world/GameWorld.h"
#include "battle/world/TimeKeeper.h"

#include "generated/tables/CoreRecords.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::scene::GameObject;
using dm::engine::scene::Quaternion;
using dm::engine::scene::Transform;
using dm::engine::scene::Vector3;
using Handler = EventMgr::Handler;

namespace
{

// The logic step the base move speed is measured over.
constexpr double kFixedTime = 0.06666667;

// The name the melee trail's copy carries under the view object, whatever its template.
constexpr std::string_view kMeleeTrailName = "MeleeTrail";
// Where the melee trail is simulated to when a hit lands early in the swing.
constexpr float kMeleeTrailHitAge = 0.125f;

// Rounds to three decimals, halves to even.
double RoundTo3(double v)
{
    return std::nearbyint(v * 1000.0) / 1000.0;
}

}  // namespace

// Looks up each part by name under the view object; a part the template lacks stays an empty
// reference, which the later methods test for. The base has to be constructed first, because
// Part() answers nothing until the services token is held.
PlayerAppear::PlayerAppear(GameObject& object) : ActorAppear(object)
{
    if (GameObject* ring = Part("Foot"))
    {
        foot = ring->GetComponent<dm::engine::render::SpriteRenderer>();
    }
    shield = Part("Shield");
    if (GameObject* s = shield.Get())
    {
        shieldAnimator = s->GetComponent<dm::engine::render::Animator>();
        s->SetActive(false);
    }
    if (GameObject* arrow = Part("OutOfBoundsArrow"))
    {
        // A pooled view object may already carry this component from an earlier use, so it is
        // reused rather than added twice.
        auto& pointer = arrow->GetOrAddComponent<OutOfBoundsArrow>();
        if (pointer.sprite.Get() == nullptr)
        {
            pointer.sprite = arrow->GetComponentInChildren<dm::engine::render::SpriteRenderer>(true);
        }
        outOfBoundsArrow = &pointer;
        arrow->SetActive(false);
    }
    if (GameObject* skull = Part("SkullPFX"))
    {
        skullPFX = skull->GetComponent<dm::engine::render::ParticleSystem>();
    }
    // A pooled view object keeps the trail made for an earlier hero.
    for (Transform* child : object.GetTransform().Children())
    {
        if (child->GetGameObject().Name() == kMeleeTrailName)
        {
            // With this reference filled, MakeMeleeTrail skips its spawn and only reads the
            // defaults and emitters again.
            meleeTrailRight =
                child->GetGameObject().GetComponentInChildren<dm::engine::render::ParticleSystem>(true);
        }
    }
    if (GameObject* clock = Part("ReviveTime"))
    {
        reviveTime = &clock->GetOrAddComponent<PlayerTimerUIClock>();
        clock->SetActive(false);
    }
    moveFasterPFX = Part("MoveFasterPFX");
    discDropPFX = Part("DiscDropPFX");
    localMarker = Part("LocalMarker");
    for (GameObject* part : {moveFasterPFX.Get(), discDropPFX.Get(), localMarker.Get()})
    {
        if (part != nullptr)
        {
            part->SetActive(false);
        }
    }
}

Player* PlayerAppear::m_player() const
{
    return dynamic_cast<Player*>(m_entity);
}

Character* PlayerAppear::character() const
{
    return dynamic_cast<Character*>(Model());
}

dm::engine::render::ParticleSystem::MainModule* PlayerAppear::dustTrailMain() const
{
    dm::engine::render::ParticleSystem* dust = Live() ? dustTrail.Get() : nullptr;
    return dust != nullptr ? &dust->main : nullptr;
}

void PlayerAppear::Initialize()
{
    ActorAppear::Initialize();
    MakeDustTrail();
    if (GameObject* marker = Live() ? localMarker.Get() : nullptr)
    {
        // Set again at the end of Setup, because at this point the hero may not yet be known as
        // the local one.
        marker->SetActive(m_entity != nullptr && BattleExtension::IsMe(m_entity->AsActor()));
    }
}

void PlayerAppear::LoadModel(std::string_view path, bool getFullPath)
{
    AppearModel<ModelBase>::LoadModel(path, getFullPath);
    if (Character* c = character())
    {
        // The owner and the shadow are handed over before InitCharacter, so they are already in
        // place while it runs.
        c->m_player = m_player();
        c->playerShadow = Live() ? shadow : dm::engine::scene::Ref<GameObject>{};
        c->InitCharacter(CharacterMode::Gameplay);
        c->IsVisible(true);
    }
    else if (ModelBase* m = Model())
    {
        m->InitModel();
        m->IsVisible(true);
    }
}

// Order matters here: the disc equipment needs the loaded character, and the snap has to follow
// the load, which puts the model at local zero and so drops its height. A null config leaves the
// view as it was.
void PlayerAppear::Setup(const CharacterCfg* cfg)
{
    if (cfg == nullptr)
    {
        return;
    }
    LoadModel(cfg->Resource, true);
    if (Character* c = character())
    {
        c->MeleeEquipment(cfg->defaultDiscID);
    }
    MakeMeleeTrail(cfg->meleeResource);
    ForceTransform();
    Player* hero = m_player();
    const PlayerProperty* p = hero != nullptr ? hero->mproperty() : nullptr;
    const double base = p != nullptr ? p->InitialMoveSpeed.ToDouble() : 0.0;
    // The threshold MoveSpeed compares against before showing the move-faster effect: the starting
    // speed's ratio, rounded, plus a margin of 0.1. A quotient of 1.0004 rounds to 1.0 and gives
    // 1.1. Without a property record the base is 0 and the threshold is 0.1.
    initmovespeedratio =
        static_cast<float>(RoundTo3(base * kFixedTime / static_cast<double>(movepspeedfactor)) + 0.1);
    ShowFoot(true);
    // The hero knows whose it is once its match entry is read.
    if (GameObject* marker = Live() ? localMarker.Get() : nullptr)
    {
        marker->SetActive(BattleExtension::IsMe(hero));
    }
}

void PlayerAppear::MakeDustTrail()
{
    ViewServices* views = Services();
    // One dust trail per view: Initialize can run again without spawning a second, until Dispose
    // clears the reference.
    if (views == nullptr || dustTrail.Get() != nullptr || mTransform() == nullptr)
    {
        return;
    }
    GameObject* dust = views->Spawn("DustTrail2", mTransform(), {0.0f, 0.0f, -0.25f}, false);
    if (dust != nullptr)
    {
        dustTrail = dust->GetComponentInChildren<dm::engine::render::ParticleSystem>(true);
    }
}

// Spawns the trail unless one is already held, then rebuilds what the other trail methods rely on:
// the default multipliers and the emitter list. With no trail the list stays empty, so stopping or
// resetting finds nothing to do.
void PlayerAppear::MakeMeleeTrail(std::string_view resource)
{
    ViewServices* views = Services();
    if (views != nullptr && meleeTrailRight.Get() == nullptr && !resource.empty() && mTransform() != nullptr)
    {
        if (GameObject* trail = views->Spawn(resource, mTransform(), {}, false))
        {
            trail->SetName(std::string(kMeleeTrailName));
            meleeTrailRight = trail->GetComponentInChildren<dm::engine::render::ParticleSystem>(true);
        }
    }
    // Both sides share one particle system, so a change made through either reference affects the
    // other.
    meleeTrailLeft = meleeTrailRight;
    meleeTrailEmitters_.clear();
    dm::engine::render::ParticleSystem* system = meleeTrailRight.Get();
    if (system == nullptr)
    {
        return;
    }
    // Read here, before any swing, so that ResetMeleeTrail has the template's own values to go
    // back to.
    meleeTrailDefaultLifetime = system->main.startLifetimeMultiplier;
    meleeTrailDefaultDelay = system->main.startDelayMultiplier;
    std::vector<ParticleEmitter*> found;
    system->GetGameObject().GetComponentsInChildren(found, true);
    for (ParticleEmitter* e : found)
    {
        meleeTrailEmitters_.emplace_back(e);
        // No swing shows until the first strike.
        e->Simulate(e->lifetime + 1.0f, false);
        e->Clear();
    }
}

void PlayerAppear::ResetMeleeTrail()
{
    dm::engine::render::ParticleSystem* system = Live() ? meleeTrailRight.Get() : nullptr;
    if (system == nullptr)
    {
        return;
    }
    // Restored before Play, so the new swing starts with the template's timing and not with what
    // an earlier swing left behind.
    system->main.startLifetimeMultiplier = meleeTrailDefaultLifetime;
    system->main.startDelayMultiplier = meleeTrailDefaultDelay;
    system->GetGameObject().SetActive(true);
    for (auto& e : meleeTrailEmitters_)
    {
        if (ParticleEmitter* emitter = e.Get())
        {
            emitter->Play();
        }
    }
}

void PlayerAppear::StopMeleeTrail()
{
    if (!Live())
    {
        return;
    }
    for (auto& e : meleeTrailEmitters_)
    {
        if (ParticleEmitter* emitter = e.Get())
        {
            // Emission ends without a Clear, unlike in MakeMeleeTrail, where nothing of the swing
            // may show.
            emitter->StopEmitting();
        }
    }
}

void PlayerAppear::FastForwardMeleeTrail()
{
    dm::engine::render::ParticleSystem* system = Live() ? meleeTrailRight.Get() : nullptr;
    auto* root = system != nullptr ? system->GetGameObject().GetComponent<ParticleEmitter>() : nullptr;
    if (root == nullptr || !system->GetGameObject().ActiveInHierarchy() || !root->IsPlaying() ||
        root->Age() >= kMeleeTrailHitAge)
    {
        return;
    }
    for (auto& e : meleeTrailEmitters_)
    {
        if (ParticleEmitter* emitter = e.Get())
        {
            emitter->Simulate(kMeleeTrailHitAge, true);
        }
    }
}

void PlayerAppear::SetMeleeDiscs(int count)
{
    if (Character* c = character())
    {
        c->SetMeleeDiscs(count);
    }
}

void PlayerAppear::ShowFoot(bool show)
{
    dm::engine::render::SpriteRenderer* ring = Live() ? foot.Get() : nullptr;
    if (ring == nullptr)
    {
        return;
    }
    ring->GetGameObject().SetActive(show);
    ViewServices* views = Services();
    if (views != nullptr && views->colors != nullptr && m_entity != nullptr && m_entity->AsActor() != nullptr)
    {
        // The colour is refreshed when hiding as well, so the ring already has its team's colour
        // when something else switches it on, as SetVisible does.
        ring->color = views->colors->GetTeamColor(*m_entity->AsActor(), false);
    }
}

// Brings the view back to a neutral look: particles cleared, animation parameters at rest,
// character and foot ring hidden. Nothing here shows them again; Setup and IE_Appear do that.
void PlayerAppear::OnReset()
{
    ActorAppear::OnReset();
    if (GameObject* marker = Live() ? discDropPFX.Get() : nullptr)
    {
        Character* c = character();
        // The disc marker goes to the character's left hand, or to the view itself when the model
        // is no Character.
        Transform* hand = c != nullptr ? c->GetJointPoint(JointDefine::LeftHand) : mTransform();
        // Parented without keeping the world pose and then zeroed, so the marker sits exactly on
        // the joint wherever it was before.
        marker->GetTransform().SetParent(hand, false);
        marker->GetTransform().SetLocalPosition({});
        marker->SetActive(false);
    }
    if (dm::engine::render::ParticleSystem* dust = Live() ? dustTrail.Get() : nullptr)
    {
        if (auto* emitter = dust->GetGameObject().GetComponent<ParticleEmitter>())
        {
            emitter->Clear();
        }
    }
    UpdateDustTrailColor();
    if (Character* c = character())
    {
        c->Reset();
        c->SetMeleeDiscs(1);
        c->IsVisible(false);
    }
    SetAnimFloat("MoveSpeed", 0.0f);
    SetAnimBool("IsFrozen", false);
    ShowFoot(false);
    if (dm::engine::render::ParticleSystem* skull = Live() ? skullPFX.Get() : nullptr)
    {
        if (auto* emitter = skull->GetGameObject().GetComponent<ParticleEmitter>())
        {
            emitter->Clear();
        }
    }
}

void PlayerAppear::AddOwnerEvent()
{
    ActorAppear::AddOwnerEvent();
    if (m_entity != nullptr)
    {
        // Each handler is removed before it is added, so a second Initialize on the same entity
        // does not make one aim event fire twice.
        m_entity->UnRegister(PlayerActionType::OnAim, Handler::Bind<&PlayerAppear::HandlerAimEvent>(this));
        m_entity->Register(PlayerActionType::OnAim, Handler::Bind<&PlayerAppear::HandlerAimEvent>(this));
        m_entity->UnRegister(PlayerActionType::OnUltimateAim,
                             Handler::Bind<&PlayerAppear::HandlerUltimateAimEvent>(this));
        m_entity->Register(PlayerActionType::OnUltimateAim,
                           Handler::Bind<&PlayerAppear::HandlerUltimateAimEvent>(this));
    }
}

// Needs m_entity still set, which is why the base Dispose calls it before forgetting the entity.
// The aim indicators are reset as well, since after this no event arrives that could end an aim in
// progress.
void PlayerAppear::RemoveOwnerEvent()
{
    ActorAppear::RemoveOwnerEvent();
    if (m_entity != nullptr)
    {
        m_entity->UnRegister(PlayerActionType::OnAim, Handler::Bind<&PlayerAppear::HandlerAimEvent>(this));
        m_entity->UnRegister(PlayerActionType::OnUltimateAim,
                             Handler::Bind<&PlayerAppear::HandlerUltimateAimEvent>(this));
    }
    if (ThrowAimIndicator* aim = throwAim.Get())
    {
        aim->Reset();
    }
    if (UltimateAimIndicator* aim = ultimateAim.Get())
    {
        aim->Reset();
    }
}

void PlayerAppear::HandlerAimEvent(EEventData* data)
{
    // Only the local hero aims on screen; the input view sends its aim each frame, zero when it stops.
    if (data == nullptr || m_entity == nullptr || !BattleExtension::IsMe(m_entity->AsActor()))
    {
        return;
    }
    ThrowAimIndicator* aim = throwAim.Get();
    ViewServices* views = Services();
    if (aim == nullptr && views != nullptr)
    {
        // Created in the scene and not under the view, so it does not inherit the hero's rotation;
        // its position is copied here and again in OnUpdate.
        auto& made =
            views->Scene().CreateGameObject({.name = "AimAssistant"}).AddComponent<ThrowAimIndicator>();
        made.sortingOrder = -42;
        throwAim = &made;
        aim = &made;
    }
    if (aim != nullptr)
    {
        // Read again on each event, so a change of the disc's radius or scale during an aim is
        // picked up.
        aim->width = DiscWidth();
        aim->OnAim(data->vectordata.ToFloat());
        if (mTransform() != nullptr)
        {
            aim->GetTransform().SetPosition(mTransform()->Position());
        }
    }
}

float PlayerAppear::DiscWidth() const
{
    const Player* hero = m_player();
    if (hero == nullptr || hero->property == nullptr)
    {
        // Without a hero or its properties the width is worked out from radius 0.5 and scale 1, so
        // the indicator still has a size.
        return ThrowAimIndicator::DiscWidth(Fixed::Half(), Fixed::One());
    }
    return ThrowAimIndicator::DiscWidth(hero->property->discColliderRadius(),
                                        hero->property->discScaleFactor());
}

void PlayerAppear::HandlerUltimateAimEvent(EEventData* data)
{
    if (data == nullptr || m_entity == nullptr || !BattleExtension::IsMe(m_entity->AsActor()))
    {
        return;
    }
    const dm::engine::fixmath::FloatVector2 vector = data->vectordata.ToFloat();
    UltimateAimIndicator* aim = ultimateAim.Get();
    // A zero vector ends the aim. It is handled before the creation below, so a hero that never
    // aimed gets no indicator just to reset it.
    if (vector.x == 0.0f && vector.y == 0.0f)
    {
        if (aim != nullptr)
        {
            aim->Reset();
        }
        return;
    }
    Player* hero = m_player();
    ViewServices* views = Services();
    if (aim == nullptr && views != nullptr)
    {
        auto& made = views->Scene()
                         .CreateGameObject({.name = "UltimateAimAssistant"})
                         .AddComponent<UltimateAimIndicator>();
        made.sortingOrder = -42;
        made.color = {1.0f, 0.8f, 0.25f, 0.5f};
        ultimateAim = &made;
        aim = &made;
    }
    if (aim == nullptr || hero == nullptr || mTransform() == nullptr)
    {
        return;
    }
    // Shape, range and radius are read once, when the aim begins; later events go straight to
    // Aiming. After a zero vector has reset the indicator, the next non-zero one reads them again.
    if (!aim->isShow)
    {
        // Without an ultimate nothing shows; each non-zero vector tries again.
        auto* ultimate = hero->skillMrg != nullptr
                             ? dynamic_cast<Powerup::Ultimate*>(hero->skillMrg->ultimate())
                             : nullptr;
        if (ultimate == nullptr)
        {
            return;
        }
        const bool jump = dynamic_cast<Powerup::Ultimate_JumpSmash*>(ultimate) != nullptr;
        // The cast relies on the ultimate's shape values matching the indicator's Shape values, so
        // the two enumerations must change together.
        aim->StartAim(static_cast<UltimateAimIndicator::Shape>(ultimate->shape), ultimate->range_.ToFloat(),
                      ultimate->GetRadius(), jump ? 1.45f : 1.0f);
        aim->width = DiscWidth();
        aim->GetTransform().SetPosition(mTransform()->Position());
    }
    aim->Aiming(vector, mTransform()->Position());
}

void PlayerAppear::OnUpdate(Fixed dt)
{
    // Moves the view to this frame's blended pose; the indicators, shadow and tilt below read that
    // position and would trail a frame behind if they ran earlier.
    ActorAppear::OnUpdate(dt);
    Player* hero = m_player();
    if (hero == nullptr)
    {
        return;
    }
    if (ThrowAimIndicator* aim = throwAim.Get(); aim != nullptr && aim->isShow && mTransform() != nullptr)
    {
        const ViewServices* views = Services();
        // Follows in unscaled time, while the ultimate indicator below is given the scaled delta,
        // so slow motion affects the two differently.
        aim->Follow(mTransform()->Position(), views != nullptr ? views->Time().unscaledDeltaTime : 0.0f);
    }
    if (UltimateAimIndicator* aim = ultimateAim.Get();
        aim != nullptr && aim->isShow && mTransform() != nullptr)
    {
        World::GameWorld* world = BattleReads::CurrentWorld();
        const ViewServices* views = Services();
        aim->Sync(mTransform()->Position(), world != nullptr ? &world->Physics() : nullptr,
                  PlayerWorld::ObstacleMask(), views != nullptr ? views->Time().deltaTime : 0.0f);
    }
    ModelBase* m = Model();
    dm::engine::render::Animator* animator = m != nullptr ? m->anim() : nullptr;
    const bool animating = animator != nullptr && animator->IsActiveAndEnabled();
    if (animating)
    {
        const auto* physics = PlayerWorld::Physics();
        // The handle is checked for validity before it is asked whether it is enabled, since a
        // hero's collider may be gone from the physics world.
        if (physics != nullptr && physics->World().IsValid(hero->physicsCollider) &&
            !physics->World().IsEnabled(hero->physicsCollider))
        {
            // This zero stands only while MoveSpeed below declines to write; a hero that can walk
            // and is not dashing gets its real ratio right after.
            SetAnimFloat("MoveSpeed", 0.0f);
        }
    }
    MoveSpeed();
    if (animator != nullptr)
    {
        // Written back each frame, so a playback speed set elsewhere lasts no longer than the next
        // update.
        animator->speed = 1.0f;
    }
    if (dm::engine::render::Animator* s = Live() ? shieldAnimator.Get() : nullptr)
    {
        s->speed = 1.0f;
    }
    TiltActorTowardsCamera();
}

void PlayerAppear::MoveSpeed()
{
    Player* hero = m_player();
    // Cleared before the checks, so the move-faster effect goes off while the hero dashes or
    // cannot walk. The animator's own parameter is not cleared and keeps its last value.
    movespeedratio = 0.0f;
    ModelBase* m = Model();
    dm::engine::render::Animator* animator = m != nullptr ? m->anim() : nullptr;
    if (hero != nullptr && animator != nullptr && animator->IsActiveAndEnabled() && hero->canWalk() &&
        !hero->IsDashing())
    {
        Fixed r = Min(hero->velocity.Magnitude() / Fixed::FromFloat(movepspeedfactor), Fixed::FromInt(2));
        // A quotient of 0.2 becomes 0, 0.6 is raised to 1, 1.4 stays, and 3 was already cut to 2.
        // A moving hero therefore never animates below 1, unlike a monster, whose ratio may lie
        // between 0.25 and 1.
        r = r <= Fixed::FromFloat(0.25f) ? Fixed::Zero() : Max(r, Fixed::One());
        movespeedratio = r.ToFloat();
        SetAnimFloat("MoveSpeed", movespeedratio);
    }
    if (GameObject* faster = Live() ? moveFasterPFX.Get() : nullptr)
    {
        faster->SetActive(hero != nullptr && hero->isAlive() && movespeedratio > initmovespeedratio);
    }
}

// Leans the character by tiltFactor and places its shadow. The factor is 1 while the hero lives,
// runs down by tiltSpeed per second after death, and drops to 0 at once for a squished character.
// The shadow comes first and the rotation last, so the hip is read as the previous pose left it.
void PlayerAppear::TiltActorTowardsCamera()
{
    Player* hero = m_player();
    Character* c = character();
    ViewServices* views = Services();
    Transform* view = mTransform();
    if (hero == nullptr || c == nullptr || views == nullptr || view == nullptr)
    {
        return;
    }
    const float dt = views->Time().deltaTime;
    if (hero->isAlive())
    {
        tiltFactor = 1.0f;
    }
    else if (tiltFactor > 0.0f && !c->IsSquished())
    {
        tiltFactor -= dt * tiltSpeed;
    }
    else
    {
        tiltFactor = 0.0f;
    }
    GameObject* shadowObject = shadow.Get();
    Transform* hip = c->GetJointPoint(JointDefine::Body);
    const bool hasHip = c->hipJoint.Get() != nullptr;
    const Vector3 offsets = c->characterOffset + c->shadowOffset;
    if (shadowObject != nullptr)
    {
        Transform& s = shadowObject->GetTransform();
        // A living hero's shadow sits under the view. A dead one's follows the hip, because the
        // body may come to lie away from the view's origin.
        if (hero->isAlive() || !hasHip)
        {
            s.SetPosition(view->Position() + offsets);
        }
        else
        {
            const Vector3 h = hip->Position();
            const Vector3 p0{h.x, h.y, s.Position().z};
            // One fifth of the remaining gap is kept per frame: a shadow 5 units from the hip in x
            // is 1 unit away afterwards, before the offsets are added. z is taken from the shadow
            // itself, so the gap has no z part.
            s.SetPosition(p0 + (s.Position() - p0) * 0.2f + offsets * tiltFactor);
        }
        if (hasHip)
        {
            // The further the hip's z lies below hipJointPosZ, the smaller the shadow. A
            // difference of 0 gives k = 0 and size 1.5, a difference of 4 gives k = 0.5 and size
            // 0.75, and 8 or more gives no shadow.
            const float k = std::clamp((c->hipJointPosZ - hip->Position().z) * 0.125f, 0.0f, 1.0f);
            float size = 0.0f;
            if (hero->actorState == StateType::Falling)
            {
                // While falling, the size runs down from its present value by 5 per second: from
                // 1.0, a frame of 0.1 s leaves 0.5 before shadowScale is applied. It stops at
                // zero, so it cannot turn negative.
                size = std::max(s.LocalScale().x - dt * 5.0f, 0.0f);
            }
            else
            {
                size = (1.0f - k) * 1.5f;
                if (!hero->isAlive() && c->characterType == CharacterType::Coffee)
                {
                    size = 0.0f;
                }
            }
            const float scaled = size * c->shadowScale;
            s.SetLocalScale({scaled, scaled, scaled});
        }
    }
    // A living hero leans 25 degrees, and a factor of 0.4 leaves 10. The heading comes from the
    // view's z angle, less a quarter turn.
    c->mTransform()->SetRotation(Quaternion::Euler(tiltFactor * 25.0f, 0.0f, view->EulerAngles().z - 90.0f));
}

dm::engine::loop::Routine PlayerAppear::IE_Appear()
{
    // Both pose slots take the spawn point first, so the entrance does not begin with a slide from
    // the hero's former place.
    ForceTransform();
    TiltActorTowardsCamera();
    ResetAnimTrigger("Idle");
    SetAnimTrigger("Idle");
    if (Character* c = character())
    {
        c->IsVisible(true);
    }
    if (GameObject* s = Live() ? shadow.Get() : nullptr)
    {
        s->SetActive(false);
    }
    SetAnimFloat("MoveSpeed", 0.0f);
    ShowFoot(true);
    co_await dm::engine::loop::WaitSeconds(0.2);
    // Looked up again after the wait, as are the character and the services further down: the
    // presentation may have ended while the routine slept.
    if (GameObject* s = Live() ? shadow.Get() : nullptr)
    {
        s->SetActive(true);
    }
    const Character* c = character();
    // Subtracts the 0.2 s already waited, so the slam lands at the character's own delay counted
    // from the start. The default of 0.4333 leaves 0.2333 s; a delay under 0.2 is raised to a wait
    // of zero below.
    const float delay = (c != nullptr ? c->groundSlamDelayOnSpawn : 0.4333f) - 0.2f;
    co_await dm::engine::loop::WaitSeconds(static_cast<double>(std::max(0.0f, delay)));
    if (ViewServices* views = Services())
    {
        Transform* view = mTransform();
        views->PlayEffect("GroundSlam", view != nullptr ? view->Position() : Vector3{}, view);
        if (views->camera != nullptr)
        {
            views->camera->Shake(1.2f, 0.2f);
        }
    }
    co_await dm::engine::loop::WaitSeconds(0.5);
}

void PlayerAppear::StartAppear()
{
    ViewServices* views = Services();
    GameObject* go = ViewObject();
    if (views == nullptr || go == nullptr)
    {
        return;
    }
    // Bound to the view's anchor component, so the entrance ends with the view object.
    views->Routines().Start(IE_Appear(), &go->GetOrAddComponent<ViewAnchor>());
}

void PlayerAppear::OnPlayerThrow()
{
    // Set before the trigger, so the throw starts at this speed.
    SetAnimFloat("AttackSpeed", 1.75f);
    SetAnimTrigger("ThrowRight");
}

void PlayerAppear::PlayAttackAnim()
{
    SetAnimTrigger("Attack");
}

void PlayerAppear::OnPlayerTeleportal()
{
    Player* hero = m_player();
    if (hero != nullptr && hero->IsDashing())
    {
        // Ends the running trail and starts another, so a single trail is not stretched from the
        // old place to the new one.
        DashTrail(false);
        DashTrail(true);
    }
    // Fills both pose slots with the new place; otherwise the blend would sweep the hero across
    // the jump. The HUD is snapped right after for the same reason.
    ForceTransform();
    if (hero != nullptr)
    {
        hero->HudForceTransform();
    }
}

void PlayerAppear::OnPlayerFallInHazard()
{
    if (Character* c = character())
    {
        c->FallInHazard();
    }
    if (ViewServices* views = Services())
    {
        const Vector3 at = mTransform() != nullptr ? mTransform()->Position() : Vector3{};
        views->PlayEffect("Splash", at, nullptr);
        views->PlayEffect("WaterBubbles", at, nullptr);
    }
}

void PlayerAppear::OnPlayerFallSaved()
{
    if (Player* hero = m_player(); hero != nullptr && hero->HasBuff(BuffType::Freeze))
    {
        // Puts the frozen look back on a hero whose Freeze buff is still running after the rescue.
        SetAnimBool("IsFrozen", true);
    }
}

void PlayerAppear::SetShield(bool on)
{
    if (dm::engine::render::Animator* a = Live() ? shieldAnimator.Get() : nullptr;
        a != nullptr && a->IsActiveAndEnabled())
    {
        // Told before the object is switched: once SetActive(false) has run, the animator would no
        // longer pass the active test.
        a->SetBool("IsOn", on);
    }
    if (GameObject* s = Live() ? shield.Get() : nullptr)
    {
        s->SetActive(on);
    }
}

bool PlayerAppear::DiscDropShown() const
{
    const GameObject* marker = Live() ? discDropPFX.Get() : nullptr;
    // Reads the marker's own flag, so a hidden parent such as the hand does not make a shown
    // marker count as gone.
    return marker != nullptr && marker->ActiveSelf();
}

void PlayerAppear::OnPickDisc(::PlayerDisc* disc)
{
    Player* hero = m_player();
    // The marker stays while the hero still has projectiles out; it goes with the pickup that
    // leaves the list empty.
    if (disc != nullptr && hero != nullptr && hero->projectiles.empty())
    {
        if (GameObject* marker = Live() ? discDropPFX.Get() : nullptr)
        {
            marker->SetActive(false);
        }
    }
}

void PlayerAppear::SetVisible(bool value)
{
    Player* hero = m_player();
    if (hero == nullptr)
    {
        ActorAppear::SetVisible(value);
        return;
    }
    // The shield is touched only while the hero is shielded, so making a hero visible cannot
    // switch on a shield it does not have.
    if (hero->IsShielded())
    {
        if (GameObject* s = Live() ? shield.Get() : nullptr)
        {
            s->SetActive(value);
        }
    }
    // A dead hero is left alone here, so showing it does not bring back the ring and the body that
    // death has put away.
    if (hero->isAlive())
    {
        ActorAppear::SetVisible(value);
        hero->SetHeadBarActive(value);
        if (dm::engine::render::SpriteRenderer* ring = Live() ? foot.Get() : nullptr)
        {
            ring->GetGameObject().SetActive(value);
        }
    }
}

// Adds what depends on the cause of death, then clears the frozen, stunned and moving parameters
// and knocks the hat off. The out-of-bounds burst uses the entity's own position, not the blended
// one the view is drawn at.
void PlayerAppear::PlayDeathPFX(DamegeSource source)
{
    Player* hero = m_player();
    Character* c = character();
    ViewServices* views = Services();
    if (hero == nullptr)
    {
        return;
    }
    if (source == DamegeSource::outofbounds)
    {
        if (views != nullptr)
        {
            const auto p = hero->position();
            views->PlayEffect("OOBBurst", {p.x, p.y, p.z}, nullptr);
        }
        if (c != nullptr)
        {
            c->IsVisible(false);
        }
        StopOutOfBound();
    }
    else if (source == DamegeSource::explosion && c != nullptr)
    {
        c->IsVisible(true);
        const auto up = hero->TS_Up().Normalized();
        c->LoseCurrentHat({up.x, up.y, Fixed::Zero()});
    }
    ModelBase* m = Model();
    if (m != nullptr && m->anim() != nullptr && m->anim()->IsActiveAndEnabled())
    {
        SetAnimBool("IsFrozen", false);
        SetAnimBool("IsStunned", false);
        SetAnimFloat("MoveSpeed", 0.0f);
    }
    if (c != nullptr)
    {
        const auto away = hero->last_velocity.Normalized();
        // The hat flies against the last movement: a hero that was moving along +x sends it along
        // -x.
        c->LoseCurrentHat({-away.x, -away.y, Fixed::Zero()});
    }
}

void PlayerAppear::OnPlayerDead()
{
    ActorAppear::OnPlayerDead();
    SetAnimTrigger("Die");
    DashTrail(false);
    StopMeleeTrail();
    const ::TimeKeeper* keeper = BattleReads::Clock();
    // Holds a clock reading, not a duration: starting from now keeps EmitSkullParticle quiet for
    // the first 0.3 s after death.
    timeSinceLastSkullPFX = keeper != nullptr ? keeper->CurrentTime() : 0.0f;
    ShowFoot(false);
    ViewServices* views = Services();
    if (views == nullptr)
    {
        return;
    }
    // The callback outlives this call, so it carries a weak token to test before touching the
    // view. The owner passed at the end lets Dispose cancel it through KillAll, which covers a
    // view disposed while the presentation lives on.
    std::weak_ptr<const int> alive = views->Token();
    views->Tweens().DelayedCall(
        kEvaporateSeconds,
        [this, alive]
        {
            if (alive.expired())
            {
                return;
            }
            // A hero revived within the delay is alive again here and keeps its model.
            if (Player* hero = m_player(); hero != nullptr && !hero->isAlive())
            {
                Evaporate();
            }
        },
        true, this);
}

void PlayerAppear::Evaporate()
{
    Character* c = character();
    if (c == nullptr)
    {
        return;
    }
    // A squished body skips the burst and the slice and is simply hidden.
    if (!c->IsSquished())
    {
        if (ViewServices* views = Services())
        {
            views->PlayEffect("SpawnBurst", mTransform() != nullptr ? mTransform()->Position() : Vector3{},
                              nullptr);
        }
        c->EvaporateSlice();
    }
    c->IsVisible(false);
}

void PlayerAppear::EmitSkullParticle()
{
    const ::TimeKeeper* keeper = BattleReads::Clock();
    const float now = keeper != nullptr ? keeper->CurrentTime() : 0.0f;
    dm::engine::render::ParticleSystem* skull = Live() ? skullPFX.Get() : nullptr;
    auto* emitter = skull != nullptr ? skull->GetGameObject().GetComponent<ParticleEmitter>() : nullptr;
    // With the last skull at 10.0 s, a call at 10.2 s does nothing and one at 10.4 s emits.
    if (emitter == nullptr || now - timeSinceLastSkullPFX < 0.3f)
    {
        return;
    }
    emitter->Clear();
    if (GameObject* s = Live() ? shadow.Get() : nullptr)
    {
        // Placed at the shadow, which follows a dead hero's hip, so the skull rises from the body
        // and not from the view's origin.
        skull->GetTransform().SetPosition(s->GetTransform().Position());
    }
    emitter->Emit(1);
    timeSinceLastSkullPFX = now;
}

void PlayerAppear::EmitFootstep(int quantity, float scale, bool)
{
    Player* hero = m_player();
    if (hero == nullptr || hero->IsDashing())
    {
        return;
    }
    // The colour depends on the ground under the hero, so it is looked up again before the burst
    // is emitted.
    UpdateDustTrailColor();
    EmitDust(quantity, scale);
}

void PlayerAppear::EmitDust(int count, float scale)
{
    dm::engine::render::ParticleSystem* dust = Live() ? dustTrail.Get() : nullptr;
    auto* emitter = dust != nullptr ? dust->GetGameObject().GetComponent<ParticleEmitter>() : nullptr;
    if (emitter == nullptr || count <= 0)
    {
        return;
    }
    // Size and speed are scaled for this one burst and put back to 1 afterwards, so the next burst
    // does not inherit them. A missing emitter or a count of zero or less returns before anything
    // is changed.
    dust->main.startSizeMultiplier = scale;
    dust->main.startSpeedMultiplier = scale;
    emitter->Emit(count);
    dust->main.startSizeMultiplier = 1.0f;
    dust->main.startSpeedMultiplier = 1.0f;
}

void PlayerAppear::UpdateDustTrailColor()
{
    dm::engine::render::ParticleSystem::MainModule* main = dustTrailMain();
    ViewServices* views = Services();
    const LevelManager* levels = BattleReads::Levels();
    // Without a level or a colour manager the trail keeps the colour it had.
    if (main == nullptr || views == nullptr || views->colors == nullptr || levels == nullptr ||
        !levels->currentLevel || mTransform() == nullptr)
    {
        return;
    }
    main->startColor = views->colors->GetDustColorAtPosition(mTransform()->Position());
}

void PlayerAppear::DashTrail(bool play)
{
    ViewServices* views = Services();
    if (views == nullptr)
    {
        return;
    }
    // The running trail is stopped first in both cases, so a view never holds two; a handle of 0
    // stands for none.
    views->StopEffect(dashTrail);
    dashTrail =
        play ? views->PlayEffect("DashTrail", mTransform() != nullptr ? mTransform()->Position() : Vector3{},
                                 mTransform())
             : 0;
}

void PlayerAppear::SetSquished(bool squished)
{
    if (Character* c = character())
    {
        c->IsSquished(squished);
    }
}

void PlayerAppear::ReviveClockVisible(bool visible)
{
    if (PlayerTimerUIClock* clock = Live() ? reviveTime.Get() : nullptr)
    {
        clock->SetVisible(visible);
    }
}

void PlayerAppear::ReviveClockFill(float fill)
{
    if (PlayerTimerUIClock* clock = Live() ? reviveTime.Get() : nullptr)
    {
        clock->SetFillAmount(fill);
    }
}

void PlayerAppear::OutOfBound(Fixed outOfBoundsTimer, Fixed progress)
{
    OutOfBoundsArrow* arrow = Live() ? outOfBoundsArrow.Get() : nullptr;
    // Above 2.4 the alpha is not touched, so a freshly enabled arrow stays at the 0 that Enable
    // gave it.
    if (arrow == nullptr || outOfBoundsTimer > Fixed::FromFloat(2.4f))
    {
        return;
    }
    // The phase in fixed point, so every client blinks alike; only the sine is taken in floats.
    const Fixed phase = Fixed::FromFloat(4.712389f) + (Fixed::FromFloat(2.4f) - outOfBoundsTimer) *
                                                          (Fixed::FromInt(3) + Fixed::FromInt(17) * progress);
    // At timer 2.4 the sine is about -1 and alpha is 0, so the blink starts from transparent. With
    // progress 0, timer 1.4 gives phase 7.712 and alpha of about 0.995. The phase rate grows from
    // 3 at progress 0 to 20 at progress 1, so the blinking quickens.
    arrow->alpha = 0.5f + 0.5f * static_cast<float>(std::sin(phase.ToDouble()));
}

void PlayerAppear::EnableOutOfBound()
{
    if (OutOfBoundsArrow* arrow = Live() ? outOfBoundsArrow.Get() : nullptr)
    {
        arrow->Enable();
    }
}

void PlayerAppear::StopOutOfBound()
{
    if (OutOfBoundsArrow* arrow = Live() ? outOfBoundsArrow.Get() : nullptr)
    {
        arrow->Disable();
    }
}

void PlayerAppear::BeHit(dm::engine::fixmath::FloatVector2 direction)
{
    ActorAppear::BeHit(direction);
    ViewServices* views = Services();
    // The hit reaction above plays for any hero; the pulse is counted for the local one alone, and
    // only with vibration enabled.
    if (views != nullptr && views->vibrationEnabled && m_entity != nullptr &&
        BattleExtension::IsMe(m_entity->AsActor()))
    {
        // The desktop has no vibration motor: the pulse is only counted.
        ++views->vibrations;
    }
}

void PlayerAppear::Dispose()
{
    if (ViewServices* views = Services())
    {
        // Comes first, since the delayed call from OnPlayerDead captured this view and must not
        // fire once it is taken apart.
        views->Tweens().KillAll(this);
        views->StopEffect(dashTrail);
    }
    dashTrail = 0;
    if (Character* c = character())
    {
        // Has to happen while the model is still loaded: afterwards character() finds nothing, and
        // the recycled character would keep pointing at this hero.
        c->m_player = nullptr;
    }
    if (ViewServices* views = Services(); views != nullptr && dustTrail.Get() != nullptr)
    {
        // Not from a pool: the recycle destroys it.
        views->Recycle(&dustTrail->GetGameObject());
    }
    // Cleared so that MakeDustTrail spawns a new trail if the view is initialised again.
    dustTrail = nullptr;
    ActorAppear::Dispose();
}

}  // namespace GamePlay
