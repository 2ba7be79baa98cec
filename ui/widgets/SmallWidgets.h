#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

#include "ui/widgets/JoystickBase.h"

namespace Quillmere::Tool
{

/// Spins its element about its local z axis by `rotateSpeed` degrees a frame.
class RotationUI : public dm::engine::scene::Component
{
public:
    float rotateSpeed = 1.0f;

protected:
    void Update() override;
};

}  // namespace Quillmere::Tool

/// Fits its element's anchors to the device's safe area, at wake and every frame. Only the left inset
/// is used (halved): off both sides in landscape, off the bottom and the top in portrait.
class SafeAreaRect : public dm::engine::scene::Component
{
public:
    /// Shared by every instance; the zero rect until first computed.
    static inline dm::engine::render::Rect cacheSafeArea{};

    dm::engine::ui::RectTransform* rectTransform();
    /// Screen width, screen height and half the safe area's x.
    static std::array<float, 3> GetCustomerSceneParam();
    static dm::engine::render::Rect GetSafeArea();
    void ApplySafeArea(const dm::engine::render::Rect& area);

protected:
    void Awake() override;
    void Update() override;

private:
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> _rect;
};

/// Keeps its element upright whatever its parents do.
class IgnoreParentRotation : public dm::engine::scene::Component
{
protected:
    void Update() override;
};

/// Blinks its renderer (alpha 0.5 and 0) every `blinkRate` seconds of scaled time while blinking, and
/// holds it at alpha 0.25 otherwise; also a progress bar through its scale.
class Blink : public dm::engine::scene::Component
{
public:
    bool blinkOn = false;
    float blinkTimer = 0.0f;
    float blinkRate = 0.075f;
    bool isBlinking = false;
    int fadeAmt = 0;

    void SetScale(int complete, int total);
    void ResetScale();
    /// One frame of `frameTime` seconds of scaled time.
    void Step(float frameTime);

protected:
    void Start() override;
    void Update() override;

private:
    void SetAlpha(float alpha);
    dm::engine::scene::Ref<dm::engine::scene::Component> blinkRenderer;
};

/// A child of a joystick that points in the drag direction and hides on release.
class DirectionArrow : public dm::engine::scene::Component
{
public:
    dm::engine::scene::Ref<JoystickBase> joystick;

    /// The arrow's rotation for a drag direction (none for a zero vector).
    void UpdateDirection(dm::engine::render::Vector2 v);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int dragListener_ = 0;
    int upListener_ = 0;
};
