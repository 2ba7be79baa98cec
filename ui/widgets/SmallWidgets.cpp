/*
 * Small behaviours that each adjust their own element: a spin, safe-area anchors, a fixed
 * rotation, a blink and a joystick arrow. Most of the work is done in Update, while the arrow
 * reacts to events from the joystick it finds among its parents. The safe-area widgets share one
 * cached rectangle.
 */
#include "ui/widgets/SmallWidgets.h"

#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

#include "core/log/BDebug.h"
#include "core/util/ColorExt.h"

#include "ui/widgets/UiScreen.h"

#include <cmath>
#include <numbers>

namespace Quillmere::Tool
{

void RotationUI::Update()
{
    auto& t = GetTransform();
    // The angle is not multiplied by frame time, so the speed follows the frame rate: 1 degree a
    // frame is 60 degrees a second at 60 frames.
    t.SetLocalRotation(t.LocalRotation() *
                       dm::engine::scene::Quaternion::AngleAxis(rotateSpeed, {0.0f, 0.0f, 1.0f}));
}

}  // namespace Quillmere::Tool

dm::engine::ui::RectTransform* SafeAreaRect::rectTransform()
{
    if (!_rect)
    {
        _rect = GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    }
    return _rect.Get();
}

std::array<float, 3> SafeAreaRect::GetCustomerSceneParam()
{
    const auto m = Quillmere::UI::UiScreen::Metrics();
    // The third value is the whole left inset; GetSafeArea does the halving.
    return {static_cast<float>(m.width), static_cast<float>(m.height), m.EffectiveSafeArea().x};
}

dm::engine::render::Rect SafeAreaRect::GetSafeArea()
{
    const auto m = Quillmere::UI::UiScreen::Metrics();
    const auto p = GetCustomerSceneParam();
    // One halving of the left inset: a 96-pixel inset on a 2400-pixel screen takes 0.02 off each side.
    const float f = p[0] > 0.0f ? p[2] * 0.5f / p[0] : 0.0f;
    const bool portrait = m.orientation == dm::engine::platform::ScreenOrientation::Portrait ||
                          m.orientation == dm::engine::platform::ScreenOrientation::PortraitUpsideDown;
    // The rectangle carries corners, not a size: width and height hold the upper anchors. A
    // fraction of 0.02 in landscape gives 0.02, 0, 0.98, 1.
    return portrait ? dm::engine::render::Rect{0.0f, f, 1.0f, 1.0f - f}
                    : dm::engine::render::Rect{f, 0.0f, 1.0f - f, 1.0f};
}

void SafeAreaRect::ApplySafeArea(const dm::engine::render::Rect& area)
{
    if (auto* rt = rectTransform())
    {
        rt->anchorMin = {area.x, area.y};
        rt->anchorMax = {area.width, area.height};
    }
}

void SafeAreaRect::Awake()
{
    // All zeros means not computed yet. A computed rectangle cannot look like this, since its
    // width or height is 1, so later instances reuse the first result at wake.
    if (cacheSafeArea.x == 0.0f && cacheSafeArea.y == 0.0f && cacheSafeArea.width == 0.0f &&
        cacheSafeArea.height == 0.0f)
    {
        cacheSafeArea = GetSafeArea();
    }
    ApplySafeArea(cacheSafeArea);
}

void SafeAreaRect::Update()
{
    cacheSafeArea = GetSafeArea();
    ApplySafeArea(cacheSafeArea);
}

void IgnoreParentRotation::Update()
{
    // Set again each frame because a parent may have turned since the last one.
    GetTransform().SetRotation({});
}

void Blink::Start()
{
    // The first renderer or graphic in component order is taken. With none, both casts in SetAlpha
    // yield null and blinking has no visible effect.
    for (const auto& c : GetGameObject().Components())
    {
        if (dynamic_cast<dm::engine::render::Renderer*>(c.get()) != nullptr ||
            dynamic_cast<dm::engine::ui::Graphic*>(c.get()) != nullptr)
        {
            blinkRenderer = c.get();
            break;
        }
    }
}

void Blink::SetAlpha(float alpha)
{
    auto* c = blinkRenderer.Get();
    if (auto* renderer = dynamic_cast<dm::engine::render::Renderer*>(c))
    {
        const auto& materials = renderer->Materials();
        if (!materials.empty() && materials.front())
        {
            ColorExt::SetAlpha(*materials.front(), alpha);
        }
    }
    else if (auto* graphic = dynamic_cast<dm::engine::ui::Graphic*>(c))
    {
        graphic->color.a = alpha;
        graphic->SetVerticesDirty();
    }
}

void Blink::Step(float frameTime)
{
    if (isBlinking)
    {
        // The frame that toggles adds no time. At a rate of 0.075 and frames of 0.05 seconds, two
        // frames bring the timer to 0.10 and the third toggles.
        if (blinkTimer < blinkRate)
        {
            blinkTimer += frameTime;
        }
        else
        {
            blinkOn = !blinkOn;
            SetAlpha(blinkOn ? 0.5f : 0.0f);
            blinkTimer = 0.0f;
        }
    }
    else
    {
        SetAlpha(0.25f);
    }
}

void Blink::Update()
{
    Step(GetWorld().Time().deltaTime);
}

void Blink::SetScale(int complete, int total)
{
    // Only the x scale follows progress: 3 of 4 gives 0.75 * 0.66 = 0.495. A total of zero or less
    // gives an empty bar instead of a division by zero.
    const float k = total > 0 ? static_cast<float>(complete) / static_cast<float>(total) : 0.0f;
    GetTransform().SetLocalScale({k * 0.66f, 0.66f, 0.66f});
}

void Blink::ResetScale()
{
    GetTransform().SetLocalScale({0.66f, 0.66f, 0.66f});
}

void DirectionArrow::Start()
{
    for (auto* t = &GetTransform(); t != nullptr; t = t->Parent())
    {
        if (auto* j = t->GetGameObject().GetComponent<JoystickBase>())
        {
            joystick = j;
            break;
        }
    }
    JoystickBase* j = joystick.Get();
    if (j == nullptr)
    {
        // A failed start, not a crash: the arrow stays as it is and subscribes to nothing.
        BDebug::LogError(
            "The directional arrow is an optional part of the joystick and it relies on the instance of the "
            "joystick!");
        return;
    }
    // The lambdas capture this, so the returned ids are kept for OnDestroy to unsubscribe with;
    // the joystick could otherwise call a destroyed arrow.
    upListener_ =
        j->onClickUp.AddListener([this](dm::engine::render::Vector2) { GetGameObject().SetActive(false); });
    dragListener_ =
        j->onDragHandler.AddListener([this](dm::engine::render::Vector2 v) { UpdateDirection(v); });
    // Hidden only after subscribing; the first drag with a direction shows it again through
    // UpdateDirection.
    GetGameObject().SetActive(false);
}

void DirectionArrow::OnDestroy()
{
    if (JoystickBase* j = joystick.Get())
    {
        j->onClickUp.RemoveListener(upListener_);
        j->onDragHandler.RemoveListener(dragListener_);
    }
}

void DirectionArrow::UpdateDirection(dm::engine::render::Vector2 v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0.0f)
    {
        return;
    }
    if (!GetGameObject().ActiveSelf())
    {
        GetGameObject().SetActive(true);
    }
    // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp. acos covers
    // 0 to 180 degrees and the sign of y picks the half: (0, -1) gives 90, then -90.
    float a = std::acos(std::clamp(v.x / length, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
    if (v.y <= 0.0f)
    {
        a = -a;
    }
    GetTransform().SetLocalEulerAngles({0.0f, 0.0f, a});
}
