#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include "ui/text/ImageRe.h"

#include <array>
#include <memory>

/// The tutorial guide's dimming layer: a full-screen half-transparent image drawn with a material that
/// leaves a hole, a circle ("FX/CircleWipe") or a rectangle ("Custom/Guide_Mask"), round one target
/// element, optionally shrinking from screen size to the target's, with an outline round the hole. Hole
/// values are in the guidance canvas's local units. Animation runs on unscaled time.
class UIGuideMask : public dm::engine::scene::Component
{
public:
    static constexpr float kDefaultAlpha = 0.55f;

    /// The outlines (elements of the window's template; optional).
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> mask_outline;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> mask_outline_circle;
    std::shared_ptr<dm::engine::render::Material> material;
    std::shared_ptr<dm::engine::render::Material> material_circle;
    std::array<dm::engine::scene::Vector3, 4> corners{};
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float currentX = 0.0f;
    float currentY = 0.0f;
    float shrinkV = 5.3f;
    /// Set by panels: the hole is measured again whenever the target has moved (the guide does this
    /// itself otherwise).
    bool followTarget = false;

    void Init(dm::engine::ui::Canvas* canvas);
    void SetTarget(dm::engine::ui::RectTransform* t, bool isPlayAnim, bool isCircle);
    void ResetTraget(dm::engine::ui::RectTransform* t, bool resetCenter);
    void Clear() { playAnim_ = false; }

    dm::engine::ui::RectTransform* target() const { return target_.Get(); }
    ImageRe* img_guideMask() const { return image_.Get(); }
    dm::engine::scene::Vector3 center() const { return center_; }
    bool isCircle() const { return isCircle_; }
    bool playAnim() const { return playAnim_; }
    dm::engine::ui::Canvas* canvas() const { return canvas_.Get(); }

    /// One animation step of `unscaledDelta` seconds.
    void Step(float unscaledDelta);
    /// A screen point as a point of the canvas's rect (overlay: world units are screen pixels).
    dm::engine::scene::Vector3 WordToCanvasPos(dm::engine::scene::Vector3 point) const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void SetCircleTarget(bool focus);
    void SetRectTarget(bool focus);
    void PlayCircleAnim(float dt);
    void PlayRectAnim(float dt);
    void ClircleOutLineEffect(dm::engine::scene::Vector3 position, float r);
    void RectOutLineEffect(dm::engine::scene::Vector3 position, float halfX, float halfY);
    void WriteCenter(dm::engine::render::Material& m) const;
    /// The image draws with `m`, its centre written.
    void Use(const std::shared_ptr<dm::engine::render::Material>& m);
    /// The canvas's world corners into `corners`.
    void CanvasCorners();
    dm::engine::scene::Vector3 OutlinePlace(const dm::engine::ui::RectTransform& outline,
                                            dm::engine::scene::Vector3 canvasPoint) const;

    dm::engine::scene::Ref<dm::engine::ui::RectTransform> target_;
    dm::engine::scene::Ref<dm::engine::ui::Canvas> canvas_;
    dm::engine::scene::Ref<ImageRe> image_;
    dm::engine::scene::Vector3 center_{};
    bool isCircle_ = false;
    bool playAnim_ = false;
    std::array<dm::engine::scene::Vector3, 4> followedCorners_{};
};
