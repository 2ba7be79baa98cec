/*
 * Places the displays that follow heroes, monsters and damage on the screen and feeds them their
 * values. Each LateUpdate applies OnScreenRule, which projects the target through the battle
 * camera, then sets the alpha and the screen position. Hero and monster displays keep the Actor
 * given to Init and copy its values into their bars, skipping bars that are null. Damage lists
 * pass through a queue that spaces them in time. Clearup drops these references and hands the
 * object back to the manager, so Init has to run again before the next use.
 */
#include "battle/view/hud/Huds.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleRecords.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/PlayerProperty.h"
#include "battle/view/color/ColorManager.h"
#include "battle/view/core/BattleReads.h"
#include "battle/view/core/ViewServices.h"
#include "battle/view/hud/UIGameplayManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "ui/text/UiTerms.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

using dm::engine::scene::Vector2;
using dm::engine::scene::Vector3;

namespace
{

// Null when there are no view services or no game camera; positions then stay as they were.
const dm::engine::render::Camera* BattleCamera()
{
    const ViewServices* views = ViewServices::Find();
    return views != nullptr ? views->gameCamera : nullptr;
}

// The name the hero plays under; its id when the match gave none.
std::string NameOf(const Actor& hero)
{
    World::GameWorld* world = BattleReads::CurrentWorld();
    const auto* data =
        world != nullptr && world->playerControl ? world->playerControl->StaticData(hero) : nullptr;
    return data != nullptr && data->PlayerName
               ? Quillmere::UI::ShownPlayerName(
                     *data->PlayerName, data->PlayerType == static_cast<std::int32_t>(PlayerType::Bot))
               : std::to_string(hero.guid);
}

double RealNow(const dm::engine::scene::Component& c)
{
    return c.GetGameObject().GetWorld().Time().realtimeSinceStartup;
}

}  // namespace

// UIHud.

void UIHud::Init(dm::engine::scene::Transform* target)
{
    targetTrans = target != nullptr ? &target->GetGameObject() : nullptr;
    ForceTransform();
}

// The offset is in world units and is added before projecting, while IsInRect takes one in pixels
// and adds it afterwards. On false, out is untouched, so callers keep their last position.
bool UIHud::Project(Vector3 offset, Vector2& out) const
{
    const auto* camera = BattleCamera();
    const auto* target = targetTrans.Get();
    if (camera == nullptr || target == nullptr)
    {
        return false;
    }
    const Vector3 p = camera->WorldToScreenPoint(target->GetTransform().Position() + offset);
    out = {p.x, p.y};
    return true;
}

bool UIHud::IsInRect(Vector2 offset) const
{
    const auto* camera = BattleCamera();
    const auto* target = targetTrans.Get();
    if (camera == nullptr || target == nullptr)
    {
        return false;
    }
    const Vector3 p = camera->WorldToScreenPoint(target->GetTransform().Position());
    const auto rect = camera->PixelRect();
    const float x = p.x + offset.x;
    const float y = p.y + offset.y;
    // A point behind the camera can still project into the rectangle, so its depth is tested too.
    // The edges count as inside.
    return p.z > 0.0f && x >= rect.x && x <= rect.x + rect.width && y >= rect.y && y <= rect.y + rect.height;
}

void UIHud::ForceTransform()
{
    Vector2 q;
    if (Project({}, q))
    {
        screen = q;
    }
}

void UIHud::FollowTargetTransform()
{
    Vector2 q;
    if (!Project({}, q))
    {
        return;
    }
    // Unscaled time keeps the display following its target while the game is slowed or stopped.
    const float dt = GetGameObject().GetWorld().Time().unscaledDeltaTime;
    // The share of the remaining distance covered this frame. With fixedStep 0.02, a frame of
    // 0.008 s gives 0.5 and one of 0.016 s gives 1, which lands on the target. The clamp stops
    // long frames from overshooting, and the lower bound on fixedStep avoids a division by zero.
    const float t = std::clamp(dt / std::max(fixedStep, 1e-4f) * 1.25f, 0.0f, 1.0f);
    screen = {screen.x + (q.x - screen.x) * t, screen.y + (q.y - screen.y) * t};
}

void UIHud::OnScreenRule()
{
    if (targetTrans.Get() == nullptr)
    {
        return;
    }
    // The 5 pixels shift the test upwards: a target up to 5 pixels below the bottom edge still
    // counts as inside, and one within 5 pixels of the top edge no longer does.
    const bool in = IsInRect({0.0f, 5.0f});
    if (in)
    {
        alpha = 1.0f;
        // Following smoothly makes sense only from a current position. On coming back into view
        // the display jumps to the target instead of sliding in from where it left.
        if (lastInRect)
        {
            FollowTargetTransform();
        }
        else
        {
            ForceTransform();
        }
    }
    else
    {
        // Hidden by alpha alone; the object stays active, so this rule keeps running and can bring
        // it back.
        alpha = 0.0f;
    }
    lastInRect = in;
}

