#pragma once

#include "engine/fixmath/FixedVector2.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include "core/events/EventData.h"
#include "core/pools/IPoolObject.h"

#include "battle/entity/EEventData.h"
#include "battle/entity/InputData.h"
#include "battle/hud/core/HudListens.h"
#include "battle/hud/input/Joystick.h"
#include "battle/player/PlayerInputType.h"
#include "ui/effects/ParticlePlayData.h"
#include "ui/text/ImageRe.h"
#include "ui/widgets/ButtonRe.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace GamePlay
{
class Actor;
class Entity;
class Player;
namespace World
{
class GameWorld;
}
}  // namespace GamePlay

namespace Quillmere::UI
{

/// Where the input view writes a frame: the local hero's input recorder and the hero's own aim events.
/// HeroInput is the battle's; tests put a recording one in its place.
class IHeroInput
{
public:
    virtual ~IHeroInput() = default;
    virtual void Record(GamePlay::PlayerInputType type, bool value) = 0;
    virtual void Record(GamePlay::PlayerInputType type, dm::engine::fixmath::FixedVector2 value) = 0;
    /// A per-entity event of the hero with a vector.
    virtual void Send(std::string_view key, dm::engine::fixmath::FixedVector2 value) = 0;
};

/// The hero's input component and event hub.
class HeroInput final : public IHeroInput
{
public:
    explicit HeroInput(GamePlay::Player& hero) : hero_(hero) {}
    void Record(GamePlay::PlayerInputType type, bool value) override;
    void Record(GamePlay::PlayerInputType type, dm::engine::fixmath::FixedVector2 value) override;
    void Send(std::string_view key, dm::engine::fixmath::FixedVector2 value) override;

private:
    GamePlay::Player& hero_;
};

/// The marker over the enemy that taps and holds aim at: an adornment of the battle's views. Without
/// one nothing is shown, and the aim still turns to the target.
class ILockOnMarker
{
public:
    virtual ~ILockOnMarker() = default;
    /// Over the view of `owner`, at `scale` times the view's own scale.
    virtual void Show(GamePlay::Entity& owner, float scale) = 0;
    virtual void Hide() = 0;
};

/// Turns the touches on the battle window's controls into the local hero's input: once per rendered
/// frame while the battle plays it builds one input frame from the move joystick, the melee and dash
/// buttons (a long press sprints), the throw joystick (a drag past the drag sensitivity throws at once, a
/// tap throws on release, a press held 0.66 s keeps throwing at the lock-on target) and the ultimate
/// joystick (cast on release outside its cancel area), records it into the hero, raises the hero's aim
/// events and clears it. It also keeps the lock-on target, the ultimate's charge ring and its effects,
/// the two rookie tips, and obeys the tutorial's events that hide and show single controls. A pooled
/// plain object the battle window binds to its "InputView". Main thread.
class BattleInputView : public Quillmere::Resource::IPoolObject
{
public:
    using Vector2 = dm::engine::render::Vector2;
    using FixedVector2 = dm::engine::fixmath::FixedVector2;
    using RectTransform = dm::engine::ui::RectTransform;
    template <typename T>
    using Ref = dm::engine::scene::Ref<T>;

    /// Seconds the throw joystick must be held before a hold-throw starts.
    static constexpr float kThrowHoldTime = 0.66f;
    /// The lock-on marker's size against its owner's.
    static constexpr float kMarkerScale = 0.75f;
    /// How long the click effect shows when its template gives no time.
    static constexpr float kClickSeconds = 0.6f;

    GamePlay::InputData inputData;
    GamePlay::World::GameWorld* m_world = nullptr;
    GamePlay::Player* localPlayer = nullptr;
    Ref<RectTransform> _root;
    Ref<Joystick> joystick;
    Ref<ButtonRe> melee_btn;
    Ref<ImageRe> img_melee_btn;
    Ref<ButtonRe> dash_btn;
    Ref<FireJoystick> throw_joy;
    Ref<ImageRe> img_throw_btn_handle;
    float throwHoldTime = kThrowHoldTime;
    float throwDownTimer = 0.0f;
    Vector2 throwDirection{};
    bool isThrowDown = false;
    bool isThrowHold = false;
    bool isDashHold = false;
    Vector2 ultimateDirection{};
    Ref<UltimateJoystick> powerup_joy;
    Ref<ImageRe> cancel_btn;
    Ref<Quillmere::Tool::ParticlePlayData> pfx_powerup_fill_boom;
    Ref<Quillmere::Tool::ParticlePlayData> pfx_powerup_fill;
    Ref<Quillmere::Tool::ParticlePlayData> pfx_click;
    Ref<RectTransform> pfx_click_rect;
    Ref<RectTransform> hold_throw_tip;
    Ref<RectTransform> utimate_full_tip;
    std::unique_ptr<ILockOnMarker> seizeEnemy;
    /// The lock-on position of the last search (see LockOnPosition).
    FixedVector2 seizeEnemyPosition;
    Ref<dm::engine::ui::Canvas> battleui;

