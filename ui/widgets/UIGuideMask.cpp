/*
 * Measures a target's rect in canvas units and writes it as a hole into one of two materials, a
 * circle or a rectangle. SetTarget runs the whole path: ResetTraget takes the centre and half
 * sizes, then the shape's own setter puts its material on the image and either shows the final
 * hole or starts from a large one. Update then calls Step, which moves currentX and currentY
 * towards offsetX and offsetY and redraws the outline. Init has to run before SetTarget, since it
 * creates the materials the setters need.
 */
#include "ui/widgets/UIGuideMask.h"

#include "engine/scene/GameObject.h"

#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include "ui/effects/UIShaders.h"

#include <algorithm>
#include <cmath>
#include <limits>

using dm::engine::scene::Vector3;

namespace
{

// The tolerance grows with the values: at 200 it is 0.0002, so 200 and 200.0001 count as equal.
// The tiny floor keeps it above zero when both are zero.
bool Approximately(float a, float b)
{
    return std::abs(b - a) <
           std::max(0.000001f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::min() * 8.0f);
}

float Lerp(float a, float b, float t)
{
    // The clamp stops a long frame from overshooting: with a speed of 5.3, a step of 0.2 seconds
    // gives 1.06, which is cut to 1 and lands on the end value.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

float Distance(Vector3 a, Vector3 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

dm::engine::ui::Canvas* CanvasAbove(dm::engine::scene::GameObject& go)
{
    for (auto* t = &go.GetTransform(); t != nullptr; t = t->Parent())
    {
        if (auto* c = t->GetGameObject().GetComponent<dm::engine::ui::Canvas>())
        {
            return c;
        }
    }
    return nullptr;
}

// How many screen pixels one canvas unit is, for the shaders.
float ScaleOf(const dm::engine::ui::Canvas* canvas)
{
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

}  // namespace

void UIGuideMask::Init(dm::engine::ui::Canvas* canvas)
{
    canvas_ = canvas;
    using Quillmere::Tool::UIShaders;
    // Both materials are made for this mask alone, so writing hole values here does not change
    // another mask's hole.
    material = std::make_shared<dm::engine::render::Material>("Guide_Mask (Instance)",
                                                              UIShaders::Find("Custom/Guide_Mask"));
    material_circle = std::make_shared<dm::engine::render::Material>("CircleWipe (Instance)",
                                                                     UIShaders::Find("FX/CircleWipe"));
    image_ = GetGameObject().GetComponent<ImageRe>();
    if (ImageRe* image = image_.Get())
    {
        KernoExt::SetAlpha(*image, kDefaultAlpha);
    }
}

Vector3 UIGuideMask::WordToCanvasPos(Vector3 point) const
{
    const auto* canvas = canvas_.Get();
    if (canvas == nullptr)
    {
        return {point.x, point.y, 0.0f};
    }
    // The depth is dropped before and after the conversion, so distances between converted points
    // are measured in the canvas's plane.
    const Vector3 local = canvas->GetTransform().InverseTransformPoint({point.x, point.y, 0.0f});
    return {local.x, local.y, 0.0f};
}

void UIGuideMask::WriteCenter(dm::engine::render::Material& m) const
{
    m.SetVector("_Center", {center_.x, center_.y, 0.0f, 0.0f});
    // The centre is in canvas units, so the scale goes along with it; without a canvas the scale
    // is 1.
    m.SetFloat("_CanvasScale", ScaleOf(canvas_.Get()));
}

void UIGuideMask::ResetTraget(dm::engine::ui::RectTransform* t, bool resetCenter)
{
    target_ = t;
    if (t == nullptr)
    {
        return;
    }
    corners = t->GetWorldCorners();
    const Vector3 c0 = WordToCanvasPos(corners[0]);
    // Corner 0 to 3 is the width and 0 to 1 the height. A target 200 by 100 pixels, on a canvas
    // whose unit is two pixels, gives 50 and 25.
    offsetX = 0.5f * Distance(c0, WordToCanvasPos(corners[3]));
    offsetY = 0.5f * Distance(c0, WordToCanvasPos(corners[1]));
    const Vector3 mid{corners[0].x + (corners[3].x - corners[0].x) * 0.5f,
                      corners[0].y + (corners[1].y - corners[0].y) * 0.5f, 0.0f};
    const Vector3 p = WordToCanvasPos(mid);
    center_ = {p.x, p.y, 0.0f};
    if (resetCenter)
    {
        auto& m = isCircle_ ? material_circle : material;
        if (m)
        {
            WriteCenter(*m);
        }
    }
}

void UIGuideMask::SetTarget(dm::engine::ui::RectTransform* t, bool isPlayAnim, bool isCircle)
{
    // Clear resets playAnim_, so the animation flag is set again at the end from the argument,
    // which is a copy and survives even when the caller passed playAnim_ itself.
    Clear();
    isCircle_ = isCircle;
    ResetTraget(t, false);
    if (isCircle)
    {
        SetCircleTarget(isPlayAnim);
    }
    else
    {
        SetRectTarget(isPlayAnim);
    }
    playAnim_ = isPlayAnim;
}

void UIGuideMask::Use(const std::shared_ptr<dm::engine::render::Material>& m)
{
    if (ImageRe* image = image_.Get())
    {
        image->material = m;
    }
    // Dereferenced without a check: callers make sure the material exists first.
    WriteCenter(*m);
}

void UIGuideMask::CanvasCorners()
{
    const auto* canvas = canvas_.Get();
    auto* canvasRect =
        canvas != nullptr ? canvas->GetGameObject().GetComponent<dm::engine::ui::RectTransform>() : nullptr;
    if (canvasRect != nullptr)
    {
        // This overwrites the target's corners, which is harmless here because ResetTraget has
        // already taken the centre and half sizes from them.
        corners = canvasRect->GetWorldCorners();
    }
}

void UIGuideMask::SetCircleTarget(bool focus)
{
    if (!material_circle)
    {
        return;
    }
    Use(material_circle);
    // The larger half size becomes the radius: 50 and 25 give 50.
    offsetX = std::max(offsetX, offsetY);
    if (!focus)
    {
        material_circle->SetFloat("_Silder", offsetX);
        ClircleOutLineEffect(center_, offsetX);
        return;
    }
    CanvasCorners();
    // Starting from the lowest float lets the first corner replace whatever radius an earlier run
    // left behind.
    currentX = std::numeric_limits<float>::lowest();
    for (const Vector3& corner : corners)
    {
        const Vector3 p = WordToCanvasPos(corner);
        currentX = std::max(currentX, Distance({p.x, p.y, 0.0f}, corner));
    }
    material_circle->SetFloat("_Silder", currentX);
}

void UIGuideMask::SetRectTarget(bool focus)
{
    if (!material)
    {
        return;
    }
    Use(material);
    if (!focus)
    {
        material->SetFloat("_SliderX", offsetX);
        material->SetFloat("_SliderY", offsetY);
        RectOutLineEffect(center_, offsetX, offsetY);
        return;
    }
    CanvasCorners();
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        const Vector3 p = WordToCanvasPos(corners[i]);
        const float d = Distance({p.x, p.y, 0.0f}, center_);
        // Corners 0 and 2 feed the horizontal half size, 1 and 3 the vertical one. For a target in
        // the middle of an 800 by 600 canvas each corner is 500 away.
        float& current = i % 2 == 0 ? currentX : currentY;
        current = std::max(current, d);
    }
    material->SetFloat("_SliderX", currentX);
    material->SetFloat("_SliderY", currentY);
}

void UIGuideMask::PlayCircleAnim(float dt)
{
    // Covers a share of the remaining way, so the hole closes fast and then slows: from 500
    // towards 50, a step of 0.02 seconds takes 10.6 percent of 450 and gives 452.3.
    const float r = Lerp(currentX, offsetX, dt * shrinkV);
    if (Approximately(r, currentX))
    {
        return;
    }
    currentX = r;
    if (material_circle)
    {
        material_circle->SetFloat("_Silder", r);
    }
    ClircleOutLineEffect(center_, r);
}

void UIGuideMask::PlayRectAnim(float dt)
{
    const float x = Lerp(currentX, offsetX, dt * shrinkV);
    const float y = Lerp(currentY, offsetY, dt * shrinkV);
    // The two sides settle independently; the outline is redrawn once if either of them moved.
    bool changed = false;
    if (!Approximately(x, currentX))
    {
        currentX = x;
        if (material)
        {
            material->SetFloat("_SliderX", x);
        }
        changed = true;
    }
    if (!Approximately(y, currentY))
    {
        currentY = y;
        if (material)
        {
            material->SetFloat("_SliderY", y);
        }
        changed = true;
    }
    if (changed)
    {
        RectOutLineEffect(center_, currentX, currentY);
    }
}

Vector3 UIGuideMask::OutlinePlace(const dm::engine::ui::RectTransform& outline, Vector3 canvasPoint) const
{
    // The same point in the outline's parent (the whole canvas when the mask covers the screen, as it
    // does in the guide).
    const auto* canvas = canvas_.Get();
    const auto* parent = outline.GetTransform().Parent();
    if (canvas == nullptr || parent == nullptr)
    {
        return canvasPoint;
    }
    // Goes from the canvas to world space and back down into the parent, so the outline may sit
    // under a parent with its own offset or scale.
    return parent->InverseTransformPoint(
        canvas->GetTransform().TransformPoint({canvasPoint.x, canvasPoint.y, 0.0f}));
}

void UIGuideMask::ClircleOutLineEffect(Vector3 position, float r)
{
    // The other shape's outline is hidden before the null check, so it goes away even when there
    // is no circle outline.
    MonoUtils::SetActive(mask_outline.Get(), false);
    auto* outline = mask_outline_circle.Get();
    if (outline == nullptr)
    {
        return;
    }
    MonoUtils::SetActive(outline, true);
    const Vector3 local = OutlinePlace(*outline, position);
    outline->anchoredPosition = {local.x, local.y};
    // The outline stands 25 units outside the hole on each side: a radius of 50 gives a size of
    // 150.
    outline->sizeDelta = {2.0f * r + 50.0f, 2.0f * r + 50.0f};
}

void UIGuideMask::RectOutLineEffect(Vector3 position, float halfX, float halfY)
{
    MonoUtils::SetActive(mask_outline_circle.Get(), false);
    auto* outline = mask_outline.Get();
    if (outline == nullptr)
    {
        return;
    }
    MonoUtils::SetActive(outline, true);
    const Vector3 local = OutlinePlace(*outline, position);
    outline->anchoredPosition = {local.x, local.y};
    // Margins are 17 units left and right and 16 above and below, so half sizes 50 and 25 give 134
    // by 82.
    outline->sizeDelta = {2.0f * halfX + 34.0f, 2.0f * halfY + 32.0f};
}

void UIGuideMask::Step(float unscaledDelta)
{
    if (!playAnim_)
    {
        return;
    }
    if (isCircle_)
    {
        PlayCircleAnim(unscaledDelta);
    }
    else
    {
        PlayRectAnim(unscaledDelta);
    }
}

void UIGuideMask::Update()
{
    // A panel is built before it is placed under its window's canvas: the hole is placed again in the
    // canvas it ends up under.
    if (auto* above = CanvasAbove(GetGameObject()); above != canvas_.Get())
    {
        canvas_ = above;
        // Forgetting the followed corners makes the branch below measure again in the new canvas
        // even if the target has not moved.
        followedCorners_ = {};
        if (auto* t = target_.Get(); t != nullptr && !followTarget)
        {
            SetTarget(t, playAnim_, isCircle_);
        }
    }
    if (followTarget)
    {
        if (auto* t = target_.Get(); t != nullptr && t->GetWorldCorners() != followedCorners_)
        {
            followedCorners_ = t->GetWorldCorners();
            // Following places the hole without animation, so a moving target does not restart the
            // shrinking each frame.
            SetTarget(t, false, isCircle_);
        }
    }
    Step(GetWorld().Time().unscaledDeltaTime);
}

void UIGuideMask::OnDestroy()
{
    canvas_ = nullptr;
    material.reset();
    material_circle.reset();
}