void UIHud::LateUpdate()
{
    OnScreenRule();
}

void UIHud::Clearup()
{
    targetTrans = nullptr;
    // With no manager to take the object back, it is just switched off.
    if (UIGameplayManager* huds = UIGameplayManager::Find())
    {
        huds->GiveBack(GetGameObject());
    }
    else
    {
        GetGameObject().SetActive(false);
    }
}

// BreakFreeView.

void BreakFreeView::Refresh(const Actor& hero, float dt)
{
    const IBuffQuery* buffs = hero.buffComp;
    const bool held =
        buffs != nullptr && (buffs->HasBuff(BuffType::Freeze) || buffs->HasBuff(BuffType::Enwind) ||
                             buffs->HasBuff(BuffType::OnFire));
    // Uses shown from the previous call, so it has to come before the next line. The first held
    // frame gives age 0, and the next ones at dt 0.02 give 0.02 and 0.04. Release resets it.
    age = held && shown ? age + dt : 0.0f;
    shown = held;
}

// UIPlayerHUD.

void UIPlayerHUD::Init(Actor& hero, bool isLocal)
{
    // Resets everything a previous hero may have left behind. Each bar's own Init hides it, so
    // nothing is visible until a show call.
    player = &hero;
    local = isLocal;
    if (alertBar != nullptr)
    {
        alertBar->Init();
    }
    if (reviveBar != nullptr)
    {
        reviveBar->Init();
    }
    if (head_bar != nullptr)
    {
        head_bar->Init();
        head_bar->playerName = NameOf(hero);
        head_bar->levelShown = false;
        head_bar->shieldShown = false;
        head_bar->pickupShown = false;
        // The team's loot shows only where loot points are played for.
        head_bar->teamLoot = BattleDefine::match() == MatchDefinition::LootPoint;
        head_bar->teamLootValue = 0;
        const ViewServices* views = ViewServices::Find();
        head_bar->hpColor = views != nullptr && views->colors != nullptr
                                ? views->colors->GetTeamColor(hero, true)
                                : dm::engine::scene::Color{1, 1, 1, 1};
    }
    // Made once and kept; later calls only bind the existing bar to the new hero.
    if (!battleTestBar && makeBattleTestBar)
    {
        battleTestBar = makeBattleTestBar();
    }
    if (battleTestBar)
    {
        battleTestBar->Init(hero);
    }
    // An end time of 0 is already past, so no sign is carried over.
    localSignUntil = 0.0;
    breakFree = {};
}

void UIPlayerHUD::ToggleBattleTestBar()
{
    if (battleTestBar)
    {
        battleTestBar->Toggle();
    }
}

// Closes the three bars at once and ends the local player's sign; the battle test bar is left as
// it is.
void UIPlayerHUD::Hide()
{
    localSignUntil = 0.0;
    for (ActorBar* bar : {static_cast<ActorBar*>(alertBar), static_cast<ActorBar*>(head_bar),
                          static_cast<ActorBar*>(reviveBar)})
    {
        if (bar != nullptr)
        {
            bar->HideBar(0.0f);
        }
    }
}

void UIPlayerHUD::Clearup()
{
    if (battleTestBar)
    {
        battleTestBar->Clearup();
    }
    // With no player, the HP, SP and level refreshes and new alerts do nothing until the next
    // Init.
    player = nullptr;
    UIHud::Clearup();
}

void UIPlayerHUD::ForceTransform()
{
    UIHud::ForceTransform();
}

void UIPlayerHUD::ShowHeadBar(bool show)
{
    if (head_bar == nullptr)
    {
        return;
    }
    if (show)
    {
        // A duration of 0 keeps the bar up until it is hidden. The refreshes after it bring in HP,
        // SP and level changes from while it was away.
        head_bar->ShowBar(0.0f, 0.0f);
        RefreshHP();
        RefreahSP();
        RefreshLevel();
        head_bar->pickupShown = false;
    }
    else
    {
        head_bar->HideBar(0.0f);
    }
}

void UIPlayerHUD::RefreshHP()
{
    if (head_bar != nullptr && player != nullptr)
    {
        const float limit = player->HpLimit().ToFloat();
        // HP 37.2 of 50 gives a fill of 0.744, and the text below reads 38. A limit of zero gives
        // an empty bar.
        head_bar->hpFill = limit > 0.0f ? std::clamp(player->HP().ToFloat() / limit, 0.0f, 1.0f) : 0.0f;
        head_bar->hpText = static_cast<int>(std::ceil(player->HP().ToFloat()));
    }
}

