/*
 * Follows one pointer from press to release and turns its distance from the press point into a
 * handle offset and a drag value. A press stores the finger and the press point, drags are
 * measured from that point, and a release raises its event and then calls the virtual
 * RestJoystick, which clears the press. The throw joystick hooks into the drag step to notice its
 * inner circle being crossed, and the ultimate joystick adds a charge ring. The base's home place
 * must be recorded before a floating press moves it, or the reset could not bring it back.
 */
#include "battle/hud/input/Joystick.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

#include "core/time/TimeUtility.h"

#include <algorithm>
#include <cmath>
#include <utility>

using dm::engine::render::Vector2;
using dm::engine::ui::PointerEventData;
using dm::engine::ui::RectTransform;

namespace
{

// Two drags closer than this (squared) are the same drag.
constexpr float kSameDrag = 1e-10f;

// One pulse is shared by all fire joysticks. It is created at first use, so SetHaptics works even
// during static initialisation.
std::function<void()>& Haptics()
{
    static std::function<void()> pulse;
    return pulse;
}

float Length(Vector2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

void SetRaycast(dm::engine::scene::GameObject* go, bool on)
{
    if (go == nullptr)
    {
        return;
    }
    if (auto* image = go->GetComponent<dm::engine::ui::Image>())
    {
        image->raycastTarget = on;
    }
}

}  // namespace

void Joystick::Awake()
{
    KeepHome();
    enableDrag_ = true;
}

void Joystick::Start()
{
    KeepHome();
}

void Joystick::KeepHome()
{
    FindParts();
    // Only the first successful call records the place. A later one could find the base under a
    // finger and take that for its home.
    if (RectTransform* bg = backGround.Get(); bg != nullptr && !homeKnown_)
    {
        home_ = bg->anchoredPosition;
        homeKnown_ = true;
    }
}

void Joystick::FindParts()
{
    if (!backGround)
    {
        if (auto* t = GetTransform().Find("BackGround"))
        {
            backGround = t->GetGameObject().GetComponent<RectTransform>();
        }
    }
    if (!handle)
    {
        if (auto* t = GetTransform().Find("BackGround/Handle"))
        {
            handle = t->GetGameObject().GetComponent<RectTransform>();
        }
    }
}

// Resets without raising onClickUp, so listeners get no release for a press that ends this way.
void Joystick::OnDisable()
{
    RestJoystick();
}

void Joystick::DynamicJoystick(bool value)
{
    if (value != dynamic)
    {
        dynamic = value;
        ConfigJoystick();
    }
}

void Joystick::ConfigJoystick()
{
    FindParts();
    RectTransform* bg = backGround.Get();
    // Only fixed mode takes the home again here, since a floating base may be away from it at this
    // moment.
    if (!dynamic && bg != nullptr)
    {
        home_ = bg->anchoredPosition;
        homeKnown_ = true;
    }
    SetRaycast(&GetGameObject(), dynamic);
    if (RectTransform* knob = handle.Get())
    {
        SetRaycast(&knob->GetGameObject(), !dynamic);
    }
}

void Joystick::OnPointerDown(PointerEventData& e)
{
    // Secondary mouse buttons (-2, -3) and a second finger are not followed.
    if (e.pointerId < -1 || IsDraging())
    {
        return;
    }
    onPointerDownTimer_ = TimeUtility::realtimeSinceStartup();
    fingerId_ = e.pointerId;
    downPosition_ = e.position;
    if (dynamic)
    {
        KeepHome();
        MoveBaseTo(e.position);
    }
    // Raised last, so listeners already find IsDraging true and the base in its new place.
    onClickDown.Invoke(e.position);
}

void Joystick::MoveBaseTo(Vector2 screen)
{
    RectTransform* bg = backGround.Get();
    if (bg == nullptr)
    {
        return;
    }
    // Screen-space canvases are laid out in screen pixels: the base's pivot goes under the finger.
    const auto at = bg->GetTransform().Position();
    const auto scale = bg->GetTransform().Parent() != nullptr ? bg->GetTransform().Parent()->LossyScale()
                                                              : dm::engine::scene::Vector3::One();
    // The gap is in screen pixels but anchoredPosition is in the parent's units: at a parent scale
    // of 2, a gap of 100 pixels moves the base by 50. A scale of zero counts as 1 to avoid
    // dividing by zero.
    const float sx = scale.x != 0.0f ? scale.x : 1.0f;
    const float sy = scale.y != 0.0f ? scale.y : 1.0f;
    bg->anchoredPosition.x += (screen.x - at.x) / sx;
    bg->anchoredPosition.y += (screen.y - at.y) / sy;
    bg->Layout();
}

void Joystick::OnDrag(PointerEventData& e)
{
    if (!enableDrag_ || e.pointerId != fingerId_)
    {
        return;
    }
    const Vector2 d{e.position.x - downPosition_.x, e.position.y - downPosition_.y};
    const float length = Length(d);
    // With maxRadius 100, a drag of (300, 400) has length 500 and unit (0.6, 0.8); the radius is
    // cut to 100, the handle goes to (60, 80) and dragPosition becomes (0.6, 0.8). A horizontal
    // joystick would give (60, 0) and (0.6, 0), as the other component is dropped, not
    // redistributed.
    const float r = std::clamp(length, 0.0f, maxRadius);
    const Vector2 unit = length > 0.0f ? Vector2{d.x / length, d.y / length} : Vector2{};
    const Vector2 local{(activatedAxis & Horizontal) != 0 ? unit.x * r : 0.0f,
                        (activatedAxis & Vertical) != 0 ? unit.y * r : 0.0f};
    if (RectTransform* knob = handle.Get())
    {
        knob->anchoredPosition = local;
    }
    dragPosition_ = maxRadius > 0.0f ? Vector2{local.x / maxRadius, local.y / maxRadius} : Vector2{};
    UpdateDragPosition(r);
}

void Joystick::UpdateDragPosition(float /*radius*/)
{
    const Vector2 change = dragPosition_ - lastDragPosition_;
    // lastDragPosition_ stays as it was here, so tiny steps add up until their sum is large enough
    // to raise an event.
    if (change.x * change.x + change.y * change.y < kSameDrag)
    {
        return;
    }
    // Listeners run before the new value is stored, so lastDragPosition still gives them the
    // previous drag.
    onDragHandler.Invoke(dragPosition_);
    lastDragPosition_ = dragPosition_;
}

void Joystick::OnPointerUp(PointerEventData& e)
{
    if (e.pointerId != fingerId_)
    {
        return;
    }
    onClickUp.Invoke(e.position);
    RestJoystick();
}

void Joystick::RestJoystick()
{
    if (RectTransform* bg = backGround.Get(); bg != nullptr && homeKnown_)
    {
        bg->anchoredPosition = home_;
    }
    onPointerDownTimer_ = 0.0f;
    if (RectTransform* knob = handle.Get())
    {
        knob->anchoredPosition = {};
    }
    fingerId_ = kNoFinger;
    dragPosition_ = {};
    lastDragPosition_ = {};
}

void FireJoystick::SetHaptics(std::function<void()> pulse)
{
    Haptics() = std::move(pulse);
}

void FireJoystick::UpdateDragPosition(float radius)
{
    const float inner = insideRodius;
    const float previous = laseHandleRodius_;
    // With an inner radius of 20, moving from 30 to 10 pulses and raises true, and moving from 10
    // to 30 raises false without a pulse. Either comes before the drag event of the same move.
    if (previous > inner && radius < inner)
    {
        if (Haptics())
        {
            Haptics()();
        }
        onInsideHandler.Invoke(true);
    }
    else if (previous < inner && radius > inner)
    {
        onInsideHandler.Invoke(false);
    }
    Joystick::UpdateDragPosition(radius);
    laseHandleRodius_ = radius;
}

void FireJoystick::RestJoystick()
{
    Joystick::RestJoystick();
    // Each press therefore starts as inside the circle, and its first move beyond it raises false.
    laseHandleRodius_ = 0.0f;
}

void UltimateJoystick::FillSp(float current, float limit)
{
    ImageRe* fill = sp_fill.Get();
    if (fill != nullptr)
    {
        // A limit of 0 or less has no charge to show (the division would be undefined).
        const float share = limit > 0.0f && std::isfinite(current / limit) ? current / limit : 0.0f;
        // An overfull charge is cut to a full ring: 150 of 100 gives 1.5, stored as 1.
        fill->fillAmount = std::clamp(share, 0.0f, 1.0f);
        fill->SetVerticesDirty();
    }
    if (auto* full = point.Get())
    {
        // IsFill reads the ring's fillAmount back, so the ring must be set first; without a ring
        // the fill counts as 0 and the point stays hidden.
        full->SetActive(IsFill());
    }
}

float UltimateJoystick::GetFill() const
{
    const ImageRe* fill = sp_fill.Get();
    return fill != nullptr ? fill->fillAmount : 0.0f;
}

void UltimateJoystick::RestJoystick()
{
    Joystick::RestJoystick();
}