    /// Makes the lock-on marker on first use; none by default (nothing is shown).
    static void SetMarkerFactory(std::function<std::unique_ptr<ILockOnMarker>()> factory);

    /// Binds the controls, effects and tips under `root` (the tips under its parent's "TipView").
    void Init(RectTransform& root);
    /// Takes the battle world and its local hero, hooks the controls and events, sets the charge ring.
    void Enter(dm::engine::ui::Canvas* canvas);
    /// One rendered frame of input (the battle window calls it only while the battle plays).
    void Tick();
    /// Ends any held dash and throw and hides the controls, which resets the joysticks.
    void Freeze();
    void UnFreeze();
    void Hiding();
    void Cleanup() override;

    /// Where the frame goes; the local hero's input component unless a test set another.
    void SetTarget(std::shared_ptr<IHeroInput> target) { target_ = std::move(target); }
    /// The keyboard's and controllers' aims of this frame (a throw's direction, the ultimate's vector;
    /// zero when not aiming). The frame's aim events carry them where the screen's own controls aim at
    /// nothing, so a key-aimed throw shows its rectangle as a drag does; one send uses them up.
    void AimFromDevices(FixedVector2 throwAim, FixedVector2 ultimateAim)
    {
        deviceThrowAim_ = throwAim;
        deviceUltimateAim_ = ultimateAim;
    }
    /// True when the screen point lies strictly inside the ultimate's cancel area.
    bool InCancelRange(Vector2 screen) const;
    void SetHoldThrowTipActive(bool active);
    void RefreshPowerupFill();

    // Control handlers.
    void OnClickDashBtn();
    void OnPressStartDashBtn();
    void OnPressEndDashBtn();
    void OnClickMeleeBtn();
    void OnThrowJoysitckDown(Vector2 screen);
    void OnThrowJoysitckUp(Vector2 screen);
    void OnPowerupJoyDown(Vector2 screen);
    void OnPowerupJoyDrag(Vector2 drag);
    void OnPowerupJoyUp(Vector2 screen);

    // Event handlers.
    void CancelDrag();
    void OnDisableInputEvent(Quillmere::Core::EventData& ev);
    void OnShowMoveJoyEvent(Quillmere::Core::EventData& ev);
    void OnShowMeleeEvent(Quillmere::Core::EventData& ev);
    void OnShowThrowJoyEvent(Quillmere::Core::EventData& ev);
    void OnShowPowerupJoyEvent(Quillmere::Core::EventData& ev);
    void OnShowDashEvent(Quillmere::Core::EventData& ev);
    void HandlerPasueEvent();
    void HandlerMatchLocalDataHoldThrowEvent(Quillmere::Core::EventData& ev);
    void HandlerUSPChangedEvent(GamePlay::EEventData* data);

private:
    struct Hook
    {
        int id = 0;
        int kind = 0;
    };

    void AddEvent();
    void RemoveEvent();
    void Record();
    /// Finds the lock-on target of this frame (its position, the marker over it).
    void SeizeEnemy();
    /// This frame's lock-on position; the search runs at most once a frame.
    FixedVector2 LockOnPosition();
    void ResetHoleThrowTimer();
    void PlayClickPfx(const dm::engine::scene::Transform* at);
    /// Stops the click effect once its time has run (`now`: at once).
    void EndClickPfx(bool now);
    double RealNow() const;
    IHeroInput* Target();

    std::shared_ptr<IHeroInput> target_;
    std::shared_ptr<IHeroInput> heroTarget_;
    FixedVector2 deviceThrowAim_;
    FixedVector2 deviceUltimateAim_;
    std::vector<Hook> hooks_;
    HudListens listens_;
    bool hooked_ = false;
    bool missingLogged_ = false;
    bool uspHooked_ = false;
    bool lockOnFound_ = false;   // the search has run this frame
    double clickStopAt_ = -1.0;  // real time the click effect stops; below 0: none playing
};

}  // namespace Quillmere::UI
