#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include "ui/text/ImageRe.h"
#include "ui/widgets/JoystickBase.h"

#include <climits>
#include <functional>

/// An on-screen joystick of the battle window: one finger at a time moves its handle within `maxRadius`
/// of the press point, and `dragPosition` is the handle's offset over that radius (each component in
/// -1..1, length at most 1). A floating (`dynamic`) joystick moves its base under the finger at each
/// press and back home at the release. Press, release and every change of the drag are raised as
/// events; press and release carry the pointer's screen position, and the release is raised before the
/// joystick resets, so its listeners still read the last drag. Disabling the component (or hiding an
/// object above it) cancels a press. Main thread.
class Joystick : public JoystickBase,
                 public dm::engine::ui::IPointerDownHandler,
                 public dm::engine::ui::IDragHandler,
                 public dm::engine::ui::IPointerUpHandler
{
public:
    using Vector2 = dm::engine::render::Vector2;

    /// Axes along which the handle may move (flags).
    enum Direction : int
    {
        Horizontal = 1,
        Vertical = 2,
    };
    static constexpr int kNoFinger = INT_MIN;

    float maxRadius = 100.0f;
    int activatedAxis = -1;
    bool dynamic = true;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> handle;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> backGround;
    dm::engine::ui::Listeners<Vector2> onClickDown;

    bool enableDrag() const { return enableDrag_; }
    void enableDrag(bool v) { enableDrag_ = v; }
    Vector2 dragPosition() const { return dragPosition_; }
    void dragPosition(Vector2 v) { dragPosition_ = v; }
    Vector2 lastDragPosition() const { return lastDragPosition_; }
    bool IsDraging() const { return fingerId_ != kNoFinger; }
    int fingerId() const { return fingerId_; }
    /// The press point on the screen (x, y).
    Vector2 pointerDownPosition() const { return downPosition_; }
    float onPointerDownTimer() const { return onPointerDownTimer_; }
    Vector2 backGroundOriginLocalPostion() const { return home_; }

    bool DynamicJoystick() const { return dynamic; }
    void DynamicJoystick(bool value);
    /// Fixed mode takes the base's place as its home; then only the knob takes touches in fixed mode
    /// and the whole joystick area in floating mode.
    void ConfigJoystick();
    dm::engine::ui::RectTransform* GetBG() const { return backGround.Get(); }

    void OnPointerDown(dm::engine::ui::PointerEventData& e) override;
    void OnDrag(dm::engine::ui::PointerEventData& e) override;
    void OnPointerUp(dm::engine::ui::PointerEventData& e) override;

    virtual void RestJoystick();

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    virtual void UpdateDragPosition(float radius);

private:
    void FindParts();
    // The base's place as laid out, taken once its parts exist (the panel makes them after Awake).
    void KeepHome();
    void MoveBaseTo(Vector2 screen);

    bool enableDrag_ = true;
    Vector2 dragPosition_{};
    Vector2 lastDragPosition_{};
    Vector2 home_{};
    bool homeKnown_ = false;
    Vector2 downPosition_{};
    int fingerId_ = kNoFinger;
    float onPointerDownTimer_ = 0.0f;
};

/// The throw joystick: it also tells when the handle crosses its inner circle (`insideRodius`), with a
/// short haptic pulse when the handle comes back inside.
class FireJoystick : public Joystick
{
public:
    float insideRodius = 20.0f;
    dm::engine::ui::Listeners<bool> onInsideHandler;

    float laseHandleRodius() const { return laseHandleRodius_; }
    /// The device's short pulse; none by default.
    static void SetHaptics(std::function<void()> pulse);

    void RestJoystick() override;

protected:
    void UpdateDragPosition(float radius) override;

private:
    float laseHandleRodius_ = 0.0f;
};

/// The ultimate joystick: its ring fills with the ultimate's charge, and `point` shows while it is full.
class UltimateJoystick : public Joystick
{
public:
    dm::engine::scene::Ref<ImageRe> sp_fill;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> point;

    /// Fill = current / limit; a limit of 0 or less (or a value that is not a number) fills nothing.
    void FillSp(float current, float limit);
    bool IsFill() const { return GetFill() >= 1.0f; }
    float GetFill() const;

    void RestJoystick() override;
};
