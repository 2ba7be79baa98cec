#include "battle/view/hud/UIGameplayManager.h"

#include "engine/render/Camera.h"
#include "engine/scene/World.h"

#include "battle/ai/Monster.h"
#include "battle/entity/Entity.h"
#include "battle/view/core/BattleReads.h"
#include "battle/view/core/ViewServices.h"
#include "battle/view/entity/Appearance.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include <algorithm>

namespace GamePlay
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Ref;
using dm::engine::scene::Transform;

namespace
{

// The transform a HUD follows: the view's HUD joint, else the view itself.
Transform* HudJointOf(const Entity& entity)
{
    auto* view = entity.Appearance<Appearance>();
    if (view == nullptr || view->ViewObject() == nullptr)
    {
        return nullptr;
    }
    if (Transform* joint = view->GetJoint(JointDefine::Hud))
    {
        return joint;
    }
    return &view->ViewObject()->GetTransform();
}

constexpr const char* kPlayerHud = "UIPlayerHUD";
constexpr std::string_view kVictoryFilsh = "victoryFilsh";
constexpr const char* kMonsterHud = "UIMonsterHUD";
constexpr const char* kBossHud = "UIBossHUD";
constexpr const char* kDamageHud = "UIDamageHUD";
constexpr const char* kPlayerPointer = "UIOffscreenPointer";
constexpr const char* kMonsterPointer = "UIMonsterOffscreenPointer";

}  // namespace

UIGameplayManager* UIGameplayManager::Find()
{
    ViewServices* views = ViewServices::Find();
    return views != nullptr ? views->huds : nullptr;
}

void UIGameplayManager::Setup()
{
    // Focus points are measured against the battle camera, and the wipes switch this battle's
    // screen-transition canvas; both are looked up when used, so a torn-down battle is never reached.
    UICircleWipe::SetBattleCamera(
        []
        {
            const ViewServices* views = ViewServices::Find();
            return views != nullptr ? views->gameCamera : nullptr;
        });
    UICircleWipe::SetScreenTransitionCanvas(
        [](bool on)
        {
            if (UIGameplayManager* huds = Find())
            {
                huds->screenTransitionCanvas = on;
            }
        });
    if (!victoryFilsh)
    {
        for (auto* trigger : GetGameObject().GetComponentsInChildren<Framework::TweenTrigger>(true))
        {
            if (trigger->GetGameObject().Name() == kVictoryFilsh)
            {
                victoryFilsh = trigger;
                break;
            }
        }
    }
    for (auto [wipe, name] : {std::pair{&transitionCircleWipe, "TransitionCircleWipe"},
                              std::pair{&victoryCircleWipe, "VictoryCircleWipe"}})
    {
        if (!*wipe)
        {
            GameObject& object = GetGameObject().GetWorld().CreateGameObject({.name = name});
            object.GetTransform().SetParent(&GetTransform(), false);
            *wipe = &object.AddComponent<UICircleWipe>();
        }
    }
    Reset();
}

void UIGameplayManager::Reset()
{
    for (UICircleWipe* wipe : {transitionCircleWipe.Get(), victoryCircleWipe.Get()})
    {
        if (wipe != nullptr)
        {
            wipe->Reset();
        }
    }
    screenTransitionCanvas = false;
    if (auto* flash = victoryFilsh.Get())
    {
        for (const auto& tween : flash->animations)
        {
            if (tween)
            {
                tween->Rewind();
                tween->alpha = tween->alphaTo;
            }
        }
    }
}

void UIGameplayManager::PlayVictoryFilsh()
{
    ++victoryFlashes;
    if (auto* flash = victoryFilsh.Get())
    {
        flash->PlayAll();
    }
}

float UIGameplayManager::VictoryFlash() const
{
    const auto* flash = victoryFilsh.Get();
    if (flash == nullptr || !flash->GetGameObject().ActiveInHierarchy())
    {
        return 0.0f;
    }
    float strength = 0.0f;
    for (const auto& tween : flash->animations)
    {
        if (tween)
        {
            strength = std::max(strength, tween->alpha);
        }
    }
    return std::clamp(strength, 0.0f, 1.0f);
}