void UIPlayerHUD::RefreshLevel()
{
    const HudLevelTable* levels = BattleContext::Current().FindSlot<HudLevelTable>();
    const auto* stats = player != nullptr ? player->property->AsPlayerProperty() : nullptr;
    // When any of these is missing, or no need is known for the level, the level display stays as
    // it was, which after Init means off.
    if (head_bar == nullptr || levels == nullptr || !levels->need || stats == nullptr)
    {
        return;
    }
    const std::optional<std::int32_t> need = levels->need(stats->Level);
    if (!need)
    {
        return;
    }
    head_bar->levelShown = true;
    head_bar->level = stats->Level;
    // 30 EXP towards a need of 120 fills a quarter; a need of zero or less gives 0 without
    // dividing.
    head_bar->levelFill =
        *need > 0 ? (stats->EXP() / dm::engine::fixmath::Fixed::FromInt(*need)).ToFloat() : 0.0f;
}

void UIPlayerHUD::PickupExp(float value)
{
    if (head_bar != nullptr)
    {
        head_bar->PickupExp(value);
    }
}

void UIPlayerHUD::SetShieldActive(bool active, float hitsLeft)
{
    if (head_bar != nullptr)
    {
        head_bar->SetShieldActive(active, hitsLeft);
    }
}

void UIPlayerHUD::RefreshShield(float progress, float hitsLeft)
{
    if (head_bar != nullptr)
    {
        head_bar->RefreshShield(progress, hitsLeft);
    }
}

void UIPlayerHUD::ShowAlert(std::string_view text, float duration, float delay)
{
    if (alertBar == nullptr || player == nullptr)
    {
        return;
    }
    IBattlePresentation* presentation = BattleUtil::presentation();
    // Kept in a local because the view passed below points into it. An empty translation falls
    // back to the text as given.
    const std::string shown = presentation != nullptr ? presentation->Translate(text) : std::string();
    alertBar->ShowAlert(shown.empty() ? text : std::string_view(shown), player->isAlive(), duration, delay);
}

void UIPlayerHUD::ShowReviveBar(bool show)
{
    if (reviveBar == nullptr)
    {
        return;
    }
    if (show)
    {
        reviveBar->ShowBar(0.0f, 0.0f);
    }
    else
    {
        reviveBar->HideBar(0.0f);
    }
}

void UIPlayerHUD::RefreahSP()
{
    if (head_bar != nullptr && player != nullptr)
    {
        head_bar->RefreshSP(player->SpLimit(), player->SP());
    }
}

void UIPlayerHUD::SyncSPProgress(float progress)
{
    if (head_bar != nullptr)
    {
        head_bar->SyncSPProgress(progress);
    }
}

void UIPlayerHUD::ShowLocalPlayerSign(float seconds)
{
    // Stores the end on the real clock and not a countdown, so a new call replaces the old end
    // time.
    localSignUntil = RealNow(*this) + static_cast<double>(seconds);
}

// UIMonsterHud.

void UIMonsterHud::Init(Actor& target, bool isBoss)
{
    monster = &target;
    boss = isBoss;
    if (head_bar != nullptr)
    {
        head_bar->Init();
    }
}

void UIMonsterHud::Show()
{
    // The fill is set before the bar appears, so it does not open with an old value.
    HpFill();
    if (head_bar != nullptr)
    {
        head_bar->ShowBar(0.0f, 0.0f);
    }
}

void UIMonsterHud::Hide()
{
    HideBar(0.0f);
}

void UIMonsterHud::HpFill()
{
    if (head_bar == nullptr || monster == nullptr)
    {
        return;
    }
    head_bar->SetHpFill(monster->HP(), monster->HpLimit());
    if (boss)
    {
        using dm::engine::fixmath::Fixed;
        const Fixed limit = monster->HpLimit();
        // The boss's HP in percent, rounded up: 50 of 200 gives 25%, and 1 of 300 still gives 1%,
        // so 0% appears only when no HP is left.
        const Fixed share =
            limit != Fixed::Zero() ? monster->HP() / limit * Fixed::FromInt(100) : Fixed::Zero();
        hptxt = std::to_string(static_cast<int>(std::ceil(share.ToFloat()))) + "%";
    }
}

