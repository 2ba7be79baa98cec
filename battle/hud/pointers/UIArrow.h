#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace dm::engine::ui
{
class Image;
class RectTransform;
class Selectable;
class WidgetRegistry;
}  // namespace dm::engine::ui

namespace Quillmere::UI
{

/// A small arrow widget for controls that bind it: tinted by whether it is enabled, shown or hidden, and
/// nudged left or right (a 20-unit jump that slides back over 0.2 s).
class UIArrow : public dm::engine::scene::Component
{
public:
    static constexpr float kNudge = 20.0f;
    static constexpr float kNudgeSeconds = 0.2f;

    dm::engine::render::Color colorDisabled{1.0f, 1.0f, 1.0f, 1.0f};
    dm::engine::render::Color colorEnabled{1.0f, 1.0f, 1.0f, 1.0f};
    /// When the panel names none, the first image among the children.
    dm::engine::scene::Ref<dm::engine::ui::Image> image;
    /// The image's anchored position when the widget was made.
    dm::engine::render::Vector2 startPos{};

    /// The image's rectangle; none without an image.
    dm::engine::ui::RectTransform* GetRect();
    void SetEnabled(bool enabled);
    void SetVisible(bool visible);
    void NudgeLeft() { Nudge(-kNudge); }
    void NudgeRight() { Nudge(kNudge); }

    /// The control whose interactable state the tint follows, frame by frame; none: only SetEnabled.
    dm::engine::scene::Ref<dm::engine::ui::Selectable> enabledBy;

    /// The panel kind: {"kind": "UIArrow", "colorEnabled": "#rrggbbaa", "colorDisabled": ..., "image": path,
    /// "nudgeLeftOn": button path, "nudgeRightOn": button path, "enabledBy": control path}. A control binds
    /// the arrow: the buttons' clicks nudge it, the control's interactable state tints it (a path to a node
    /// without a button or control binds nothing).
    static void Register(dm::engine::ui::WidgetRegistry& registry);

protected:
    void Awake() override;
    void Update() override;

private:
    dm::engine::ui::Image* FindImage();
    void Nudge(float offset);
    void Place(float x);

    float nudgeFrom_ = 0.0f;
    float nudgeLeft_ = 0.0f;
};

}  // namespace Quillmere::UI