bool UIGameplayManager::Wiping() const
{
    for (const UICircleWipe* wipe : {transitionCircleWipe.Get(), victoryCircleWipe.Get()})
    {
        if (wipe != nullptr && wipe->GetGameObject().ActiveSelf())
        {
            return true;
        }
    }
    return false;
}

void UIGameplayManager::HidAllBars()
{
    for (const auto& [entity, hud] : huds_)
    {
        if (UIHud* h = hud.ref.Get())
        {
            h->Hide();
        }
    }
}

void UIGameplayManager::AddHud(UIHud& hud, const Entity& entity)
{
    auto it = huds_.find(&entity);
    if (it != huds_.end())
    {
        UIHud* old = it->second.ref.Get();
        if (old == &hud)
        {
            return;
        }
        if (old != nullptr)
        {
            GiveBack(old->GetGameObject());
        }
        it->second.ref = &hud;
        return;
    }
    huds_.emplace(&entity, Entry<UIHud>{&hud, ++registered_});
}

void UIGameplayManager::AddScreenPointer(OffscreenPointer& pointer, const Entity& entity)
{
    auto it = offscreenpoint_.find(&entity);
    if (it != offscreenpoint_.end() && it->second.Get() != nullptr)
    {
        if (it->second.Get() != &pointer)
        {
            pointer.Clearup();
        }
        return;
    }
    offscreenpoint_[&entity] = &pointer;
}

UIHud* UIGameplayManager::GetHud(const Entity& entity) const
{
    const auto it = huds_.find(&entity);
    return it != huds_.end() ? it->second.ref.Get() : nullptr;
}

UIDamageHud* UIGameplayManager::GetDamageHud(const Entity& entity) const
{
    const auto it = dhuds_.find(&entity);
    return it != dhuds_.end() ? it->second.ref.Get() : nullptr;
}

OffscreenPointer* UIGameplayManager::GetPointer(const Entity& entity) const
{
    const auto it = offscreenpoint_.find(&entity);
    return it != offscreenpoint_.end() ? it->second.Get() : nullptr;
}

void UIGameplayManager::HideHud(const Entity& entity)
{
    if (UIHud* h = GetHud(entity))
    {
        h->Hide();
    }
}

void UIGameplayManager::UnSubscribHud(const Entity& entity)
{
    if (auto it = huds_.find(&entity); it != huds_.end())
    {
        if (UIHud* h = it->second.ref.Get())
        {
            h->Clearup();
        }
        huds_.erase(it);
    }
    if (auto it = dhuds_.find(&entity); it != dhuds_.end())
    {
        if (UIDamageHud* h = it->second.ref.Get())
        {
            h->Clearup();
        }
        dhuds_.erase(it);
    }
    if (auto it = offscreenpoint_.find(&entity); it != offscreenpoint_.end())
    {
        if (OffscreenPointer* p = it->second.Get())
        {
            p->Clearup();
        }
        offscreenpoint_.erase(it);
    }
}

void UIGameplayManager::PlayDamage(std::vector<DamageData> damages, Actor& actor)
{
    UIDamageHud* hud = GetDamageHud(actor);
    if (hud == nullptr)
    {
        GameObject& go = Take(kDamageHud);
        hud = &go.GetOrAddComponent<UIDamageHud>();
        hud->Init(HudJointOf(actor));
        dhuds_[&actor] = Entry<UIDamageHud>{hud, ++registered_};
    }
    hud->PlayDamage(std::move(damages));
}

GameObject& UIGameplayManager::Take(const std::string& kind)
{
    for (auto it = pool_.begin(); it != pool_.end(); ++it)
    {
        GameObject* go = it->Get();
        if (go != nullptr && go->Name() == kind)
        {
            pool_.erase(it);
            go->SetActive(true);
            return *go;
        }
    }
    GameObject& go = GetGameObject().GetWorld().CreateGameObject({.name = kind, .parent = &GetTransform()});
    return go;
}

void UIGameplayManager::GiveBack(GameObject& object)
{
    for (const auto& r : pool_)
    {
        if (r.Get() == &object)
        {
            return;
        }
    }
    object.SetActive(false);
    pool_.emplace_back(&object);
}