// A boss's bar has a fixed place measured from the middle of the view, while other monsters' bars
// sit on their target.
void UIMonsterHud::ForceTransform()
{
    if (!boss)
    {
        UIHud::ForceTransform();
        return;
    }
    const auto* camera = BattleCamera();
    if (camera == nullptr || targetTrans.Get() == nullptr)
    {
        return;
    }
    const auto rect = camera->PixelRect();
    // bossPos is taken at a view height of 720. At a height of 1440 the scale is 2, so an offset
    // of 300 becomes 600 pixels. The width uses the same scale, which keeps the proportions.
    const float scale = rect.height / 720.0f;
    screen = {rect.x + rect.width * 0.5f + bossPos.x * scale,
              rect.y + rect.height * 0.5f + bossPos.y * scale};
}

void UIMonsterHud::OnScreenRule()
{
    if (!boss)
    {
        UIHud::OnScreenRule();
        return;
    }
    // A boss's bar stays visible even when the boss is out of view. It is placed again each frame,
    // so it follows changes in the size of the view.
    alpha = 1.0f;
    ForceTransform();
}

void UIMonsterHud::HideBar(float delay)
{
    if (head_bar != nullptr)
    {
        head_bar->HideBar(delay);
    }
}

void UIMonsterHud::Clearup()
{
    // Makes later HpFill calls do nothing.
    monster = nullptr;
    UIHud::Clearup();
}

// UIDamageHud.

void UIDamageHud::PlayDamage(std::vector<DamageData> list)
{
    if (list.empty())
    {
        return;
    }
    const double now = GetGameObject().GetWorld().Time().realtimeSinceStartup;
    // A list also waits when others are already queued, even if the interval has passed; otherwise
    // it would overtake them.
    if (!waitQueue.empty() || now - lastTimer < static_cast<double>(minInterval))
    {
        waitQueue.push_back(std::move(list));
        return;
    }
    ShowDamage(std::move(list));
}

void UIDamageHud::ShowDamage(std::vector<DamageData> list)
{
    UIDamageItem& item = GetItem();
    item.Show(std::move(list));
    // A rising number per shown list, by which Sort puts the newest last.
    item.order = ++shownCount_;
    lastTimer = GetGameObject().GetWorld().Time().realtimeSinceStartup;
    // Comes after the item has its list and order, since Sort reads both the active flag and the
    // order.
    Sort();
}

UIDamageItem& UIDamageHud::GetItem()
{
    // Finished items are used again before a new one is added, so the number kept follows the most
    // shown at one time.
    for (UIDamageItem& item : items_)
    {
        if (!item.active)
        {
            return item;
        }
    }
    return items_.emplace_back();
}

void UIDamageHud::Sort()
{
    // shown_ holds pointers into items_, so it is rebuilt whenever an item is taken into use or
    // finishes.
    shown_.clear();
    for (const UIDamageItem& item : items_)
    {
        if (item.active)
        {
            shown_.push_back(&item);
        }
    }
    std::sort(shown_.begin(), shown_.end(),
              [](const UIDamageItem* a, const UIDamageItem* b) { return a->order < b->order; });
}

void UIDamageHud::Update()
{
    const auto& time = GetGameObject().GetWorld().Time();
    bool released = false;
    for (UIDamageItem& item : items_)
    {
        // Items move on scaled time, while the queue below is spaced on real time: slowing the
        // game stretches the numbers but not the gaps.
        if (item.active && !item.Step(time.deltaTime))
        {
            released = true;
        }
    }
    // Sorted once after the loop, however many items ended this frame.
    if (released)
    {
        Sort();
    }
    // Lets out at most one list per frame. With minInterval 0.1, three lists sent together show at
    // 0, from 0.1 and from 0.2 seconds.
    if (!waitQueue.empty() && time.realtimeSinceStartup - lastTimer >= static_cast<double>(minInterval))
    {
        // Moved out before the pop, which destroys the queue's own entry.
        std::vector<DamageData> next = std::move(waitQueue.front());
        waitQueue.pop_front();
        ShowDamage(std::move(next));
    }
}

void UIDamageHud::Clearup()
{
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    {
        it->Clearup();
    }
    shown_.clear();
    waitQueue.clear();
    // A time far in the past lets the first list of the next use show at once.
    lastTimer = -1e9;
    UIHud::Clearup();
}

// OffscreenPointer.

void OffscreenPointer::Clearup()
{
    // The target is dropped before the object is handed back, so a reused pointer does not keep
    // the old one.
    target = nullptr;
    if (UIGameplayManager* huds = UIGameplayManager::Find())
    {
        huds->GiveBack(GetGameObject());
    }
    else
    {
        GetGameObject().SetActive(false);
    }
}

}  // namespace GamePlay
