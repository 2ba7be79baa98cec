/*
 * Frames a set of weighted targets with a perspective camera. Targets live in cameraTargets;
 * routines ease their CameraPosition or Influence, and CameraStep turns the list into a focus
 * point, a zoom distance and finally the camera's position and rotation, with sway and shake on
 * top. The kill-zoom flags restrict which targets may join or leave. FogStep follows the resulting
 * zoom. Reset starts afresh from the current level's box, and field of view changes run apart as
 * tweens.
 */
#include "battle/view/camera/Camera3D.h"

#include "engine/fixmath/FixedVector3.h"
#include "engine/scene/GameObject.h"

#include "core/log/BDebug.h"
#include "core/util/Easing.h"
#include "core/util/VectorExt.h"

#include "battle/level/Level.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"
#include "battle/view/core/BattleReads.h"
#include "battle/view/core/ViewServices.h"
#include "battle/world/BattleManager.h"
#include "battle/world/TimeKeeper.h"

#include "generated/tables/ConstCfg.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace GamePlay
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Quaternion;
using dm::engine::scene::Vector3;

namespace
{

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// The factor is clamped, so a long frame lands on b and never overshoots it.
float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}

Vector3 Add(Vector3 a, Vector3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vector3 Sub(Vector3 a, Vector3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vector3 Scale(Vector3 a, float k)
{
    return {a.x * k, a.y * k, a.z * k};
}
// A vector of almost no length gives zero instead of a division by zero; LookRotation tests for
// that result.
Vector3 Normalize(Vector3 v)
{
    const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return n > 1e-12f ? Scale(v, 1.0f / n) : Vector3{};
}
Vector3 Cross(Vector3 a, Vector3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Level* CurrentLevel()
{
    LevelManager* levels = BattleReads::Levels();
    return levels != nullptr ? levels->currentLevel.Get() : nullptr;
}

// The point rotation in VectorExt works on fixed-point vectors, so the centroid goes there and
// back through these two.
dm::engine::fixmath::FixedVector3 ToFixed(Vector3 v)
{
    using dm::engine::fixmath::Fixed;
    return {Fixed::FromFloat(v.x), Fixed::FromFloat(v.y), Fixed::FromFloat(v.z)};
}

Vector3 ToFloat(dm::engine::fixmath::FixedVector3 v)
{
    return {v.x.ToFloat(), v.y.ToFloat(), v.z.ToFloat()};
}

// The classic permutation of improved noise.
constexpr std::array<std::uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Smooths the blend between lattice cells: the slope is zero at 0 and 1, so neighbouring cells
// join without a kink. Fade(0.5) is 0.125 * 4 = 0.5.
float Fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// The low three bits of the hash choose one of eight gradient directions, and the result is its
// dot product with the offset. Hash 151 has low bits 7 and gives -y.
float Grad(int hash, float x, float y)
{
    switch (hash & 7)
    {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

// Gradient noise in 0..1 that repeats every 256 units on both axes. At whole-number coordinates
// the offsets are zero and the result is exactly 0.5.
float PerlinNoise(float x, float y)
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // The mask also wraps negative cells: -0.5 lies in cell -1, which becomes 255.
    const int xi = static_cast<int>(static_cast<long long>(fx) & 255);
    const int yi = static_cast<int>(static_cast<long long>(fy) & 255);
    const float dx = x - fx;
    const float dy = y - fy;
    // Wraps the index because the sums passed in go beyond the table, up to 511.
    const auto p = [](int i) { return static_cast<int>(kPermutation[static_cast<std::size_t>(i & 255)]); };
    const int aa = p(p(xi) + yi);
    const int ab = p(p(xi) + yi + 1);
    const int ba = p(p(xi + 1) + yi);
    const int bb = p(p(xi + 1) + yi + 1);
    const float u = Fade(dx);
    const float v = Fade(dy);
    // Blends the corner gradients along x, once for the lower edge of the cell and once for the
    // upper; the return line blends those two along y.
    const float x1 = Grad(aa, dx, dy) + (Grad(ba, dx - 1.0f, dy) - Grad(aa, dx, dy)) * u;
    const float x2 = Grad(ab, dx, dy - 1.0f) + (Grad(bb, dx - 1.0f, dy - 1.0f) - Grad(ab, dx, dy - 1.0f)) * u;
    // The 2D range is within ±1; map it to 0..1.
    return Clamp01((x1 + (x2 - x1) * v + 1.0f) * 0.5f);
}

// The rotation that turns the z axis to forward and keeps y as near to up as it can.
Quaternion LookRotation(Vector3 forward, Vector3 up)
{
    const Vector3 z = Normalize(forward);
    Vector3 x = Normalize(Cross(up, z));
    // Forward is parallel to up, or zero, and the cross product gives no side axis, so a fixed one
    // is taken. With a zero forward the result is the identity.
    if (x.x == 0.0f && x.y == 0.0f && x.z == 0.0f)
    {
        x = {1.0f, 0.0f, 0.0f};
    }
    const Vector3 y = Cross(z, x);
    // The rotation matrix's columns are x, y, z; its quaternion by the trace.
    const float m00 = x.x, m01 = y.x, m02 = z.x;
    const float m10 = x.y, m11 = y.y, m12 = z.y;
    const float m20 = x.z, m21 = y.z, m22 = z.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the root of a sum that is well above zero in its case, so that the
    // divisions by s stay stable. The identity has trace 3, which gives s = 4 and w = 1.
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    }
    else if (m00 > m11 && m00 > m22)
    {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    else if (m11 > m22)
    {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    else
    {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// CameraBox.

Vector3 CameraBox::Min() const
{
    // Size is the full extent, so half of it lies on either side of the center.
    return Sub(center, Scale(size, 0.5f));
}

Vector3 CameraBox::Max() const
{
    return Add(center, Scale(size, 0.5f));
}

void CameraBox::Encapsulate(const CameraBox& other)
{
    // All corners are read before center and size change, since Min and Max depend on both. A box
    // at 0 of size 2 joined with a point at 3 spans -1 to 3, so center 1 and size 4.
    const Vector3 a = Min();
    const Vector3 b = Max();
    const Vector3 c = other.Min();
    const Vector3 d = other.Max();
    const Vector3 lo{std::min(a.x, c.x), std::min(a.y, c.y), std::min(a.z, c.z)};
    const Vector3 hi{std::max(b.x, d.x), std::max(b.y, d.y), std::max(b.z, d.z)};
    center = Scale(Add(lo, hi), 0.5f);
    size = Sub(hi, lo);
}

// A point inside comes back unchanged. On an axis of zero size the result is the center's
// coordinate. Sizes must not be negative, because std::clamp needs lo <= hi.
Vector3 CameraBox::ClosestPoint(Vector3 p) const
{
    const Vector3 lo = Min();
    const Vector3 hi = Max();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

// Camera3D.

void Camera3D::Awake()
{
    // A camera assigned beforehand is kept.
    if (!gameCamera)
    {
        gameCamera = GetGameObject().GetComponent<dm::engine::render::Camera>();
    }
}

void Camera3D::Start()
{
    currentZoom = 0.0f;
    // These limits come from the configuration; Reset replaces the maximum when the level has a
    // box.
    minimumZoom_ = ConstCfg::Camera3DMinZoom();
    maximumZoom_ = ConstCfg::Camera3DMaxZoom();
}

dm::engine::loop::TweenManager* Camera3D::Tweens() const
{
    ViewServices* views = ViewServices::Find();
    return views != nullptr ? &views->Tweens() : nullptr;
}

void Camera3D::StartRoutine(dm::engine::loop::Routine routine)
{
    if (ViewServices* views = ViewServices::Find())
    {
        views->Routines().Start(std::move(routine), this);
    }
}

Vector3 Camera3D::FocusPosition() const
{
    const GameObject* focus = focusPoint.Get();
    return focus != nullptr ? focus->GetTransform().Position() : Vector3{};
}

float Camera3D::FieldOfView() const
{
    const auto* camera = Engine();
    return camera != nullptr ? camera->fieldOfView : kDefaultFieldOfView;
}

void Camera3D::SetFieldOfView(float fov)
{
    if (auto* camera = Engine())
    {
        camera->fieldOfView = fov;
    }
}

float Camera3D::Aspect() const
{
    const auto* camera = Engine();
    return camera != nullptr ? camera->Aspect() : 4.0f / 3.0f;
}

// The distance at which both width and height fit the view; the factor turns degrees into radians.
// With a field of view of 60 degrees h is about 0.577: at aspect 2, a box 30 wide needs 13.0 and a
// height of 20 needs 17.3, so 17.3 is returned.
float Camera3D::GetZoomDistanceFromBox(float width, float height) const
{
    const float h = std::tan(FieldOfView() * 0.5f * 0.0174533f);
    return std::max(width / Aspect() * 0.5f / h, height * 0.5f / h);
}

void Camera3D::Reset()
{
    shakeIntensity = 0.0f;
    shakeTimer = 0.0f;
    aboutToZoomInOnKill = false;
    zoomingInOnKill = false;
    cameraTargets.clear();
    if (Level* level = CurrentLevel(); level != nullptr && level->box != nullptr)
    {
        const auto& t = level->GetTransform();
        // Rotation().z is a quaternion component, so 0.1 is about 11.5 degrees for a turn around z
        // alone. Levels turned further get no padding.
        const float pad = std::abs(t.Rotation().z) > 0.1f ? 0.0f : 15.0f;
        const Vector3 scale = level->box->GetTransform().LossyScale();
        const float width = level->box->size.x * scale.x;
        const float height = level->box->size.y * scale.y;
        maximumZoom_ = GetZoomDistanceFromBox(pad + width, pad + height);
        // Flat in z, so the clamp in WeightedTargetCentroid also pins the centroid's z to 0 in the
        // level's own space.
        focusBoundary = {{level->box->offset.x, level->box->offset.y, 0.0f},
                         {level->box->size.x, level->box->size.y, 0.0f}};
    }
    // Starts fully zoomed out; CameraStep then closes in on the targets.
    currentZoom = maximumZoom_;
    if (GameObject* focus = focusPoint.Get())
    {
        focus->GetTransform().SetPosition({});
    }
    ResetFOV(0.0f);
}

// Replaces a running shake instead of adding to it. The fade in CameraStep runs over three times
// the given duration, so 0.5 seconds lasts 1.5.
void Camera3D::Shake(float intensity, float duration)
{
    shakeIntensity = intensity;
    shakeTimer = 0.0f;
    shakeDuration = duration * 3.0f;
}

// An object added twice has two records; the first in the list is the one found.
std::shared_ptr<Camera3DTarget> Camera3D::Find(const GameObject* target) const
{
    for (const auto& record : cameraTargets)
    {
        if (record->Transform.Get() == target)
        {
            return record;
        }
    }
    return nullptr;
}

void Camera3D::Erase(const std::shared_ptr<Camera3DTarget>& target)
{
    const auto it = std::find(cameraTargets.begin(), cameraTargets.end(), target);
    if (it != cameraTargets.end())
    {
        cameraTargets.erase(it);
    }
}

// Returns null when a target of influence below 1 is refused during a kill zoom, so callers must
// check. The pointer is not owned by the caller and is good only while the record stays alive.
Camera3DTarget* Camera3D::AddCameraTarget(GameObject* target, float influence, float duration)
{
    if (influence < 1.0f && (aboutToZoomInOnKill || zoomingInOnKill))
    {
        return nullptr;
    }
    auto record = std::make_shared<Camera3DTarget>();
    record->Transform = target;
    record->Influence = influence;
    // The views carry no colliders: a target frames its point alone.
    record->Size = {};
    if (target != nullptr)
    {
        record->LastPosition = target->GetTransform().Position();
        record->CameraPosition = record->LastPosition;
    }
    cameraTargets.push_back(record);
    if (duration > 0.0f)
    {
        // While this is set, CameraStep leaves CameraPosition to the routine. Without a transition
        // the target counts at its real position from the next camera step.
        record->Transitioning = true;
        StartRoutine(AddTargetLerp(record, influence, duration));
    }
    return record.get();
}

void Camera3D::RemoveCameraTarget(GameObject* target, float duration)
{
    if (target == nullptr)
    {
        BDebug::LogWarning("tried to remove a transform that's been destroyed");
        return;
    }
    // During a kill zoom, pending or running, only objects tagged "Player" can be taken out
    // through this method.
    if ((aboutToZoomInOnKill || zoomingInOnKill) && !target->CompareTag("Player"))
    {
        return;
    }
    const auto record = Find(target);
    if (!record)
    {
        return;
    }
    if (duration > 0.0f)
    {
        // Refreshed because the object may have moved since the last camera step, and the ease-out
        // begins here.
        record->LastPosition = target->GetTransform().Position();
        record->Transitioning = true;
        StartRoutine(RemoveTargetLerp(record, duration));
    }
    else
    {
        Erase(record);
    }
}

void Camera3D::RemoveAllCameraTarget(float duration)
{
    // Walks from the end because an immediate removal shortens the list; the index is checked
    // again for the case that more than one entry has gone.
    for (std::size_t i = cameraTargets.size(); i > 0; --i)
    {
        if (i > cameraTargets.size())
        {
            continue;
        }
        RemoveCameraTarget(cameraTargets[i - 1]->Transform.Get(), duration);
    }
}

void Camera3D::SetCameraTargetInfluence(GameObject* target, float influence, float duration)
{
    if (const auto record = Find(target))
    {
        StartRoutine(SetTargetInfluenceLerp(record, influence, duration));
    }
}

// Eases the record from the focus at the start towards the object. LastPosition is refreshed by
// CameraStep while this runs, so a moving object is followed. The shared pointer keeps the record
// alive even if Reset clears the list meanwhile.
dm::engine::loop::Routine Camera3D::AddTargetLerp(std::shared_ptr<Camera3DTarget> target, float influence,
                                                  float duration)
{
    const Vector3 start = FocusPosition();
    float t = 0.0f;
    while (t < duration)
    {
        const ViewServices* views = ViewServices::Find();
        // Unscaled time keeps the ease at normal speed when the game is slowed. Without view
        // services the whole duration passes at once, so the loop cannot run forever.
        t += views != nullptr ? views->Time().unscaledDeltaTime : duration;
        const float k = Clamp01(Easing::EaseOut(t / duration));
        target->CameraPosition = {Lerp(start.x, target->LastPosition.x, k),
                                  Lerp(start.y, target->LastPosition.y, k), 0.0f};
        // A kill zoom ends the ease of a weaker target early; clearing Transitioning below hands
        // its position back to CameraStep.
        if (influence < 1.0f && (aboutToZoomInOnKill || zoomingInOnKill))
        {
            break;
        }
        co_await dm::engine::loop::WaitFrame();
    }
    target->Transitioning = false;
}

// The focus is read anew each frame because it moves as the target fades. The record is erased
// only once its point has reached the focus, where it no longer pulls the framing outwards.
dm::engine::loop::Routine Camera3D::RemoveTargetLerp(std::shared_ptr<Camera3DTarget> target, float duration)
{
    float t = 0.0f;
    while (t < duration)
    {
        const ViewServices* views = ViewServices::Find();
        t += views != nullptr ? views->Time().unscaledDeltaTime : duration;
        const float k = Clamp01(Easing::EaseOut(t / duration));
        const Vector3 focus = FocusPosition();
        target->CameraPosition = {Lerp(target->LastPosition.x, focus.x, k),
                                  Lerp(target->LastPosition.y, focus.y, k), 0.0f};
        co_await dm::engine::loop::WaitFrame();
    }
    target->Transitioning = false;
    Erase(target);
}

// The final assignment sets the exact value whatever the last frame's length was; with a duration
// of zero the loop is skipped and only that assignment runs.
dm::engine::loop::Routine Camera3D::SetTargetInfluenceLerp(std::shared_ptr<Camera3DTarget> target,
                                                           float influence, float duration)
{
    const float start = target->Influence;
    float t = 0.0f;
    while (t < duration)
    {
        const ViewServices* views = ViewServices::Find();
        t += views != nullptr ? views->Time().unscaledDeltaTime : duration;
        if (t >= duration)
        {
            break;
        }
        target->Influence = Lerp(start, influence, Easing::EaseOut(t / duration));
        co_await dm::engine::loop::WaitFrame();
    }
    target->Influence = influence;
}

void Camera3D::ZoomInOnKill(GameObject* target)
{
    ::BattleManager* battle = BattleReads::Session();
    LevelManager* levels = BattleReads::Levels();
    // Kills are ignored while an earlier kill zoom is pending or running, while explosives are
    // active or while obstacles move.
    if (aboutToZoomInOnKill || zoomingInOnKill || (battle != nullptr && !battle->activeExplosives.empty()) ||
        (levels != nullptr && levels->AreAnyObstaclesMoving()))
    {
        return;
    }
    aboutToZoomInOnKill = true;
    // Zooming in needs some room: with a minimum of 20, the current zoom must be above 22.
    if (currentZoom > minimumZoom_ * 1.1f)
    {
        StartRoutine(ZoomInOnKillDelayed(target));
    }
}

dm::engine::loop::Routine Camera3D::ZoomInOnKillDelayed(GameObject* target)
{
    // Kept as Ref handles instead of raw pointers, because an object may be destroyed during the
    // wait below.
    std::vector<dm::engine::scene::Ref<GameObject>> listed;
    for (const auto& record : cameraTargets)
    {
        GameObject* go = record->Transform.Get();
        if (go == nullptr || (go != target && !go->CompareTag("Player")))
        {
            listed.push_back(record->Transform);
        }
    }
    co_await dm::engine::loop::WaitSeconds(0.3);
    aboutToZoomInOnKill = false;
    zoomingInOnKill = true;
    for (const auto& ref : listed)
    {
        RemoveCameraTarget(ref.Get(), 0.3f);
    }
}

void Camera3D::ResetFOV(float duration)
{
    dm::engine::loop::TweenManager* tweens = Tweens();
    // A duration of zero, as Reset passes, or a missing tween manager sets the value at once.
    if (duration > 0.0f && tweens != nullptr)
    {
        fovTween_ = tweens->To([this] { return FieldOfView(); }, [this](float v) { SetFieldOfView(v); },
                               kDefaultFieldOfView, {.target = this, .duration = duration});
        return;
    }
    SetFieldOfView(kDefaultFieldOfView);
}

void Camera3D::LerpFOVTo(float target, float duration)
{
    if (dm::engine::loop::TweenManager* tweens = Tweens())
    {
        // The tween reads and writes through this object, which is also its target, so
        // CompleteAll(this) can find it. It runs on unscaled time, unlike the one in ResetFOV.
        fovTween_ = tweens->To([this] { return FieldOfView(); }, [this](float v) { SetFieldOfView(v); },
                               target, {.target = this, .duration = duration, .unscaled = true});
        return;
    }
    SetFieldOfView(target);
}

void Camera3D::LerpFOVFrom(float target, float duration)
{
    dm::engine::loop::TweenManager* tweens = Tweens();
    if (tweens == nullptr)
    {
        SetFieldOfView(kDefaultFieldOfView);
        return;
    }
    // Running tweens are finished before the jump; otherwise an older one would go on writing the
    // field of view over the new start value.
    tweens->CompleteAll(this);
    SetFieldOfView(target);
    fovTween_ = tweens->To([this] { return FieldOfView(); }, [this](float v) { SetFieldOfView(v); },
                           kDefaultFieldOfView, {.target = this, .duration = duration});
}

bool Camera3D::IsOnCamera(Vector3 position) const
{
    const auto* camera = Engine();
    if (camera == nullptr)
    {
        return false;
    }
    const Vector3 v = camera->WorldToViewportPoint(position);
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
}

// The middle of the box around all weighted points, not their average: targets at 0, 0 and 10 give
// 5. Influence pulls a point towards the focus, so with the focus at 0 a target at 10 with
// influence 0.5 counts as 5.
Vector3 Camera3D::WeightedTargetCentroid() const
{
    if (cameraTargets.empty())
    {
        return {};
    }
    const Vector3 f = FocusPosition();
    Vector3 lo{};
    Vector3 hi{};
    bool first = true;
    for (const auto& record : cameraTargets)
    {
        const Vector3 p = Add(f, Scale(Sub(record->CameraPosition, f), Clamp01(record->Influence)));
        // The first point seeds the box; starting from zero would always include the origin.
        if (first)
        {
            lo = hi = p;
            first = false;
            continue;
        }
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    Vector3 centre = Add(lo, Scale(Sub(hi, lo), 0.5f));
    if (Level* level = CurrentLevel())
    {
        const Vector3 a = level->box != nullptr ? level->box->GetTransform().EulerAngles()
                                                : level->GetTransform().EulerAngles();
        // The boundary is aligned with the level's axes, so the centre is turned back by the
        // level's angles, clamped there and turned again. Both turns must use the same pivot.
        const auto pivot = dm::engine::fixmath::FixedVector3::Zero();
        const Vector3 local =
            ToFloat(VectorExt::RotatePointAroundPivot(ToFixed(centre), pivot, ToFixed(Scale(a, -1.0f))));
        const Vector3 held = focusBoundary.ClosestPoint(local);
        centre = ToFloat(VectorExt::RotatePointAroundPivot(ToFixed(held), pivot, ToFixed(a)));
    }
    return centre;
}

float Camera3D::CalculateZoomDistance() const
{
    const Vector3 f = FocusPosition();
    // Starts as a point at the focus, so the focus is always inside the framing. A target of
    // influence 0 adds only that same point.
    CameraBox box{f, {}};
    for (const auto& record : cameraTargets)
    {
        const Vector3 at = Add(f, Scale(Sub(record->CameraPosition, f), Clamp01(record->Influence)));
        const Vector3 size = Scale(Add(Scale(record->Size, 2.0f), zoomPadding), record->Influence);
        box.Encapsulate({at, size});
    }
    // A margin around everything, wider on wide screens: 16 by 10 at aspect 2. It also keeps the
    // box from having no size when there are no targets.
    box.size = Add(box.size, {Aspect() * 8.0f, 10.0f, 0.0f});
    return std::clamp(GetZoomDistanceFromBox(box.size.x, box.size.y), minimumZoom_, maximumZoom_);
}

void Camera3D::LateUpdate()
{
    // Runs first because FogStep reads the zoom set here.
    CameraStep();
    FogStep();
}

void Camera3D::CameraStep()
{
    ::BattleManager* battle = BattleReads::Session();
    ::TimeKeeper* keeper = BattleReads::Clock();
    // The camera holds still in these cases, and a running shake pauses with it because its timer
    // does not advance.
    if ((battle != nullptr && battle->IsState(BattleState::None)) ||
        (keeper != nullptr && keeper->freezeFrame))
    {
        return;
    }
    ViewServices* views = ViewServices::Find();
    const float dt = views != nullptr ? views->Time().unscaledDeltaTime : 0.0f;
    // A target destroyed without being removed would hold the framing at its last place until the
    // next reset: it leaves the list.
    std::erase_if(cameraTargets,
                  [](const std::shared_ptr<Camera3DTarget>& r) { return r->Transform.Get() == nullptr; });
    for (std::size_t i = cameraTargets.size(); i > 0; --i)
    {
        Camera3DTarget& record = *cameraTargets[i - 1];
        if (const GameObject* go = record.Transform.Get())
        {
            record.LastPosition = go->GetTransform().Position();
        }
        // A record in transition keeps the CameraPosition its routine wrote; LastPosition is
        // refreshed either way, as the routines read it.
        if (!record.Transitioning)
        {
            record.CameraPosition = record.LastPosition;
        }
    }
    const Vector3 centre = WeightedTargetCentroid();
    moveSpeed = 5.0f;
    focusTargetPos = Add(centre, {0.0f, 0.0f, -1.0f});
    Vector3 focus = FocusPosition();
    // Covers a share of the remaining way each frame: about 8 percent at 60 frames per second, and
    // all of it once a frame takes 0.2 seconds or more.
    focus = Add(focus, Scale(Sub(focusTargetPos, focus), Clamp01(dt * moveSpeed)));
    if (GameObject* point = focusPoint.Get())
    {
        point->GetTransform().SetPosition(focus);
    }
    dm::engine::scene::Transform& self = GetTransform();
    // Comes after the focus has moved, since the distance is measured around the new focus.
    targetZoom = CalculateZoomDistance();
    currentZoom = Lerp(currentZoom, targetZoom, (targetZoom < currentZoom ? zoomInSpeed : zoomOutSpeed) * dt);
    Vector3 position = Add(focus, Scale(cameraAngle, zoomFactor * currentZoom));
    // The rotation is taken before the vertical offset, sway and shake, so those shift the camera
    // without turning it.
    self.SetRotation(LookRotation(Sub(focus, position), {0.0f, 1.0f, 0.0f}));
    position.y -= currentZoom * zoomYOffset;

    // The noise offset runs up to 1000 and back down to 0, so the sway never jumps as it would if
    // the offset were set back at once.
    if (steadicamNoiseOffset < 1000.0f || steadicamNoiseReverse)
    {
        if (!steadicamNoiseReverse)
        {
            steadicamNoiseOffset += dt * steadicamSpeed;
        }
        else if (steadicamNoiseOffset > 0.0f)
        {
            steadicamNoiseOffset -= dt * steadicamSpeed;
        }
        else
        {
            steadicamNoiseOffset = 0.0f;
            steadicamNoiseReverse = false;
        }
    }
    else
    {
        steadicamNoiseReverse = true;
    }
    // Noise of 0..1 less 0.5 moves each axis by at most half the strength. The two calls sample
    // different lines of the noise, so x and y do not move in step.
    position.x += (PerlinNoise(steadicamNoiseOffset, 0.0f) - 0.5f) * steadicamStrength;
    position.y += (PerlinNoise(0.0f, steadicamNoiseOffset) - 0.5f) * steadicamStrength;

    // Passing this test means shakeDuration is above zero, so the division below is valid. The
    // position is rebuilt each frame, so shake offsets do not add up.
    if (screenShakeEnabled && shakeTimer < shakeDuration && views != nullptr)
    {
        shakeTimer += dt;
        const auto r = views->Random().InsideUnitSphere();
        const float i =
            shakeIntensity + (0.0f - shakeIntensity) * Easing::ExpoOut(shakeTimer / shakeDuration);
        // The shake is strongest in depth; sideways and vertical movement get a third of it.
        position = Add(position, {r.x * i * 0.33f, r.y * i * 0.33f, r.z * i});
    }
    self.SetPosition(position);
}

void Camera3D::FogStep()
{
    Level* level = CurrentLevel();
    if (level == nullptr || level->environmentConfig == nullptr || !level->environmentConfig->settings.isFog)
    {
        return;
    }
    const auto& env = level->environmentConfig->settings;
    const float fs = env.fogStartDistance;
    const float fe = env.fogEndDistance;
    float start = fs;
    float end = fe;
    // Moves the fog with the camera once the zoom passes the start distance and keeps the width of
    // the band. With fog from 50 to 90 and a zoom of 60, start is 60 - 12 = 48 and end is 88. The
    // zero test prevents a division by zero.
    if (currentZoom > fs && fs != 0.0f)
    {
        start = currentZoom - 10.0f * currentZoom / fs;
        end = start + fe - fs;
    }
    renderSettings.fog = true;
    // The fields hold the last distances written, so the render settings are touched only on a
    // change. Code that sets one of the pair has to set the other too.
    if (start != fogStartDistance)
    {
        fogStartDistance = start;
        renderSettings.fogStartDistance = start;
    }
    if (end != fogEndDistance)
    {
        fogEndDistance = end;
        renderSettings.fogEndDistance = end;
    }
    renderSettings.fogColor = {env.fogColor.r, env.fogColor.g, env.fogColor.b, env.fogColor.a};
}

}  // namespace GamePlay