UIPlayerHUD* UIGameplayManager::CreatHud(Actor& player, bool local)
{
    GameObject& go = Take(kPlayerHud);
    auto& hud = go.GetOrAddComponent<UIPlayerHUD>();
    if (hud.head_bar == nullptr)
    {
        GameObject& bar =
            GetGameObject().GetWorld().CreateGameObject({.name = "head_bar", .parent = &go.GetTransform()});
        hud.head_bar = &bar.AddComponent<PlayerHeadBar>();
        GameObject& alert =
            GetGameObject().GetWorld().CreateGameObject({.name = "alertBar", .parent = &go.GetTransform()});
        hud.alertBar = &alert.AddComponent<UIAlertBar>();
        GameObject& revive =
            GetGameObject().GetWorld().CreateGameObject({.name = "reviveBar", .parent = &go.GetTransform()});
        hud.reviveBar = &revive.AddComponent<UIReviveBar>();
    }
    AddHud(hud, player);
    hud.UIHud::Init(HudJointOf(player));
    hud.Init(player, local);
    GameObject& pointerObject = Take(kPlayerPointer);
    auto& pointer = pointerObject.GetOrAddComponent<OffscreenPointer>();
    pointer.AssignTarget(HudJointOf(player));
    AddScreenPointer(pointer, player);
    return &hud;
}

UIMonsterHud* UIGameplayManager::CreatMonsterHud(Actor& monster, bool boss)
{
    GameObject& go = Take(boss ? kBossHud : kMonsterHud);
    auto& hud = go.GetOrAddComponent<UIMonsterHud>();
    if (hud.head_bar == nullptr)
    {
        GameObject& bar =
            GetGameObject().GetWorld().CreateGameObject({.name = "head_bar", .parent = &go.GetTransform()});
        hud.head_bar = &bar.AddComponent<UIHeadBar>();
        hud.head_bar->hasHpText = boss;
    }
    AddHud(hud, monster);
    hud.UIHud::Init(HudJointOf(monster));
    hud.Init(monster, boss);
    hud.ForceTransform();
    hud.Hide();
    GameObject& pointerObject = Take(kMonsterPointer);
    auto& pointer = pointerObject.GetOrAddComponent<OffscreenPointer>();
    pointer.AssignTarget(HudJointOf(monster));
    AddScreenPointer(pointer, monster);
    return &hud;
}

bool UIGameplayManager::IsBoss(const Actor& monster)
{
    const auto* m = dynamic_cast<const Monster*>(&monster);
    return m != nullptr && m->monsterType() == MonsterType::Boss;
}

Actor* UIGameplayManager::WipeFocus(bool victory)
{
    Actor* local = ::BattleManager::mPlayer();
    if (BattleReads::Session() != nullptr && local != nullptr && local->isAlive())
    {
        return local;
    }
    if (!victory)
    {
        return nullptr;
    }
    World::GameWorld* world = BattleReads::CurrentWorld();
    if (world == nullptr || !world->playerControl)
    {
        return nullptr;
    }
    Actor* last = nullptr;
    return world->playerControl->OpponentsLeftStandingNow(last) == 1 ? last : nullptr;
}

namespace
{

// The object a wipe closes on: the view's HUD joint of the focus, or none (the screen's centre).
Ref<GameObject> WipeTarget(Actor* focus)
{
    Transform* at = focus != nullptr ? HudJointOf(*focus) : nullptr;
    return Ref<GameObject>(at != nullptr ? &at->GetGameObject() : nullptr);
}

}  // namespace

dm::engine::loop::Routine UIGameplayManager::IE_InterludeIn()
{
    if (UICircleWipe* wipe = transitionCircleWipe.Get())
    {
        co_await wipe->IE_TransitionIn(WipeTarget(WipeFocus(false)));
    }
}

dm::engine::loop::Routine UIGameplayManager::IE_VictoryIn()
{
    if (UICircleWipe* wipe = victoryCircleWipe.Get())
    {
        co_await wipe->IE_TransitionIn(WipeTarget(WipeFocus(true)));
    }
}

dm::engine::loop::Routine UIGameplayManager::IE_InterludeOut()
{
    if (UICircleWipe* wipe = transitionCircleWipe.Get())
    {
        co_await wipe->IE_TransitionOut();
    }
}

}  // namespace GamePlay
