#pragma once

#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

#include "battle/ai/MonsterServices.h"
#include "battle/entity/Actor.h"
#include "battle/player/PlayerViews.h"
#include "battle/view/hud/ActorBar.h"
#include "battle/view/hud/UIDamageItem.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GamePlay
{

/// The base of every widget that follows an entity on the screen: it projects its target's transform
/// through the battle camera each frame, follows it smoothly while on screen, fades out off screen and
/// jumps back (never slides in) when the target returns.
class UIHud : public dm::engine::scene::Component
{
public:
    /// The object whose transform the HUD follows.
    dm::engine::scene::Ref<dm::engine::scene::GameObject> targetTrans;
    /// Screen position (pixels of the battle camera's target) and opacity.
    dm::engine::scene::Vector2 screen{};
    float alpha = 1.0f;
    bool lastInRect = false;
    /// Seconds of one logic step: the follow closes the gap in 0.8 of a step.
    float fixedStep = 1.0f / 15.0f;

    void Init(dm::engine::scene::Transform* target);
    /// The target's screen point (with a world offset), or none without a camera or target.
    bool Project(dm::engine::scene::Vector3 offset, dm::engine::scene::Vector2& out) const;
    /// Whether the target's screen point, moved by `offset` pixels, is inside the camera's picture.
    bool IsInRect(dm::engine::scene::Vector2 offset) const;
    /// Jumps to the target's screen point.
    virtual void ForceTransform();
    /// One smooth step towards the target's screen point.
    void FollowTargetTransform();
    /// The on-screen rule, once a frame after all updates.
    virtual void OnScreenRule();
    /// What hiding means for the kind (its bars hide).
    virtual void Hide() {}
    /// Unbinds and gives the widget back.
    virtual void Clearup();

protected:
    void LateUpdate() override;
};

/// The local hero's "break free" prompt: shown while the hero is frozen, bound or burning. It asks the
/// hero's buffs rather than counting start and end events, so one state ending while another lasts
/// leaves it shown.
struct BreakFreeView
{
    bool shown = false;
    /// Seconds since it was last shown (the prompt pulses).
    float age = 0.0f;

    void Refresh(const Actor& hero, float dt);
};

/// What the HUD reads of the running match's levels (BattleContext slot), filled by whoever puts the
/// views into a match: the views never reach the match themselves.
struct HudLevelTable
{
    /// The experience a hero needs at that level; none (or unset) while no match with levels runs.
    std::function<std::optional<std::int32_t>(std::int32_t level)> need;
};

/// A debug bar a hero's HUD can carry: lines of text under the head bar while shown. Operator-console
/// builds make the battle test bar; a release client makes none.
class IHudDebugBar
{
public:
    virtual ~IHudDebugBar() = default;
    virtual void Init(Actor& hero) = 0;
    virtual void Toggle() = 0;
    virtual bool isShow() const = 0;
    /// The lines rewritten from the battle (once a rendered frame while shown), top first.
    virtual const std::vector<std::string>& Lines() = 0;
    virtual void Clearup() = 0;
};

/// A hero's HUD: its head, alert and revive bars and the debug bar, driven by the hero through
/// IPlayerHud.
class UIPlayerHUD : public UIHud, public IPlayerHud
{
public:
    Actor* player = nullptr;
    PlayerHeadBar* head_bar = nullptr;
    UIAlertBar* alertBar = nullptr;
    UIReviveBar* reviveBar = nullptr;
    /// Made at the first Init when makeBattleTestBar is set; hidden until the hero toggles it.
    std::shared_ptr<IHudDebugBar> battleTestBar;
    /// The debug bar's maker (operator-console builds fill it); empty: HUDs carry none.
    static inline std::function<std::shared_ptr<IHudDebugBar>()> makeBattleTestBar;
    bool local = false;

    void Init(Actor& hero, bool isLocal);
    void Hide() override;
    void Clearup() override;

    void ForceTransform() override;
    void ShowHeadBar(bool show) override;
    void RefreshHP() override;
    void RefreahSP() override;
    void SyncSPProgress(float progress) override;
    void RefreshLevel() override;
    void PickupExp(float value) override;
    void SetShieldActive(bool active, float hitsLeft) override;
    void RefreshShield(float progress, float hitsLeft) override;
    void ShowAlert(std::string_view text, float duration, float delay) override;
    void ShowReviveBar(bool show) override;
    void ShowLocalPlayerSign(float seconds) override;
    void ToggleBattleTestBar() override;
    /// Seconds the local marker stays (real time).
    double localSignUntil = 0.0;
    /// Only the local hero's HUD shows it.
    BreakFreeView breakFree;
};

/// A shadow sprite whose drawing order can be set.
class UICharacterShadow : public dm::engine::scene::Component
{
public:
    dm::engine::render::SpriteRenderer* spriteRenderer = nullptr;

    /// The shadow's sorting order; nothing without its renderer.
    void SetOrderLayer(int layer)
    {
        if (spriteRenderer != nullptr)
        {
            spriteRenderer->sortingOrder = layer;
        }
    }
};

/// A monster's HUD: a plain red HP bar. A boss's HUD is pinned at `bossPos` from the picture's centre
/// (never fading off screen) and also shows its HP in percent.
class UIMonsterHud : public UIHud, public IMonsterHud
{
public:
    Actor* monster = nullptr;
    UIHeadBar* head_bar = nullptr;
    bool boss = false;
    /// "{0}%" of the boss's HP, rounded up.
    std::string hptxt;
    /// Pixels up from the picture's centre on a 720-pixel-high picture (scaled with the picture).
    dm::engine::scene::Vector2 bossPos{0.0f, 185.0f};

    void ForceTransform() override;
    void OnScreenRule() override;

    void Init(Actor& target, bool isBoss);
    void Show() override;
    void Hide() override;
    void HpFill() override;
    void HideBar(float delay) override;
    void Clearup() override;
};

/// The floating damage numbers over one actor: a hit's list shows at once unless another was shown less
/// than `minInterval` real seconds ago or hits already wait; waiting hits show one a frame, in order,
/// each that far apart, so every hit is seen. Items are reused.
class UIDamageHud : public UIHud
{
public:
    float minInterval = 0.2f;

    void PlayDamage(std::vector<DamageData> list);
    void ShowDamage(std::vector<DamageData> list);
    /// The items on screen, the latest shown last (drawn on top).
    const std::vector<const UIDamageItem*>& Shown() const { return shown_; }
    std::size_t Waiting() const { return waitQueue.size(); }
    /// Items made so far (showing or idle).
    std::size_t ItemCount() const { return items_.size(); }
    void Clearup() override;

protected:
    void Update() override;

private:
    UIDamageItem& GetItem();
    void Sort();

    std::deque<std::vector<DamageData>> waitQueue;
    // A deque keeps the items where they are as more are made.
    std::deque<UIDamageItem> items_;
    std::vector<const UIDamageItem*> shown_;
    double lastTimer = -1e9;
    std::uint64_t shownCount_ = 0;
};

/// Points at an entity while it is off screen (the screen HUD draws the arrow).
class OffscreenPointer : public dm::engine::scene::Component
{
public:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> target;
    void AssignTarget(dm::engine::scene::Transform* at)
    {
        target = at != nullptr ? &at->GetGameObject() : nullptr;
    }
    void Clearup();
};

}  // namespace GamePlay
