/*
 * Turns the battle screen's joysticks and buttons into the local hero's input, one record per
 * frame. Control callbacks only set flags and directions between frames; Tick then works out move,
 * aim, throw and ultimate from them, and Record passes the result to an IHeroInput target and
 * clears the frame's data. The same view drives the lock-on marker, the click and full-bar
 * effects, the hold-throw tip and the tutorial's showing and hiding of controls. Init must find
 * the controls before Enter binds the hero and hooks the events, and Cleanup undoes both so the
 * object can be used again.
 */
#include "battle/hud/input/BattleInputView.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include "core/events/EventManager.h"
#include "core/events/GuideDefine.h"
#include "core/log/BDebug.h"
#include "core/time/TimeUtility.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"

#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/IHeroParts.h"
#include "battle/hud/core/HudReads.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/MatchServices.h"
#include "battle/player/InputMgr.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerActionType.h"
#include "battle/player/PlayerViews.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include "generated/tables/ConstCfg.h"

#include <cmath>

namespace Quillmere::UI
{

namespace
{

// The lock-on marker of the drawn battle, through the match's presentation (none when nobody draws).
class MatchLockOnMarker final : public ILockOnMarker
{
public:
    // Dropping the marker object also takes the drawn marker off the screen, so resetting the
    // owning pointer is enough to clean up.
    ~MatchLockOnMarker() override { Hide(); }
    void Show(GamePlay::Entity& owner, float scale) override
    {
        if (auto* services = Services())
        {
            services->View().ShowLockOnMarker(&owner, scale);
        }
    }
    void Hide() override
    {
        if (auto* services = Services())
        {
            // A null owner is the request to hide; the scale has no use then.
            services->View().ShowLockOnMarker(nullptr, 0.0f);
        }
    }

private:
    // Looked up again on every call rather than kept, because the bound battle can change or end
    // while the marker lives. With no battle or no services, Show and Hide do nothing.
    static GamePlay::World::MatchServices* Services()
    {
        GamePlay::BattleContext* battle = GamePlay::BattleContext::Bound();
        return battle != nullptr ? battle->FindSlot<GamePlay::World::MatchServices>() : nullptr;
    }
};

}  // namespace

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector2;
using dm::engine::scene::GameObject;
using dm::engine::scene::Transform;
using GamePlay::PlayerInputType;

namespace
{

// One factory shared by all views, built on first use. While it is empty, SeizeEnemy falls back to
// MatchLockOnMarker.
std::function<std::unique_ptr<ILockOnMarker>()>& MarkerFactory()
{
    static std::function<std::unique_ptr<ILockOnMarker>()> factory;
    return factory;
}

// The key the tutorial guide sends each time it shows a guide-mask step (the lobby's gameplay bus).
constexpr std::string_view kGuidanceMaskDrag = "UI_GUIDANCE_MASK_DRAG";

// Tells RemoveEvent which control and which event a stored listener id belongs to, since the id
// alone does not say. A new kind needs both a push in AddEvent and a case in RemoveEvent.
enum HookKind : int
{
    kDashPressStart,
    kDashPressEnd,
    kThrowDown,
    kThrowUp,
    kUltimateDown,
    kUltimateDrag,
    kUltimateUp,
};

float Length(dm::engine::render::Vector2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

FixedVector2 ToFixed(dm::engine::render::Vector2 v)
{
    return FixedVector2::FromFloat(FloatVector2{v.x, v.y});
}

// Ten-thousandths, truncated toward zero (non-finite values count as 0).
std::int64_t TenThousandths(float v)
{
    // Scaled in double so that the product is not rounded to float first, and checked before the
    // cast because casting NaN or infinity to an integer is undefined. For example, 0.5 gives 5000
    // and -0.00019 gives -1.
    const double scaled = static_cast<double>(v) * 10000.0;
    return std::isfinite(scaled) ? static_cast<std::int64_t>(scaled) : 0;
}

void Show(const dm::engine::scene::Component* c, bool on)
{
    MonoUtils::SetActive(c, on);
}

}  // namespace

void HeroInput::Record(PlayerInputType type, bool value)
{
    // A downed hero steps no input, so its view is told of a press here: its skull rises.
    const bool press = type == PlayerInputType::Attack || type == PlayerInputType::Dash ||
                       type == PlayerInputType::Throw || type == PlayerInputType::Ultimate;
    // DashHeld and ThrowHeld do not count as presses, so holding the dash button does not raise a
    // skull every frame.
    if (value && press && !hero_.isAlive())
    {
        if (GamePlay::IPlayerAppear* view = hero_.appearance())
        {
            view->EmitSkullParticle();
        }
    }
    // The press is recorded for a downed hero too; only a hero without a playerInput drops it.
    if (hero_.playerInput)
    {
        hero_.playerInput->Record(type, value);
    }
}

void HeroInput::Record(PlayerInputType type, FixedVector2 value)
{
    if (hero_.playerInput)
    {
        hero_.playerInput->Record(type, value);
    }
}

void HeroInput::Send(std::string_view key, FixedVector2 value)
{
    hero_.Send(key, value);
}

// Takes effect the next time a view needs a marker and has none. A view that already made one
// keeps it until Cleanup.
void BattleInputView::SetMarkerFactory(std::function<std::unique_ptr<ILockOnMarker>()> factory)
{
    MarkerFactory() = std::move(factory);
}

// Finds each control by its path under the root, so renaming or moving a node in the layout breaks
// its lookup here. Code that uses a control later checks it for null first, and Tick records
// nothing unless all three joysticks were found.
void BattleInputView::Init(RectTransform& root)
{
    _root = &root;
    Transform& t = root.GetTransform();
    joystick = ExtensionUtil::FindComponent<Joystick>(t, "MoveJoystick");
    melee_btn = ExtensionUtil::FindComponent<ButtonRe>(t, "MeleeButton");
    img_melee_btn = ExtensionUtil::FindComponent<ImageRe>(t, "MeleeButton/Image");
    dash_btn = ExtensionUtil::FindComponent<ButtonRe>(t, "DashButton");
    throw_joy = ExtensionUtil::FindComponent<FireJoystick>(t, "ThrowJoystick");
    img_throw_btn_handle =
        ExtensionUtil::FindComponent<ImageRe>(t, "ThrowJoystick/BackGround/Handle/ImageRe");
    powerup_joy = ExtensionUtil::FindComponent<UltimateJoystick>(t, "PowerupJoystick");
    cancel_btn = ExtensionUtil::FindComponent<ImageRe>(t, "CancelButton");
    pfx_powerup_fill_boom = ExtensionUtil::FindComponent<Quillmere::Tool::ParticlePlayData>(
        t, "Effect_UI_SkillButton_CdComplete");
    pfx_powerup_fill = ExtensionUtil::FindComponent<Quillmere::Tool::ParticlePlayData>(
        t, "PowerupJoystick/BackGround/Effect_UI_SkillButton_Clickable");
    pfx_click =
        ExtensionUtil::FindComponent<Quillmere::Tool::ParticlePlayData>(t, "Effect_UI_SkillButton_Click");
    // Same node as pfx_click: the particle data plays the effect, and this rect moves it to the
    // pressed control.
    pfx_click_rect = ExtensionUtil::FindComponent<RectTransform>(t, "Effect_UI_SkillButton_Click");
    // The tips live on the battle window's tip canvas, beside the input view.
    if (Transform* parent = t.Parent())
    {
        hold_throw_tip = ExtensionUtil::FindComponent<RectTransform>(*parent, "TipView/tip_transf");
        utimate_full_tip = ExtensionUtil::FindComponent<RectTransform>(*parent, "TipView/utimate_tip_transf");
    }
}

// The order matters: the world and hero are read first, because AddEvent subscribes to the hero
// and RefreshPowerupFill reads its ultimate points.
void BattleInputView::Enter(dm::engine::ui::Canvas* canvas)
{
    battleui = canvas;
    m_world = BattleManager::world();
    // A world whose main player is not a Player counts as having no local hero, and Tick then
    // records nothing unless target_ is set.
    localPlayer = m_world != nullptr ? dynamic_cast<GamePlay::Player*>(m_world->mPlayer()) : nullptr;
    heroTarget_ = localPlayer != nullptr ? std::make_shared<HeroInput>(*localPlayer) : nullptr;
    // Hidden directly and not through SetHoldThrowTipActive, which would note the hold-throw as
    // learned if the tip happened to be showing.
    Show(hold_throw_tip.Get(), false);
    AddEvent();
    // Fills the bar from the current points at once, as the next OnUSPChanged may be a long time
    // coming.
    RefreshPowerupFill();
    // Must follow the refresh: a bar that is already full on entry counts there as just filled and
    // starts this effect, which is not wanted at the opening of a battle.
    if (auto* boom = pfx_powerup_fill_boom.Get())
    {
        boom->Stop();
    }
    if (auto* click = pfx_click.Get())
    {
        click->Stop();
    }
    // One above the canvas, so the particles draw over its controls: a canvas at order 10 gives
    // 11, and no canvas gives 1.
    const int order = canvas != nullptr ? canvas->EffectiveSortingOrder() + 1 : 1;
    for (auto* effect : {pfx_powerup_fill_boom.Get(), pfx_powerup_fill.Get(), pfx_click.Get()})
    {
        if (effect != nullptr)
        {
            effect->SetSortingOrder(order);
        }
    }
    Show(cancel_btn.Get(), false);
}

// An explicitly set target_ wins over the hero's own input.
IHeroInput* BattleInputView::Target()
{
    return target_ ? target_.get() : heroTarget_.get();
}

// Runs once per frame. The numbered steps build on each other: the lock-on search comes before the
// aim that uses it, and everything comes before Record, which empties inputData.
void BattleInputView::Tick()
{
    // Comes before the early return, so a click effect still ends on time when there is no hero or
    // a joystick is missing.
    EndClickPfx(false);
    IHeroInput* target = Target();
    if (target == nullptr || !joystick || !throw_joy || !powerup_joy)
    {
        // A battle window without its controls, or a battle without a local hero, records nothing.
        if (!missingLogged_)
        {
            // Logged once, not every frame; Cleanup allows it again.
            missingLogged_ = true;
            BDebug::LogError(target == nullptr ? "BattleInputView: no local hero; no input is recorded"
                                               : "BattleInputView: a joystick is missing from \"InputView\"; "
                                                 "no input is recorded");
        }
        // Presses made meanwhile are dropped, so they do not all fire in the first frame that has
        // a target.
        inputData.Clear();
        return;
    }
    // 1-2: the hold timer runs while the throw joystick is pressed and turns the press into a hold.
    if (isThrowDown && !isThrowHold)
    {
        throwDownTimer += TimeUtility::deltaTime();
    }
    // Once isThrowHold is set the timer stands still, and only a release, a new press, a pause or
    // a freeze ends the hold.
    if (throwDownTimer >= throwHoldTime && !isThrowHold)
    {
        throwDownTimer = 0.0f;
        isThrowHold = true;
        SetHoldThrowTipActive(false);
    }
    // 3: the move is full length or nothing; the drag sets the direction only.
    const Vector2 drag = joystick->dragPosition();
    const float dragLength = Length(drag);
    // The threshold avoids dividing by zero for a stick at rest. A drag of (0, 0.25) becomes (0,
    // 1), so move_y is 10000, the same as for a drag of (0, 1).
    const Vector2 unit =
        dragLength < 0.00001f ? Vector2{} : Vector2{drag.x / dragLength, drag.y / dragLength};
    inputData.move_x = TenThousandths(unit.x);
    inputData.move_y = TenThousandths(unit.y);
    // 4: the lock-on search, every frame: the marker shows over the target.
    lockOnFound_ = false;
    SeizeEnemy();
    // 5
    inputData.ts_move(FixedVector2::ClampMagnitude(inputData.ts_move(), Fixed::One()));
    // 6: throw and aim.
    if (!inputData.attack)
    {
        const Vector2 throwDrag = throw_joy->dragPosition();
        const float m = Length(throwDrag);
        const float s = ConstCfg::dragSensitivity();
        // Three things start a throw: a drag of at least the sensitivity, a hold, or inputThrow
        // already set by a release since the last frame.
        if (m >= s || isThrowHold || inputData.inputThrow)
        {
            inputData.inputThrow = true;
        }
        // With a sensitivity of 0.2, a drag of length 0.5 throws and aims along the drag. A tap
        // has inputThrow set but a drag below 0.2, so it goes to the next branch and aims at the
        // lock-on target with no throw direction of its own.
        if (inputData.inputThrow && m >= s)
        {
            throwDirection = throwDrag;
            inputData.ts_throw(ToFixed(throwDrag));
            inputData.ts_aim(ToFixed(throwDrag));
            SetHoldThrowTipActive(false);
        }
        else if (inputData.inputThrow || inputData.ultimate)
        {
            // Also reached by an ultimate without a throw, so the hero turns to the target as the
            // ultimate goes off.
            inputData.ts_aim(LockOnPosition());
        }
    }
    else
    {
        // Melee turns to the lock-on target; the frame's throw drag is ignored.
        inputData.ts_aim(LockOnPosition());
    }
    // 7: the ultimate's vector.
    Vector2 source = ultimateDirection;
    if (source.x * source.x + source.y * source.y < 1e-10f)
    {
        // No drag or release callback gave a direction since the last frame, so the stick's
        // present position is used. A finger held still thus keeps its aim.
        source = powerup_joy->dragPosition();
    }
    const float sourceLength = Length(source);
    // Only longer vectors are cut to length 1: (3, 4) becomes (0.6, 0.8), while (0, 0.5) stays as
    // it is. Unlike the move, the ultimate keeps how far the stick was pulled.
    if (sourceLength > 1.0f)
    {
        source = {source.x / sourceLength, source.y / sourceLength};
    }
    inputData.ts_ultimate(ToFixed(source));
    // 8-10
    inputData.dashHeld = isDashHold;
    Record();
    // Cleared only after Record, which reads throwDirection for the aim it sends. Left in place,
    // an old direction would hide the device aim in later frames.
    throwDirection = {};
    ultimateDirection = {};
}

// Passes on only what is set: a button that is up is not recorded as false, and a zero vector is
// not recorded at all.
void BattleInputView::Record()
{
    IHeroInput* target = Target();
    if (target == nullptr)
    {
        inputData.Clear();
        return;
    }
    const std::pair<bool, PlayerInputType> buttons[] = {
        {inputData.attack, PlayerInputType::Attack},       {inputData.dash, PlayerInputType::Dash},
        {inputData.dashHeld, PlayerInputType::DashHeld},   {inputData.inputThrow, PlayerInputType::Throw},
        {inputData.throwHeld, PlayerInputType::ThrowHeld}, {inputData.ultimate, PlayerInputType::Ultimate},
    };
    for (const auto& [pressed, type] : buttons)
    {
        if (pressed)
        {
            target->Record(type, true);
        }
    }
    // Read once because it is used twice, for the recorded direction and for the aim sent below.
    const FixedVector2 ultimate = inputData.ts_ultimate();
    const std::pair<FixedVector2, PlayerInputType> vectors[] = {
        {inputData.ts_move(), PlayerInputType::Move},
        {inputData.ts_aim(), PlayerInputType::Rotate},
        {inputData.ts_throw(), PlayerInputType::FireDirection},
        {ultimate, PlayerInputType::UltimateDirection},
    };
    for (const auto& [v, type] : vectors)
    {
        // A vector read back from the input is whole ten-thousandths, so one that is not zero has a
        // length (a part of 0.0001 squares to 42 in the last place): no square root is needed.
        if (v != FixedVector2::Zero())
        {
            target->Record(type, v);
        }
    }
    // One send a frame: the screen's aim, else the keys' or controllers' (one sender, so the indicators
    // do not flicker between the two).
    const FixedVector2 throwAim = ToFixed(throwDirection);
    // Unlike the records above, both aims are sent even when they are zero.
    target->Send(GamePlay::PlayerActionType::OnAim,
                 throwAim != FixedVector2::Zero() ? throwAim : deviceThrowAim_);
    target->Send(GamePlay::PlayerActionType::OnUltimateAim,
                 ultimate != FixedVector2::Zero() ? ultimate : deviceUltimateAim_);
    // Device aims last one frame, so a key or controller has to set them again for each frame it
    // aims.
    deviceThrowAim_ = {};
    deviceUltimateAim_ = {};
    inputData.Clear();
}

// Runs the search only if this frame has not done so yet. Tick clears lockOnFound_ and searches
// straight away, so its later calls reuse that result.
BattleInputView::FixedVector2 BattleInputView::LockOnPosition()
{
    if (!lockOnFound_)
    {
        SeizeEnemy();
    }
    return seizeEnemyPosition;
}

// Looks for the nearest fitting target in a fixed order: a player first, and a monster only when
// no player was found. The position stays zero when there is neither, and Record then sends no
// rotation.
void BattleInputView::SeizeEnemy()
{
    lockOnFound_ = true;
    seizeEnemyPosition = FixedVector2::Zero();
    GamePlay::Actor* owner = nullptr;
    if (localPlayer != nullptr)
    {
        const float distance = ConstCfg::AutoThrowAimDistance();
        GamePlay::Actor* target = nullptr;
        if (GamePlay::BattleUtil::AutoAimPlayer(*localPlayer, distance, target, false) && target != nullptr)
        {
            // A target that is not visible gets no marker, yet its position below still serves as
            // the aim.
            owner = target->IsVisble() ? target : nullptr;
            const auto* hero = dynamic_cast<const GamePlay::IHeroParts*>(target);
            // For a hero in tussocky the aim uses visbleposition instead of the real position.
            seizeEnemyPosition =
                hero != nullptr && hero->IsInTussocky() ? hero->visbleposition() : target->TS_Position();
        }
        else if (GamePlay::BattleUtil::AutoAimMonster(*localPlayer, distance, target, false) &&
                 target != nullptr)
        {
            owner = target->IsVisble() ? target : nullptr;
            seizeEnemyPosition = target->TS_Position();
        }
    }
    if (owner == nullptr)
    {
        // The marker is hidden but kept, so the next target reuses it.
        if (seizeEnemy)
        {
            seizeEnemy->Hide();
        }
        return;
    }
    if (!seizeEnemy)
    {
        // Made on the first visible target. A factory may return null, in which case nothing is
        // drawn and it is asked again at the next search.
        seizeEnemy = MarkerFactory() ? MarkerFactory()() : std::make_unique<MatchLockOnMarker>();
    }
    if (seizeEnemy)
    {
        seizeEnemy->Show(*owner, kMarkerScale);
    }
}

// Hiding a tip that is on screen counts as the player having learned the hold-throw. Code that
// hides it for another reason must call Show directly.
void BattleInputView::SetHoldThrowTipActive(bool active)
{
    RectTransform* tip = hold_throw_tip.Get();
    if (tip == nullptr)
    {
        return;
    }
    // Tested before the tip is switched off. Tick can call this every frame of a drag, and the
    // test limits the write to the call that really hides the tip.
    if (!active && tip->GetGameObject().ActiveInHierarchy() && m_world != nullptr)
    {
        // The player has found the hold-throw: later matches do not show the tip.
        if (auto* runner = dynamic_cast<GamePlay::World::MatchRunner*>(m_world->matchRunner.get()))
        {
            runner->WriteHoldThrow();
        }
    }
    Show(tip, active);
}

void BattleInputView::RefreshPowerupFill()
{
    UltimateJoystick* ultimate = powerup_joy.Get();
    if (ultimate == nullptr || localPlayer == nullptr)
    {
        return;
    }
    // Read before FillSp changes it, so the burst effect plays only on the step from not full to
    // full and not on every change while the bar stays full.
    const bool wasFull = ultimate->IsFill();
    ultimate->FillSp(localPlayer->ultimateSP().ToFloat(), localPlayer->ultimateSpLimit().ToFloat());
    const bool isFull = ultimate->IsFill();
    if (isFull && !wasFull)
    {
        if (auto* boom = pfx_powerup_fill_boom.Get())
        {
            boom->Play(false);
        }
    }
    Show(pfx_powerup_fill.Get(), isFull);
    // The tip for a full bar is meant for new players and shows only in the rookie period.
    Show(utimate_full_tip.Get(), isFull && GamePlay::BattleDefine::rookiePeriod());
}

// Tells whether a screen point lies inside the cancel button. Without a button the answer is
// false, so releasing the ultimate then always fires it.
bool BattleInputView::InCancelRange(Vector2 screen) const
{
    const RectTransform* area =
        cancel_btn ? cancel_btn->GetGameObject().GetComponent<RectTransform>() : nullptr;
    if (area == nullptr)
    {
        return false;
    }
    const Transform& t = area->GetTransform();
    const Transform* parent = t.Parent();
    const auto rect = area->GetRect();
    const auto scale = t.LocalScale();
    // Screen-space canvases are laid out in screen pixels: the pointer and the area's centre (whatever
    // its pivot) both go into the parent's space.
    const auto centre = area->WorldRect().Center();
    const auto p = parent != nullptr ? parent->InverseTransformPoint({screen.x, screen.y, 0.0f})
                                     : dm::engine::scene::Vector3{screen.x, screen.y, 0.0f};
    const auto c = parent != nullptr ? parent->InverseTransformPoint({centre.x, centre.y, 0.0f})
                                     : dm::engine::scene::Vector3{centre.x, centre.y, 0.0f};
    // The rect is in the button's own units, and its local scale brings it into the parent's,
    // where p and c are. With a width of 200, a scale of 1 and a centre at x 500, 599 is inside
    // and 600 is not.
    return std::fabs(p.y - c.y) < rect.height * scale.y * 0.5f &&
           std::fabs(p.x - c.x) < rect.width * scale.x * 0.5f;
}

void BattleInputView::PlayClickPfx(const Transform* at)
{
    RectTransform* rect = pfx_click_rect.Get();
    if (at == nullptr || rect == nullptr)
    {
        return;
    }
    const Transform* parent = rect->GetTransform().Parent();
    // The control's centre, whatever its pivot.
    auto world = at->Position();
    if (const auto* control = at->GetGameObject().GetComponent<RectTransform>())
    {
        const auto centre = control->WorldRect().Center();
        // Only x and y move to the centre; the depth stays that of the control.
        world = {centre.x, centre.y, world.z};
    }
    const auto local = parent != nullptr ? parent->InverseTransformPoint(world) : world;
    rect->anchoredPosition = {local.x, local.y};
    if (auto* click = pfx_click.Get())
    {
        // Stopped first, so a second click restarts an effect that is still running, and the stop
        // time below is set anew.
        click->Stop();
        click->Play(false);
        // The effect does not end itself: it is stopped once its time has run, on real time.
        clickStopAt_ =
            RealNow() + static_cast<double>(click->time_max > 0.0f ? click->time_max : kClickSeconds);
    }
}

// Real time goes on while game time is paused or slowed, so the effect still ends.
double BattleInputView::RealNow() const
{
    const auto* click = pfx_click.Get();
    return click != nullptr ? click->GetWorld().Time().realtimeSinceStartup : 0.0;
}

// A negative clickStopAt_ means that nothing is waiting to be stopped. Passing true skips the
// wait: an effect started at 10.0 with a time_max of 0.5 otherwise runs until 10.5.
void BattleInputView::EndClickPfx(bool now)
{
    auto* click = pfx_click.Get();
    if (click == nullptr || clickStopAt_ < 0.0 || (!now && RealNow() < clickStopAt_))
    {
        return;
    }
    click->Stop();
    clickStopAt_ = -1.0;
}

// Leaves isThrowHold alone on purpose: OnThrowJoysitckUp calls this first and then still needs to
// know whether the press had become a hold.
void BattleInputView::ResetHoleThrowTimer()
{
    throwDownTimer = 0.0f;
    isThrowDown = false;
}

void BattleInputView::OnClickDashBtn()
{
    // Only a flag: it waits in inputData until the next Tick records it.
    inputData.dash = true;
    PlayClickPfx(dash_btn ? &dash_btn->GetTransform() : nullptr);
}

void BattleInputView::OnPressStartDashBtn()
{
    BDebug::Log("长按冲刺", BDebug::DebugColor::white);
    if (localPlayer != nullptr && localPlayer->playerInput)
    {
        // A new long press lifts any block left on the held dash.
        localPlayer->playerInput->dashHeldIsBlocked = false;
    }
    // Kept outside inputData, which is cleared every frame; Tick copies it in until the press
    // ends.
    isDashHold = true;
}

void BattleInputView::OnPressEndDashBtn()
{
    isDashHold = false;
    BDebug::Log("取消长按冲刺", BDebug::DebugColor::white);
}

void BattleInputView::OnClickMeleeBtn()
{
    // In the next Tick this takes precedence over a throw drag.
    inputData.attack = true;
    PlayClickPfx(melee_btn ? &melee_btn->GetTransform() : nullptr);
}

void BattleInputView::OnThrowJoysitckDown(Vector2 /*screen*/)
{
    throwDownTimer = 0.0f;
    isThrowDown = true;
    isThrowHold = false;
}

void BattleInputView::OnThrowJoysitckUp(Vector2 /*screen*/)
{
    ResetHoleThrowTimer();
    // A tap or a short drag throws on release; a hold has been throwing every frame.
    if (!isThrowHold)
    {
        inputData.inputThrow = true;
    }
    // Cleared only after the test above, which must still see the hold.
    isThrowHold = false;
    PlayClickPfx(throw_joy ? &throw_joy->GetTransform() : nullptr);
}

void BattleInputView::OnPowerupJoyDown(Vector2 /*screen*/)
{
    // The cancel button appears only while the ultimate can be dragged, the same condition under
    // which a release can fire it.
    if (UltimateJoystick* ultimate = powerup_joy.Get(); ultimate != nullptr && ultimate->enableDrag())
    {
        Show(cancel_btn.Get(), true);
    }
}

void BattleInputView::OnPowerupJoyDrag(Vector2 /*drag*/)
{
    if (UltimateJoystick* ultimate = powerup_joy.Get())
    {
        // Takes the joystick's own position rather than the event's argument, so dragging and
        // releasing use the same measure.
        ultimateDirection = ultimate->dragPosition();
    }
}

void BattleInputView::OnPowerupJoyUp(Vector2 screen)
{
    UltimateJoystick* ultimate = powerup_joy.Get();
    if (ultimate == nullptr || !ultimate->enableDrag())
    {
        return;
    }
    Show(cancel_btn.Get(), false);
    // Returning before the flag is set is what cancels the ultimate. The button has just been
    // hidden, but the test looks only at its rectangle, not at whether it is active.
    if (InCancelRange(screen))
    {
        return;
    }
    inputData.ultimate = true;
    // Kept for the next Tick, which prefers it to the stick's position at that time.
    ultimateDirection = ultimate->dragPosition();
    PlayClickPfx(&ultimate->GetTransform());
}

// Called when the guide shows a mask step, so that a finger already on the move or throw stick
// does not keep steering beneath it.
void BattleInputView::CancelDrag()
{
    for (Joystick* stick : {static_cast<Joystick*>(joystick.Get()), static_cast<Joystick*>(throw_joy.Get())})
    {
        if (stick != nullptr)
        {
            // Off and on again: the joystick lets go of its finger.
            stick->SetEnabled(false);
            stick->SetEnabled(true);
        }
    }
}

// Hides all controls at once; the events below bring them back one at a time as the tutorial
// reaches them. The tip is hidden directly, so this does not count as the player having learned
// it.
void BattleInputView::OnDisableInputEvent(Quillmere::Core::EventData&)
{
    Show(joystick.Get(), false);
    Show(melee_btn.Get(), false);
    Show(dash_btn.Get(), false);
    Show(throw_joy.Get(), false);
    Show(powerup_joy.Get(), false);
    Show(hold_throw_tip.Get(), false);
}

void BattleInputView::OnShowMoveJoyEvent(Quillmere::Core::EventData&)
{
    Show(joystick.Get(), true);
}

void BattleInputView::OnShowMeleeEvent(Quillmere::Core::EventData&)
{
    Show(melee_btn.Get(), true);
}

void BattleInputView::OnShowThrowJoyEvent(Quillmere::Core::EventData&)
{
    Show(throw_joy.Get(), true);
    Show(hold_throw_tip.Get(), true);
}

void BattleInputView::OnShowPowerupJoyEvent(Quillmere::Core::EventData&)
{
    Show(powerup_joy.Get(), true);
}

void BattleInputView::OnShowDashEvent(Quillmere::Core::EventData&)
{
    Show(dash_btn.Get(), true);
}

// A throw press held into a pause no longer counts towards a hold; a new press has to start the
// timer again.
void BattleInputView::HandlerPasueEvent()
{
    isThrowHold = false;
    ResetHoleThrowTimer();
}

void BattleInputView::HandlerMatchLocalDataHoldThrowEvent(Quillmere::Core::EventData& ev)
{
    // The payload says the player has already used the hold-throw.
    Show(hold_throw_tip.Get(), !ev.booldata);
}

void BattleInputView::HandlerUSPChangedEvent(GamePlay::EEventData*)
{
    RefreshPowerupFill();
}

// Removes old hooks first, so entering twice does not make each press count twice. The listeners
// hold a raw pointer to this view, so RemoveEvent must run before the view goes away.
void BattleInputView::AddEvent()
{
    RemoveEvent();
    hooked_ = true;
    ExtensionUtil::AddClickEvent(dash_btn.Get(),
                                 ExtensionUtil::ClickCallback::Bind<&BattleInputView::OnClickDashBtn>(this));
    ExtensionUtil::AddClickEvent(melee_btn.Get(),
                                 ExtensionUtil::ClickCallback::Bind<&BattleInputView::OnClickMeleeBtn>(this));
    if (ButtonRe* dash = dash_btn.Get())
    {
        hooks_.push_back(
            {dash->onPressStart.AddListener([this] { OnPressStartDashBtn(); }), kDashPressStart});
        hooks_.push_back({dash->onPressEnd.AddListener([this] { OnPressEndDashBtn(); }), kDashPressEnd});
    }
    if (FireJoystick* stick = throw_joy.Get())
    {
        hooks_.push_back(
            {stick->onClickDown.AddListener([this](Vector2 p) { OnThrowJoysitckDown(p); }), kThrowDown});
        hooks_.push_back(
            {stick->onClickUp.AddListener([this](Vector2 p) { OnThrowJoysitckUp(p); }), kThrowUp});
    }
    if (UltimateJoystick* stick = powerup_joy.Get())
    {
        hooks_.push_back(
            {stick->onClickDown.AddListener([this](Vector2 p) { OnPowerupJoyDown(p); }), kUltimateDown});
        hooks_.push_back(
            {stick->onDragHandler.AddListener([this](Vector2 p) { OnPowerupJoyDrag(p); }), kUltimateDrag});
        hooks_.push_back(
            {stick->onClickUp.AddListener([this](Vector2 p) { OnPowerupJoyUp(p); }), kUltimateUp});
    }

    using Quillmere::Define::GuideDefine;
    // Wraps a member function for listens_, which drops all these subscriptions together in
    // RemoveEvent.
    const auto on =
        [this](std::string_view key, void (BattleInputView::*handler)(Quillmere::Core::EventData&))
    { listens_.Match(key, [this, handler](Quillmere::Core::EventData& ev) { (this->*handler)(ev); }); };
    on(GuideDefine::DISABLE_INPUT_EVENT, &BattleInputView::OnDisableInputEvent);
    on(GuideDefine::SHOW_MOVE_BTN_EVENT, &BattleInputView::OnShowMoveJoyEvent);
    on(GuideDefine::SHOW_MELEE_BTN_EVENT, &BattleInputView::OnShowMeleeEvent);
    on(GuideDefine::SHOW_THROW_BTN_EVENT, &BattleInputView::OnShowThrowJoyEvent);
    on(GuideDefine::SHOW_POWERUP_BTN_EVENT, &BattleInputView::OnShowPowerupJoyEvent);
    on(GuideDefine::SHOW_DASH_BTN_EVENT, &BattleInputView::OnShowDashEvent);
    on(GamePlay::BattleConst::MATCH_RUNNER_START_HOLD_TIP,
       &BattleInputView::HandlerMatchLocalDataHoldThrowEvent);
    listens_.Match(GamePlay::BattleConst::BATTLE_WORLD_PAUSE,
                   [this](Quillmere::Core::EventData&) { HandlerPasueEvent(); });
    EventManager<>::Register(kGuidanceMaskDrag,
                             Quillmere::Core::Action::Bind<&BattleInputView::CancelDrag>(this));
    if (localPlayer != nullptr)
    {
        localPlayer->Register(
            GamePlay::PlayerActionType::OnUSPChanged,
            GamePlay::EventMgr::Handler::Bind<&BattleInputView::HandlerUSPChangedEvent>(this));
        // Remembers that the hero was really subscribed, since a battle without a local hero skips
        // this.
        uspHooked_ = true;
    }
}

// May be called repeatedly: Hiding and Cleanup both call it, and hooked_ turns the second call
// into a no-op.
void BattleInputView::RemoveEvent()
{
    if (!hooked_)
    {
        return;
    }
    hooked_ = false;
    // Has to bind the same method and object as AddEvent did, as that pair is what identifies the
    // callback.
    ExtensionUtil::RemoveClickEvent(
        dash_btn.Get(), ExtensionUtil::ClickCallback::Bind<&BattleInputView::OnClickDashBtn>(this));
    ExtensionUtil::RemoveClickEvent(
        melee_btn.Get(), ExtensionUtil::ClickCallback::Bind<&BattleInputView::OnClickMeleeBtn>(this));
    for (const Hook& h : hooks_)
    {
        // Each control is looked up again and checked, because it may have been destroyed before
        // the view lets go of it.
        switch (h.kind)
        {
            case kDashPressStart:
                if (ButtonRe* b = dash_btn.Get())
                {
                    b->onPressStart.RemoveListener(h.id);
                }
                break;
            case kDashPressEnd:
                if (ButtonRe* b = dash_btn.Get())
                {
                    b->onPressEnd.RemoveListener(h.id);
                }
                break;
            case kThrowDown:
                if (FireJoystick* s = throw_joy.Get())
                {
                    s->onClickDown.RemoveListener(h.id);
                }
                break;
            case kThrowUp:
                if (FireJoystick* s = throw_joy.Get())
                {
                    s->onClickUp.RemoveListener(h.id);
                }
                break;
            case kUltimateDown:
                if (UltimateJoystick* s = powerup_joy.Get())
                {
                    s->onClickDown.RemoveListener(h.id);
                }
                break;
            case kUltimateDrag:
                if (UltimateJoystick* s = powerup_joy.Get())
                {
                    s->onDragHandler.RemoveListener(h.id);
                }
                break;
            case kUltimateUp:
                if (UltimateJoystick* s = powerup_joy.Get())
                {
                    s->onClickUp.RemoveListener(h.id);
                }
                break;
            default:
                break;
        }
    }
    hooks_.clear();
    listens_.Clear();
    EventManager<>::UnRegister(kGuidanceMaskDrag,
                               Quillmere::Core::Action::Bind<&BattleInputView::CancelDrag>(this));
    // A hero whose world went first took its handlers with it.
    if (uspHooked_ && localPlayer != nullptr && localPlayer == HudReads::LocalPlayer())
    {
        // Reached only if the stored pointer is still the current local player. The pointers are
        // compared without touching the old hero, which may already be gone.
        localPlayer->UnRegister(
            GamePlay::PlayerActionType::OnUSPChanged,
            GamePlay::EventMgr::Handler::Bind<&BattleInputView::HandlerUSPChangedEvent>(this));
    }
    uspHooked_ = false;
}

// Drops all held state, because a release may never arrive while the controls are hidden; without
// this a dash or throw could go on by itself afterwards. The event hooks stay in place.
void BattleInputView::Freeze()
{
    isDashHold = false;
    isThrowDown = false;
    isThrowHold = false;
    throwDownTimer = 0.0f;
    if (auto* click = pfx_click.Get())
    {
        click->Stop();
        clickStopAt_ = -1.0;
    }
    if (seizeEnemy)
    {
        seizeEnemy->Hide();
    }
    Show(_root.Get(), false);
}

// Only shows the controls again. Holds dropped by Freeze are not restored, so the player has to
// press anew.
void BattleInputView::UnFreeze()
{
    Show(_root.Get(), true);
}

void BattleInputView::Hiding()
{
    RemoveEvent();
}

void BattleInputView::Cleanup()
{
    // Must come first: it needs the control handles and localPlayer that are cleared below to find
    // what to unhook.
    RemoveEvent();
    _root = {};
    joystick = {};
    melee_btn = {};
    img_melee_btn = {};
    dash_btn = {};
    throw_joy = {};
    img_throw_btn_handle = {};
    powerup_joy = {};
    cancel_btn = {};
    pfx_powerup_fill_boom = {};
    pfx_powerup_fill = {};
    pfx_click = {};
    pfx_click_rect = {};
    hold_throw_tip = {};
    utimate_full_tip = {};
    battleui = {};
    m_world = nullptr;
    localPlayer = nullptr;
    heroTarget_.reset();
    target_.reset();
    // Destroying the default marker also hides it in the battle view.
    seizeEnemy.reset();
    inputData.Clear();
    throwDownTimer = 0.0f;
    isThrowDown = false;
    isThrowHold = false;
    isDashHold = false;
    missingLogged_ = false;
    IPoolObject::Cleanup();
}

}  // namespace Quillmere::UI
